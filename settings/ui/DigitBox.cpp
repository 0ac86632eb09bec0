#include "settings/ui/DigitBox.h"

#include "settings/ConfigRules.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>

namespace tessarin {
namespace {

// Focus changes that only come from the window being deactivated or a popup
// opening: the box keeps its place as the window's focus.
bool WindowLevel(Qt::FocusReason reason) {
    return reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
}

} // namespace

DigitBox::DigitBox(int maxTyped, QWidget* parent) : QLineEdit(parent), maxTyped_(maxTyped) {
    // Numbers only: no input method composing full-width digits.
    setAttribute(Qt::WA_InputMethodEnabled, false);
    setInputMethodHints(Qt::ImhDigitsOnly);
    setAcceptDrops(false);
}

void DigitBox::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Paste)) {
        PasteLimited(QClipboard::Clipboard);
        event->accept();
        return;
    }
    const QString text = event->text();
    const bool editingShortcut =
        event->matches(QKeySequence::Copy) || event->matches(QKeySequence::Cut) ||
        event->matches(QKeySequence::SelectAll) || event->matches(QKeySequence::Undo) ||
        event->matches(QKeySequence::Redo);
    // Keys that type nothing (arrows, Home, Delete) and backspace go through.
    if (text.isEmpty() || editingShortcut || event->key() == Qt::Key_Backspace ||
        event->key() == Qt::Key_Delete) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    const QList<uint> chars = text.toUcs4();
    const char32_t c = chars.isEmpty() ? 0 : static_cast<char32_t>(chars.front());
    const bool passes = chars.size() == 1 && (!keyFilter || keyFilter(c));
    const bool fits =
        c == 8 || config::TypedCharacterFits(static_cast<int>(this->text().size()),
                                             static_cast<int>(selectedText().size()), maxTyped_);
    if (passes && fits) {
        QLineEdit::keyPressEvent(event);
    } else {
        event->accept(); // discarded; Enter and Esc do nothing either
    }
}

void DigitBox::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    if (focused_ && WindowLevel(event->reason()))
        return;
    focused_ = true;
    Q_EMIT gotFocus();
}

void DigitBox::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // A box that never had the focus (it can be handed a focus-out while the
    // focus is passed back elsewhere) reports nothing.
    if (!focused_ || WindowLevel(event->reason()))
        return;
    focused_ = false;
    Q_EMIT lostFocus();
}

void DigitBox::contextMenuEvent(QContextMenuEvent* event) {
    // Qt's own menu pastes past the typing limit; this one goes through it.
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    auto add = [&](const char* name, const QString& caption, bool enabled, auto slot) {
        QAction* a = menu->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        a->setEnabled(enabled);
        connect(a, &QAction::triggered, this, slot);
    };
    const bool selected = hasSelectedText();
    add("edit-undo", tr("元に戻す(&U)"), isUndoAvailable(), [this] { undo(); });
    add("edit-redo", tr("やり直し(&R)"), isRedoAvailable(), [this] { redo(); });
    menu->addSeparator();
    add("edit-cut", tr("切り取り(&T)"), selected, [this] { cut(); });
    add("edit-copy", tr("コピー(&C)"), selected, [this] { copy(); });
    add("edit-paste", tr("貼り付け(&P)"), !QApplication::clipboard()->text().isEmpty(),
        [this] { PasteLimited(QClipboard::Clipboard); });
    add("edit-delete", tr("削除(&D)"), selected, [this] { del(); });
    menu->addSeparator();
    add("select-all", tr("すべて選択(&A)"), !text().isEmpty(), [this] { selectAll(); });
    menu->popup(event->globalPos());
}

void DigitBox::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::MiddleButton && QApplication::clipboard()->supportsSelection()) {
        PasteLimited(QClipboard::Selection);
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void DigitBox::PasteLimited(QClipboard::Mode mode) {
    if (isReadOnly())
        return;
    QString pasted = QApplication::clipboard()->text(mode);
    const int room =
        maxTyped_ - (static_cast<int>(text().size()) - static_cast<int>(selectedText().size()));
    if (room <= 0 || pasted.isEmpty())
        return;
    insert(pasted.left(room));
}

} // namespace tessarin

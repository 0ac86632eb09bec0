#include "manager/ui/FilteredLineEdit.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>

#include <algorithm>
#include <memory>

namespace tessarin {
namespace {

constexpr int kNoLimit = 32767; // QLineEdit's own default

} // namespace

FilteredLineEdit::FilteredLineEdit(InputFilter filter, QWidget* parent)
    : QLineEdit(parent), filter_(filter) {
    connect(this, &QLineEdit::textChanged, this, [this] { FitLimit(); });
}

void FilteredLineEdit::SetTypingLimit(int limit) {
    typingLimit_ = limit;
    FitLimit();
}

void FilteredLineEdit::FitLimit() {
    const int limit = typingLimit_ > 0 ? std::max<int>(typingLimit_, text().size()) : kNoLimit;
    if (maxLength() != limit) {
        setMaxLength(limit);
    }
}

void FilteredLineEdit::SetTextFromCode(const QString& value) {
    if (typingLimit_ > 0 && value.size() > maxLength()) {
        setMaxLength(value.size());
    }
    setText(value);
    FitLimit();
}

QString FilteredLineEdit::Filtered(const QString& value) const {
    return QString::fromStdString(FilterInsertedText(filter_, value.toStdString()));
}

void FilteredLineEdit::InsertFiltered(const QString& value) {
    if (isReadOnly()) {
        return;
    }
    const QString kept = Filtered(value);
    if (!kept.isEmpty() || hasSelectedText()) {
        insert(kept);
    }
}

void FilteredLineEdit::PasteFrom(bool selection) {
    const QClipboard* clipboard = QGuiApplication::clipboard();
    InsertFiltered(clipboard->text(selection ? QClipboard::Selection : QClipboard::Clipboard));
}

void FilteredLineEdit::keyPressEvent(QKeyEvent* event) {
    if (event == QKeySequence::Paste) {
        PasteFrom(false);
        event->accept();
        return;
    }
    const QString typed = event->text();
    // Judged by code point: a character beyond 16 bits arrives as two halves,
    // neither of which is printable on its own.
    const bool printable = !typed.isEmpty() && QChar::isPrint(typed.toUcs4().value(0)) &&
                           !(event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier));
    if (filter_ != InputFilter::None && printable) {
        const QString kept = Filtered(typed);
        if (kept.isEmpty()) {
            event->accept();
            return;
        }
        if (kept != typed) {
            QKeyEvent changed(event->type(), event->key(), event->modifiers(), kept,
                              event->isAutoRepeat(), static_cast<ushort>(event->count()));
            QLineEdit::keyPressEvent(&changed);
            event->setAccepted(changed.isAccepted());
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

void FilteredLineEdit::inputMethodEvent(QInputMethodEvent* event) {
    if (event->commitString().isEmpty()) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    QInputMethodEvent changed(event->preeditString(), event->attributes());
    changed.setCommitString(Filtered(event->commitString()), event->replacementStart(),
                            event->replacementLength());
    QLineEdit::inputMethodEvent(&changed);
}

void FilteredLineEdit::contextMenuEvent(QContextMenuEvent* event) {
    std::unique_ptr<QMenu> menu(createStandardContextMenu());
    // The standard entry carries no object name; it is known by the caption
    // QLineEdit gives it (translated as QLineEdit translates it), with the
    // shortcut after a tab.
    const QString pasteCaption = QLineEdit::tr("&Paste");
    for (QAction* action : menu->actions()) {
        if (action->objectName() == QLatin1String("edit-paste") ||
            action->text().section(QLatin1Char('\t'), 0, 0) == pasteCaption) {
            disconnect(action, &QAction::triggered, nullptr, nullptr);
            connect(action, &QAction::triggered, this, [this] { PasteFrom(false); });
        }
    }
    menu->exec(event->globalPos());
}

void FilteredLineEdit::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection()) {
        deselect();
        PasteFrom(true);
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void FilteredLineEdit::dropEvent(QDropEvent* event) {
    if (!event->mimeData()->hasText()) {
        QLineEdit::dropEvent(event);
        return;
    }
    QMimeData filtered;
    filtered.setText(Filtered(event->mimeData()->text()));
    QDropEvent changed(event->position(), event->possibleActions(), &filtered, event->buttons(),
                       event->modifiers(), event->type());
    changed.setDropAction(event->dropAction());
    QLineEdit::dropEvent(&changed);
    event->setDropAction(changed.dropAction());
    event->setAccepted(changed.isAccepted());
}

void FilteredLineEdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    Q_EMIT focusEntered(event->reason());
}

void FilteredLineEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    Q_EMIT focusLeft(event->reason());
}

} // namespace tessarin

/*
 * Finds captions that do not fit their controls and Japanese text left in a window, and returns
 * each finding as one line of text. TextMisfits walks the visible child widgets and passes each to
 * the check for its kind, which takes the room from the widget or its style and compares it with
 * the measured width or the drawn pixels of the text. JapaneseTexts walks the same tree, hidden
 * widgets included, and tests titles, captions, tooltips and entries by character range. An empty
 * list means that nothing was found.
 */
#include "TextFit.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionGroupBox>
#include <QWidget>

#include <algorithm>

namespace tessarin::testing {
namespace {

QString NameOf(const QWidget* w) {
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                     : w->objectName();
}

QString Misfit(const QWidget* w, const QString& text, const QString& why) {
    return NameOf(w) + QStringLiteral(" \"") + text + QStringLiteral("\": ") + why;
}

QString Px(const QRectF& r) {
    return QStringLiteral("(%1,%2 %3x%4)")
        .arg(r.x(), 0, 'f', 1)
        .arg(r.y(), 0, 'f', 1)
        .arg(r.width(), 0, 'f', 1)
        .arg(r.height(), 0, 'f', 1);
}

// Seen by the user: shown, and inside the window's client area.
bool Seen(const QWidget* w, const QWidget* window) {
    // isVisibleTo ignores whether the window itself is on screen, so widgets count as visible also
    // in a window that was not shown.
    if (!w->isVisibleTo(window))
        return false;
    const QRect inWindow(w->mapTo(window, QPoint(0, 0)), w->size());
    return window->rect().intersects(inWindow);
}

// Where text laid out in `area` with the alignment leaves visible ink: it is
// drawn as the control draws it into a picture with room all round, and the
// pixels of at least a third of full cover are taken. Null when nothing shows.
QRectF InkRect(const QFont& font, const QRect& area, int flags, const QString& text) {
    constexpr int kRoom = 16;
    QImage picture(area.size() + QSize(2 * kRoom, 2 * kRoom), QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    {
        QPainter p(&picture);
        p.setFont(font);
        p.setPen(Qt::black);
        // Lines are joined by a CR in the texts; the line feed makes drawText break there.
        p.drawText(QRect(QPoint(kRoom, kRoom), area.size()), flags,
                   QString(text).replace(QLatin1Char('\r'), QLatin1Char('\n')));
    }
    int left = picture.width(), top = picture.height(), right = -1, bottom = -1;
    for (int y = 0; y < picture.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            // 85 is a third of the full alpha of 255; fainter edge pixels do not count.
            if (qAlpha(line[x]) >= 85) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    if (right < 0)
        return QRectF();
    // Takes the margin off and goes back to the coordinates of area: with area.left() at 5, ink
    // from pixel 20 to 29 starts at 20 - 16 + 5 = 9 and is 10 wide, as both end pixels belong to
    // it.
    return QRectF(left - kRoom + area.left(), top - kRoom + area.top(), right - left + 1,
                  bottom - top + 1);
}

// The width of a caption as drawn: "&&" is one ampersand, a single "&" marks
// the mnemonic and takes no room.
qreal CaptionWidth(const QFontMetricsF& fm, const QString& caption) {
    return fm.size(Qt::TextShowMnemonic, caption).width();
}

// Anti-aliased edges may touch the next pixel.
constexpr qreal kEdge = 0.5;

// Text without ink fits anywhere. For a room ending at 100, ink up to 100.5 still fits.
bool Holds(const QRectF& room, const QRectF& ink) {
    return ink.isNull() || room.adjusted(-kEdge, -kEdge, kEdge, kEdge).contains(ink);
}

void CheckInside(QStringList& out, const QWidget* w, const QString& text, const QRectF& ink,
                 const QRectF& room) {
    if (!Holds(room, ink))
        out << Misfit(w, text, QStringLiteral("letters %1 outside %2").arg(Px(ink), Px(room)));
}

// A label's letters may not run under a neighbour.
void CheckClearOfSiblings(QStringList& out, const QWidget* w, const QString& text,
                          const QRectF& inkInParent) {
    const QWidget* parent = w->parentWidget();
    if (!parent)
        return;
    for (const QObject* o : parent->children()) {
        const auto* other = qobject_cast<const QWidget*>(o);
        // Children that are windows of their own, such as dialogs, have a geometry on the screen
        // and not in the parent, so they cannot be compared.
        if (!other || other == w || !other->isVisibleTo(parent) || other->isWindow())
            continue;
        // Edges that only touch are no overlap, and it does not matter which of the two lies in
        // front.
        if (!inkInParent.isNull() && QRectF(other->geometry()).intersects(inkInParent)) {
            out << Misfit(w, text,
                          QStringLiteral("letters %1 under %2 %3")
                              .arg(Px(inkInParent), NameOf(other), Px(other->geometry())));
        }
    }
}

void CheckLabel(QStringList& out, const QLabel* l) {
    if (l->text().isEmpty() || !l->pixmap().isNull() || l->wordWrap())
        return;
    const QRectF room = l->contentsRect();
    // QLabel reads an ampersand as a mnemonic only when it has a buddy; otherwise it is drawn as a
    // letter.
    const int flags = static_cast<int>(l->alignment()) |
                      (l->buddy() ? static_cast<int>(Qt::TextShowMnemonic) : 0);
    const QRectF ink = InkRect(l->font(), l->contentsRect(), flags, l->text());
    CheckInside(out, l, l->text(), ink, room);
    // The ink is relative to the label but the siblings are placed in the parent, hence the shift
    // by pos().
    CheckClearOfSiblings(out, l, l->text(), ink.translated(QPointF(l->pos())));
}

QStyleOptionButton ButtonOption(const QAbstractButton* b) {
    QStyleOptionButton opt;
    // initFrom fills in only what all widgets share, such as rectangle, state and font metrics;
    // the caption and icon of a button must be added.
    opt.initFrom(b);
    opt.text = b->text();
    opt.icon = b->icon();
    opt.iconSize = b->iconSize();
    return opt;
}

void CheckButton(QStringList& out, const QAbstractButton* b) {
    if (b->text().isEmpty())
        return;
    const QStyleOptionButton opt = ButtonOption(b);
    // Push buttons are the default here; other kinds of button, such as tool buttons, leave by the
    // last branch unchecked.
    QStyle::SubElement part = QStyle::SE_PushButtonContents;
    if (qobject_cast<const QCheckBox*>(b))
        part = QStyle::SE_CheckBoxContents;
    else if (qobject_cast<const QRadioButton*>(b))
        part = QStyle::SE_RadioButtonContents;
    else if (!qobject_cast<const QPushButton*>(b))
        return;
    QRect room = b->style()->subElementRect(part, &opt, b).intersected(b->rect());
    // The icon stands to the left of the caption with 4 px between them, so a 16 px icon takes 20
    // px from the room.
    if (part == QStyle::SE_PushButtonContents && !b->icon().isNull())
        room.setLeft(room.left() + b->iconSize().width() + 4);
    const QFontMetricsF fm(b->font());
    const qreal width = CaptionWidth(fm, b->text());
    // Drawn centred in a push button, from the left in the others.
    const int align = part == QStyle::SE_PushButtonContents ? Qt::AlignCenter
                                                            : (Qt::AlignLeft | Qt::AlignVCenter);
    QRectF ink = InkRect(b->font(), room, align | Qt::TextShowMnemonic, b->text());
    if (width > room.width() + kEdge) {
        out << Misfit(
            b, b->text(),
            QStringLiteral("%1 px wide in %2 px").arg(width, 0, 'f', 1).arg(room.width()));
        return;
    }
    // The letters are held against the whole button, which can be wider than the contents area
    // used for the width.
    CheckInside(out, b, b->text(), ink, QRectF(b->rect()));
}

void CheckGroupBox(QStringList& out, const QGroupBox* g) {
    if (g->title().isEmpty())
        return;
    QStyleOptionGroupBox opt;
    opt.initFrom(g);
    opt.text = g->title();
    opt.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    opt.textAlignment = g->alignment();
    opt.lineWidth = 1;
    const QRect label =
        g->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, g);
    const qreal width = CaptionWidth(QFontMetricsF(g->font()), g->title());
    // The title has to pass twice: its label must lie inside the box, and the label must be as
    // wide as the title.
    if (!g->rect().contains(label) || width > label.width() + kEdge)
        out << Misfit(g, g->title(), QStringLiteral("title %1 outside the frame").arg(Px(label)));
}

void CheckComboBox(QStringList& out, const QComboBox* c) {
    if (c->isEditable())
        return;
    QStyleOptionComboBox opt;
    opt.initFrom(c);
    opt.editable = false;
    opt.frame = c->hasFrame();
    const QRect field =
        c->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, c);
    const QFontMetricsF fm(c->font());
    // Any entry can become the current one, so each must fit the field and not just the one shown
    // now.
    for (int i = 0; i < c->count(); ++i) {
        // An ampersand counts as a letter here, unlike in CaptionWidth.
        const qreal width = fm.horizontalAdvance(c->itemText(i));
        if (width > field.width() + kEdge)
            out << Misfit(
                c, c->itemText(i),
                QStringLiteral("%1 px wide in %2 px").arg(width, 0, 'f', 1).arg(field.width()));
    }
}

void CheckMenuBar(QStringList& out, const QMenuBar* bar) {
    for (QAction* a : bar->actions()) {
        const QRect at = bar->actionGeometry(a);
        if (at.isEmpty() || !bar->rect().contains(at))
            out << Misfit(bar, a->text(),
                          QStringLiteral("%1 not on the bar %2").arg(Px(at), Px(bar->rect())));
    }
}

bool HasJapanese(const QString& text) {
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // The ranges hold the kana with Japanese punctuation, the common kanji, and the full-width
        // and half-width forms, so the half-width ﾀ (U+FF80) is found as well.
        if ((u >= 0x3000 && u <= 0x30FF) || (u >= 0x4E00 && u <= 0x9FFF) ||
            (u >= 0xFF00 && u <= 0xFFEF))
            return true;
    }
    return false;
}

} // namespace

QStringList TextMisfits(QWidget* window, const FitRules& rules) {
    QStringList out;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!Seen(w, window) || rules.dataControls.contains(w->objectName()))
            continue;
        // The first matching kind decides. With comboEntries off a combo box passes through the
        // remaining branches without a check.
        if (const auto* l = qobject_cast<const QLabel*>(w))
            CheckLabel(out, l);
        else if (const auto* b = qobject_cast<const QAbstractButton*>(w))
            CheckButton(out, b);
        else if (const auto* g = qobject_cast<const QGroupBox*>(w))
            CheckGroupBox(out, g);
        else if (const auto* c = qobject_cast<const QComboBox*>(w); c && rules.comboEntries)
            CheckComboBox(out, c);
        else if (const auto* m = qobject_cast<const QMenuBar*>(w))
            CheckMenuBar(out, m);
    }
    return out;
}

QStringList JapaneseTexts(QWidget* window) {
    QStringList out;
    const auto check = [&](const QObject* where, const QString& kind, const QString& text) {
        if (HasJapanese(text))
            out << QStringLiteral("%1 %2: %3").arg(where->objectName(), kind, text);
    };
    check(window, QStringLiteral("title"), window->windowTitle());
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    // findChildren leaves out the window itself, whose tooltip and accessible name count too.
    widgets.prepend(window);
    for (QWidget* w : widgets) {
        check(w, QStringLiteral("tooltip"), w->toolTip());
        check(w, QStringLiteral("accessible name"), w->accessibleName());
        if (const auto* l = qobject_cast<const QLabel*>(w))
            check(w, QStringLiteral("label"), l->text());
        if (const auto* b = qobject_cast<const QAbstractButton*>(w))
            check(w, QStringLiteral("caption"), b->text());
        if (const auto* g = qobject_cast<const QGroupBox*>(w))
            check(w, QStringLiteral("title"), g->title());
        if (const auto* c = qobject_cast<const QComboBox*>(w)) {
            for (int i = 0; i < c->count(); ++i)
                check(w, QStringLiteral("entry"), c->itemText(i));
        }
        if (const auto* m = qobject_cast<const QMenu*>(w)) {
            check(w, QStringLiteral("menu"), m->title());
            for (const QAction* a : m->actions())
                check(w, QStringLiteral("menu entry"), a->text());
        }
    }
    return out;
}

} // namespace tessarin::testing

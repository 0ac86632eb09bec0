#include "uikit/Twips.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace tessarin {
namespace {

// The families the windows are designed in, each drawn for every character
// in the installed font made to its metrics, then in Noto CJK. Without this a
// family that is not installed is matched by the font configuration, which
// may set Latin text in a font of other widths.
struct FamilyMapping {
    const char* family;
    const char* metricCompatible;
    const char* next;
};
constexpr FamilyMapping kFamilyMappings[] = {
    {"ＭＳ Ｐゴシック", "IPAPGothic", "Noto Sans CJK JP"},
    {"ＭＳ ゴシック", "IPAGothic", "Noto Sans Mono CJK JP"},
    {"ＭＳ Ｐ明朝", "IPAPMincho", "Noto Serif CJK JP"},
    {"ＭＳ 明朝", "IPAMincho", "Noto Serif CJK JP"},
    {"MS PGothic", "IPAPGothic", "Noto Sans CJK JP"},
    {"MS Gothic", "IPAGothic", "Noto Sans Mono CJK JP"},
    {"MS PMincho", "IPAPMincho", "Noto Serif CJK JP"},
    {"MS Mincho", "IPAMincho", "Noto Serif CJK JP"},
};

QFont Gothic(const QString& family, double pointSize, bool fixed) {
    MapDesignFamilies();
    QFont f(family);
    f.setPointSizeF(pointSize);
    if (fixed)
        f.setStyleHint(QFont::Monospace);
    return f;
}

// Centres its window each time the program shows it: only then is the
// window frame known, which the centring must take into account.
class CentreOnShow final : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && !event->spontaneous())
            CentreOnScreen(static_cast<QWidget*>(watched));
        return false;
    }
};

} // namespace

void MapDesignFamilies() {
    static const bool mapped = [] {
        for (const FamilyMapping& m : kFamilyMappings) {
            QFont::insertSubstitutions(
                QString::fromUtf8(m.family),
                {QString::fromLatin1(m.metricCompatible), QString::fromLatin1(m.next)});
        }
        return true;
    }();
    (void)mapped;
}

QFont ProportionalGothic(double pointSize) {
    return Gothic(QString::fromUtf8("ＭＳ Ｐゴシック"), pointSize, false);
}

QFont FixedGothic(double pointSize) {
    return Gothic(QString::fromUtf8("ＭＳ ゴシック"), pointSize, true);
}

void MakeFixedDialog(QWidget* dialog, int widthTwips, int heightTwips) {
    dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint);
    dialog->setFixedSize(Px(widthTwips), Px(heightTwips));
    dialog->setFont(ProportionalGothic());
    dialog->installEventFilter(new CentreOnShow(dialog));
}

void CentreOnScreen(QWidget* window) {
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // The whole screen, as dialogs have always centred: (screen - form) / 2.
    const QRect whole = screen->geometry();
    const QRect frame = window->frameGeometry();
    window->move(whole.left() + (whole.width() - frame.width()) / 2,
                 whole.top() + (whole.height() - frame.height()) / 2);
}

} // namespace tessarin

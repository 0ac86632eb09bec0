#include "uikit/Twips.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QStringList>
#include <QWidget>

namespace tessarin {
namespace {

QFont Gothic(const QString& first, double pointSize, bool fixed) {
    QFont f(first);
    QStringList families{first};
    if (fixed) {
        families << QStringLiteral("IPAGothic") << QStringLiteral("Noto Sans Mono CJK JP");
    } else {
        families << QStringLiteral("IPAPGothic") << QStringLiteral("Noto Sans CJK JP");
    }
    families << QStringLiteral("IPAGothic") << QStringLiteral("Noto Sans CJK JP");
    f.setFamilies(families);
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

// The main window's controls fit the window, in both languages and at every
// scale the test runs under (QT_SCALE_FACTOR, see CMakeLists.txt), and the
// keyboard's Tab reaches only controls that are shown.
#include "MainHarness.h"
#include "i18n/Translations.h"

#include <QApplication>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace tessarin;
using namespace tessarin::testing;

namespace {

QString Scale() {
    return qEnvironmentVariableIsSet("QT_SCALE_FACTOR") ? qEnvironmentVariable("QT_SCALE_FACTOR")
                                                        : QStringLiteral("1");
}

} // namespace

class ToolbarFitTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { InstallTranslations(Language::Japanese); }

    void controlsFitTheWindow_data() {
        QTest::addColumn<bool>("english");
        QTest::addColumn<QString>("mode"); // WINDOWMODE: 0 compact, 1 expanded
        QTest::newRow("Japanese, expanded") << false << "1";
        QTest::newRow("Japanese, compact") << false << "0";
        QTest::newRow("English, expanded") << true << "1";
        QTest::newRow("English, compact") << true << "0";
    }
    void controlsFitTheWindow() {
        QFETCH(bool, english);
        QFETCH(QString, mode);
        InstallTranslations(english ? Language::English : Language::Japanese);
        MainHarness h({{"WINDOWMODE", mode}});
        QVERIFY(h.Start());
        frmMain& w = *h.window;
        const QRect client = w.centralWidget()->rect();
        const QList<QPushButton*> buttons = w.centralWidget()->findChildren<QPushButton*>();
        QCOMPARE(buttons.size(), 5);
        for (QPushButton* b : buttons) {
            const QString name = b->objectName();
            // Inside the client area with a pixel to spare: a frame drawn
            // to the last column would look cut off.
            QVERIFY2(b->geometry().left() >= 1 && b->geometry().right() <= client.right() - 1,
                     qPrintable(name));
            QVERIFY2(b->geometry().top() >= 1, qPrintable(name));
            // The picture with room for the button's frame.
            QVERIFY2(b->iconSize().width() + 4 <= b->width(), qPrintable(name));
            QVERIFY2(b->iconSize().height() + 4 <= b->height(), qPrintable(name));
            QVERIFY2(!b->toolTip().isEmpty(), qPrintable(name));
            for (QPushButton* other : buttons) {
                if (other != b)
                    QVERIFY2(!b->geometry().intersects(other->geometry()),
                             qPrintable(name + QLatin1Char('/') + other->objectName()));
            }
        }
        // The category captions and the menu titles fit their places.
        for (QRadioButton* o : w.OptInpType)
            QVERIFY2(o->sizeHint().width() <= o->width(), qPrintable(o->text()));
        QVERIFY(w.menuBar()->sizeHint().width() <= w.width());
        QVERIFY(SaveShot(w, QStringLiteral("main-toolbar-%1-%2-scale-%3")
                                .arg(english ? QStringLiteral("en") : QStringLiteral("ja"),
                                     mode == QLatin1String("1") ? QStringLiteral("expanded")
                                                                : QStringLiteral("compact"),
                                     Scale())));
    }

    void tabReachesOnlyShownControls_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("debug");
        QTest::addColumn<int>("stops");
        // Compact: the five toolbar buttons. Expanded: and one category
        // button (the group's) and the list. Debug: and the debug list.
        QTest::newRow("compact") << "0"
                                 << "0" << 5;
        QTest::newRow("expanded") << "1"
                                  << "0" << 7;
        QTest::newRow("debug") << "1"
                               << "324" << 8;
    }
    void tabReachesOnlyShownControls() {
        QFETCH(QString, mode);
        QFETCH(QString, debug);
        QFETCH(int, stops);
        MainHarness h({{"WINDOWMODE", mode}, {"DEBUGMODE", debug}, {"STTSELECT", "1"}});
        QVERIFY(h.Start());
        frmMain& w = *h.window;
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.cmdWinMode->setFocus(Qt::TabFocusReason);
        const QRect client = w.centralWidget()->rect();
        QSet<QWidget*> seen;
        for (int press = 0; press < 3 * stops; ++press) {
            QWidget* f = QApplication::focusWidget();
            QVERIFY(f != nullptr);
            QVERIFY2(f->isVisible() && client.intersects(f->geometry()),
                     qPrintable(f->objectName()));
            seen.insert(f);
            QTest::keyClick(f, Qt::Key_Tab);
        }
        QCOMPARE(int(seen.size()), stops);
    }
};

QTEST_MAIN(ToolbarFitTest)
#include "ToolbarFitTest.moc"

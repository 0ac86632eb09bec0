#include "MainHarness.h"
#include "tests/support/Xvfb.h"

#include <QApplication>
#include <QProcess>
#include <QTest>

#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

using namespace tessarin;
using namespace tessarin::testing;

namespace {

constexpr int kPatienceMs = 30000;

// True once a window manager has announced itself on the display's root
// window (EWMH's _NET_SUPPORTING_WM_CHECK), polled for up to ten seconds.
bool WaitForWindowManager(const std::string& display) {
    const std::unique_ptr<xcb_connection_t, void (*)(xcb_connection_t*)> c(
        xcb_connect(display.c_str(), nullptr), xcb_disconnect);
    if (xcb_connection_has_error(c.get()))
        return false;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c.get())).data->root;
    static const char name[] = "_NET_SUPPORTING_WM_CHECK";
    xcb_intern_atom_reply_t* atom =
        xcb_intern_atom_reply(c.get(), xcb_intern_atom(c.get(), 0, sizeof name - 1, name), nullptr);
    if (!atom)
        return false;
    const xcb_atom_t check = atom->atom;
    std::free(atom);
    for (int i = 0; i < 100; ++i) {
        xcb_get_property_reply_t* p = xcb_get_property_reply(
            c.get(), xcb_get_property(c.get(), 0, root, check, XCB_ATOM_WINDOW, 0, 1), nullptr);
        const bool set = p && xcb_get_property_value_length(p) > 0;
        std::free(p);
        if (set)
            return true;
        QTest::qSleep(100);
    }
    return false;
}

} // namespace

// The main window on a real X server with a window manager that frames it
// (a private Xvfb with Openbox): started and closed again and again, as a
// user does day after day, it stays where it was.
class WindowPlaceTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The window manager is up once it has mapped a first window; a loaded
    // machine (the sanitizers, many tests at once) may take its time.
    void initTestCase() {
        QWidget first;
        first.show();
        QVERIFY(QTest::qWaitForWindowExposed(&first, kPatienceMs));
    }

    void keepsItsPlaceOverStartsAndCloses_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("debug");
        QTest::addColumn<int>("left"); // twips
        QTest::addColumn<int>("top");
        QTest::newRow("compact") << 0 << 0 << 900 << 600;
        QTest::newRow("expanded") << 1 << 0 << 900 << 600;
        QTest::newRow("expanded, lower down") << 1 << 0 << 1500 << 3000;
        QTest::newRow("debug, compact") << 0 << 324 << 900 << 600;
        QTest::newRow("debug, expanded") << 1 << 324 << 1500 << 3000;
        // The debug size reaches past the bottom of the 640 x 480 screen.
        QTest::newRow("debug, low on the screen") << 1 << 324 << 1500 << 4500;
    }
    void keepsItsPlaceOverStartsAndCloses() {
        QFETCH(int, mode);
        QFETCH(int, debug);
        QFETCH(int, left);
        QFETCH(int, top);
        MainHarness h({{"WINDOWMODE", QString::number(mode)},
                       {"DEBUGMODE", QString::number(debug)},
                       {"WINDOWLEFT", QString::number(left)},
                       {"WINDOWTOP", QString::number(top)}});
        const QPoint placed(left / 15, top / 15); // 15 twips a pixel
        for (int start = 1; start <= 4; ++start) {
            h.window = std::make_unique<frmMain>(h.settings, h.table, h.pending, h.picker, h.sim,
                                                 h.sim, h.ui, nullptr, kSettingsFileName, &h.draws);
            QVERIFY(h.Start());
            QVERIFY(QTest::qWaitForWindowExposed(h.window.get(), kPatienceMs));
            // Framed by the window manager, and Qt told where the frame went.
            QTRY_VERIFY_WITH_TIMEOUT(
                h.window->frameGeometry().size() != h.window->geometry().size(), kPatienceMs);
            QTRY_COMPARE_WITH_TIMEOUT(h.window->frameGeometry().topLeft(), placed, kPatienceMs);
            QVERIFY(h.window->close());
            const QByteArray ini = h.Ini();
            QCOMPARE(IniValue(ini, "WINDOWLEFT"), QString::number(left));
            QCOMPARE(IniValue(ini, "WINDOWTOP"), QString::number(top));
        }
    }
};

// The window's place and frame come from a real server and window manager,
// not from Qt's own offscreen bookkeeping, which never misplaces it.
int main(int argc, char** argv) {
    testsupport::Xvfb server;
    if (server.display().empty()) {
        std::fputs("no Xvfb: scripts/setup installs it\n", stderr);
        return 1;
    }
    setenv("DISPLAY", server.display().c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    QProcess wm;
    wm.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
    if (!wm.waitForStarted() || !WaitForWindowManager(server.display())) {
        std::fputs("no window manager: scripts/setup installs openbox\n", stderr);
        return 1;
    }
    int status = 0;
    {
        QApplication app(argc, argv);
        WindowPlaceTest test;
        status = QTest::qExec(&test, argc, argv);
    }
    wm.terminate();
    wm.waitForFinished(5000);
    return status;
}

#include "WindowPlaceTest.moc"

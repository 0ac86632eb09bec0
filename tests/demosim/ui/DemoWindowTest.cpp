#include "demosim/ui/DemoWindow.h"
#include "demosim/PropsSession.h"
#include "demosim/SimWorld.h"
#include "demosim/ui/TowerViewWidget.h"
#include "i18n/Translations.h"
#include "tests/support/qt/Screenshot.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <memory>
#include <string>

using namespace tessarin::demosim;

namespace {

// A number for a property command. Not std::to_string: that follows the C
// locale, which QApplication takes from the environment, and a decimal comma
// would cut "35,76" to 35 at the server.
std::string Num(double v) {
    return QByteArray::number(v, 'f', 6).toStdString();
}

// Seconds into the loop at the start of the first leg of `phase`.
double FirstTimeOf(const FlightLoop& loop, FlightPhase phase) {
    for (double t = 0.0; t < loop.DurationSec(); t += 0.5) {
        if (loop.At(t).phase == phase) {
            return t;
        }
    }
    return -1.0;
}

// The ring that marks an aircraft too far away to make out.
bool MarkerYellow(QRgb c) {
    return qRed(c) > 220 && qGreen(c) > 170 && qGreen(c) < 235 && qBlue(c) < 120;
}

// How many pixels within `reach` of the image's centre pass `test`.
int CountNearCentre(const QImage& image, int reach, bool (*test)(QRgb)) {
    QPoint centre(image.width() / 2, image.height() / 2);
    int count = 0;
    for (int dy = -reach; dy <= reach; ++dy) {
        for (int dx = -reach; dx <= reach; ++dx) {
            count += test(image.pixel(centre + QPoint(dx, dy))) ? 1 : 0;
        }
    }
    return count;
}

} // namespace

class DemoWindowTest : public QObject {
    Q_OBJECT

private:
    struct Scene {
        PropertyTree tree;
        SimWorld world{tree};
        std::unique_ptr<DemoWindow> window;

        void Advance(double seconds) {
            // The window samples the track once a frame, as the program does.
            for (double done = 0.0; done < seconds; done += 0.5) {
                world.Step(0.5);
                if (window) {
                    window->Refresh();
                }
            }
        }
        void Open() {
            window = std::make_unique<DemoWindow>(world, 5401, [] { return 1; });
            window->resize(1100, 560);
            window->show();
            QVERIFY(QTest::qWaitForWindowExposed(window.get()));
            window->Refresh();
        }
        TowerViewWidget* View() const { return window->findChild<TowerViewWidget*>(); }
    };

    void Save(QWidget* widget, const QString& name) { SaveImage(widget->grab().toImage(), name); }

    void SaveImage(const QImage& image, const QString& name) {
        QVERIFY(tessarin::testsupport::SaveScreenshot(QPixmap::fromImage(image), name));
    }

private Q_SLOTS:
    // The tower view is drawn with the field of view a client sets: at 5
    // degrees the aircraft far out on the approach covers many times the
    // pixels it covers at 55.
    void narrowFieldOfViewShowsTheAircraftLarger() {
        Scene scene;
        scene.Advance(FirstTimeOf(scene.world.Loop(), FlightPhase::Approach) + 100.0);
        scene.Open();
        PropsSession client(scene.tree);
        client.Receive("set /sim/freeze/master true\r\n");
        const double heading = scene.tree.GetDouble("/orientation/heading-deg");
        const auto covered = [&](double fov) {
            client.Receive("set /sim/current-view/field-of-view " + Num(fov) + "\r\n" +
                           "set /orientation/heading-deg " + Num(heading) + "\r\n");
            scene.window->Refresh();
            const QImage a = scene.View()->grab().toImage();
            client.Receive("set /orientation/heading-deg " + Num(heading + 90.0) + "\r\n");
            scene.window->Refresh();
            const QImage b = scene.View()->grab().toImage();
            SaveImage(b, QStringLiteral("demosim-fov-") + QString::number(fov));
            int changed = 0;
            for (int y = 0; y < a.height(); ++y)
                for (int x = 0; x < a.width(); ++x)
                    changed += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
            return changed;
        };
        const int wide = covered(55.0);
        const int narrow = covered(5.0);
        QVERIFY2(wide > 0, "the aircraft is drawn");
        QVERIFY2(narrow > 20 * wide, (std::to_string(narrow) + " vs " + std::to_string(wide)).c_str());
    }

    void showsTheFlight_data() {
        QTest::addColumn<int>("phase");
        QTest::addColumn<double>("into");
        QTest::addColumn<bool>("near");
        QTest::newRow("lineup") << int(FlightPhase::LineUp) << 5.0 << true;
        QTest::newRow("takeoff") << int(FlightPhase::TakeoffRoll) << 30.0 << true;
        QTest::newRow("climb") << int(FlightPhase::Climb) << 60.0 << false;
        QTest::newRow("turn") << int(FlightPhase::Turn) << 40.0 << false;
        QTest::newRow("approach") << int(FlightPhase::Approach) << 100.0 << false;
        QTest::newRow("rollout") << int(FlightPhase::Rollout) << 20.0 << true;
    }

    void showsTheFlight() {
        QFETCH(int, phase);
        QFETCH(double, into);
        QFETCH(bool, near);
        Scene scene;
        double start = FirstTimeOf(scene.world.Loop(), static_cast<FlightPhase>(phase));
        QVERIFY(start >= 0.0);
        scene.Advance(start);
        scene.Open();
        scene.Advance(into);
        QCOMPARE(int(scene.world.Phase()), phase);
        Save(scene.window.get(), QStringLiteral("demosim-") + QTest::currentDataTag());

        QVERIFY(scene.window->Status()->text().contains(
            QString::fromUtf8(PhaseLabel(static_cast<FlightPhase>(phase)))));

        // The camera looks at the aircraft, so it is drawn at the view's
        // centre: turning it in place changes pixels there when it is near;
        // far away a marker ring shows where it is.
        QImage before = scene.View()->grab().toImage();
        SaveImage(before.copy(before.width() / 2 - 60, before.height() / 2 - 40, 120, 80)
                      .scaled(480, 320),
                  QStringLiteral("demosim-") + QTest::currentDataTag() + "-aircraft");
        PropsSession client(scene.tree);
        client.Receive("set /sim/freeze/master true\r\n");
        double heading = scene.tree.GetDouble("/orientation/heading-deg");
        client.Receive("set /orientation/heading-deg " + Num(heading + 90.0) + "\r\n");
        scene.window->Refresh();
        QImage after = scene.View()->grab().toImage();
        int changed = 0;
        QPoint centre(before.width() / 2, before.height() / 2);
        for (int dy = -40; dy <= 40; ++dy) {
            for (int dx = -40; dx <= 40; ++dx) {
                QPoint at = centre + QPoint(dx, dy);
                changed += before.pixel(at) != after.pixel(at) ? 1 : 0;
            }
        }
        int ring = CountNearCentre(before, 16, MarkerYellow);
        if (near) {
            QVERIFY2(changed >= 4, qPrintable(QString::number(changed)));
            QCOMPARE(ring, 0);
        } else {
            QVERIFY2(ring >= 20, qPrintable(QString::number(ring)));
        }
    }

    void drawsTheAircraftToScale_data() {
        QTest::addColumn<double>("distanceM");
        QTest::newRow("300 m") << 300.0;
        QTest::newRow("1 km") << 1000.0;
        QTest::newRow("2 km") << 2000.0;
    }

    void drawsTheAircraftToScale() {
        QFETCH(double, distanceM);
        Scene scene;
        scene.Open();
        // Side on, due north of the tower eye and a little above it.
        const Airport& field = Narita();
        double lat = field.tower.lat + distanceM / (6371000.0 * 3.14159265358979 / 180.0);
        double alt = field.TowerAltitudeFt() + distanceM * 0.1 / 0.3048;
        PropsSession client(scene.tree);
        client.Receive("data\r\nset /sim/freeze/master true\r\n"
                       "set /position/latitude-deg " +
                       Num(lat) + "\r\n" + "set /position/longitude-deg " + Num(field.tower.lon) +
                       "\r\n" + "set /position/altitude-ft " + Num(alt) + "\r\n" +
                       "set /orientation/heading-deg 90\r\nset /orientation/pitch-deg 0\r\n"
                       "set /orientation/roll-deg 0\r\n");
        scene.window->Refresh();
        TowerViewWidget* viewWidget = scene.View();
        QImage view = viewWidget->grab().toImage();
        Save(viewWidget, QStringLiteral("demosim-scale-") + QTest::currentDataTag());

        // Anything not sky-coloured near the centre is aircraft.
        int left = view.width();
        int right = -1;
        // Rows round the centre only: the horizon lies well below them.
        for (int y = view.height() / 2 - 30; y <= view.height() / 2 + 12; ++y) {
            for (int x = 0; x < view.width(); ++x) {
                QRgb c = view.pixel(x, y);
                if ((qBlue(c) > qGreen(c) && qGreen(c) > qRed(c)) || MarkerYellow(c)) {
                    continue; // sky, or the ring round a far aircraft
                }
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
        QVERIFY(right > left);
        double focal = (view.width() / 2.0) /
                       std::tan(TowerViewWidget::kFovDeg / 2.0 * 3.14159265358979 / 180.0);
        // Fuselage length plus its rounded ends.
        double expected = (63.7 + 6.2) * focal / distanceM;
        double measured = right - left + 1;
        QVERIFY2(std::abs(measured - expected) <= 0.15 * expected + 2.0,
                 qPrintable(
                     QStringLiteral("measured %1 px, expected %2 px").arg(measured).arg(expected)));
        QVERIFY(std::abs((left + right) / 2.0 - view.width() / 2.0) <= 0.1 * expected + 2.0);
    }

    void freezeBoxFollowsAndSetsTheProperty() {
        Scene scene;
        scene.Open();
        QCheckBox* box = scene.window->FreezeBox();
        QVERIFY(!box->isChecked());
        box->click();
        QVERIFY(scene.tree.GetBool("/sim/freeze/master"));
        scene.Advance(5.0);
        QCOMPARE(scene.world.LoopTime(), 0.0);
        QVERIFY(scene.window->Status()->text().contains(QStringLiteral("一時停止中")));

        PropsSession client(scene.tree);
        client.Receive("set /sim/freeze/master false\r\n");
        scene.window->Refresh();
        QVERIFY(!box->isChecked());
    }

    void towerButtonPutsTheEyeBackAtTheAirport() {
        Scene scene;
        scene.Open();
        QPushButton* button = scene.window->TowerButton();
        QVERIFY(!button->isEnabled());
        PropsSession client(scene.tree);
        client.Receive(
            "set /sim/tower/auto-position false\r\nset /sim/tower/latitude-deg 35.9\r\n");
        scene.Advance(1.0);
        QVERIFY(button->isEnabled());
        QCOMPARE(scene.world.Tower().position.lat, 35.9);
        Save(scene.window.get(), QStringLiteral("demosim-eye-moved"));
        button->click();
        QVERIFY(scene.world.Tower().autoPosition);
        QCOMPARE(scene.world.Tower().position.lat, Narita().tower.lat);
        QVERIFY(!button->isEnabled());
    }

    void copesWithAircraftOffTheGlobe() {
        Scene scene;
        scene.Open();
        PropsSession client(scene.tree);
        client.Receive("set /sim/freeze/master true\r\nset /position/latitude-deg nan\r\n");
        scene.window->Refresh();
        QImage view = scene.View()->grab().toImage();
        QVERIFY(!view.isNull());
        client.Receive("set /position/latitude-deg 35.75\r\nset /position/altitude-ft 1e300\r\n");
        scene.window->Refresh();
        QVERIFY(!scene.View()->grab().toImage().isNull());
    }

    void everyControlHasAnAccessibleName() {
        Scene scene;
        scene.Open();
        const auto widgets = scene.window->findChildren<QWidget*>();
        QVERIFY(widgets.size() >= 7);
        for (QWidget* w : widgets) {
            QVERIFY2(!w->accessibleName().isEmpty(), w->metaObject()->className());
        }
    }

    // The status line, however long, leaves the window's width alone.
    void statusTextDoesNotWidenTheWindow() {
        Scene scene;
        scene.Open();
        const QSize least = scene.window->minimumSizeHint();
        scene.window->Status()->setText(QString(400, QLatin1Char('W')));
        scene.window->layout()->activate();
        QCOMPARE(scene.window->minimumSizeHint(), least);
        QVERIFY(scene.window->width() <= 1100);
    }

    // At a scale of 2 a 1280 x 1024 screen holds the window (a frame of a
    // few pixels besides), in either language; no caption touches another
    // or is cut off, at the smallest size and at the start size.
    void fitsAt2xAndNoLabelTouchesAnother_data() {
        QTest::addColumn<bool>("english");
        QTest::newRow("Japanese") << false;
        QTest::newRow("English") << true;
    }
    void fitsAt2xAndNoLabelTouchesAnother() {
        QFETCH(bool, english);
        tessarin::InstallTranslations(english ? tessarin::Language::English
                                              : tessarin::Language::Japanese);
        Scene scene;
        scene.Open();
        DemoWindow& w = *scene.window;
        const QSize screenAt2x(640, 512);
        const QSize frame(8, 40);
        QVERIFY(w.minimumSizeHint().width() + frame.width() <= screenAt2x.width());
        QVERIFY(w.minimumSizeHint().height() + frame.height() <= screenAt2x.height());
        const QSize start = w.StartSize(screenAt2x - frame);
        QVERIFY(start.width() + frame.width() <= screenAt2x.width());
        QVERIFY(start.height() + frame.height() <= screenAt2x.height());
        for (const QSize size : {w.minimumSizeHint(), start}) {
            w.resize(size);
            w.layout()->activate();
            w.Refresh();
            QList<QWidget*> texts;
            for (QWidget* c : w.findChildren<QWidget*>()) {
                if (qobject_cast<QLabel*>(c) || qobject_cast<QCheckBox*>(c) ||
                    qobject_cast<QPushButton*>(c))
                    texts << c;
            }
            QVERIFY(texts.size() >= 5);
            for (QWidget* a : texts) {
                const QString name = a->accessibleName();
                // The status may be cut at its right end; every other caption shows whole.
                if (a != w.Status())
                    QVERIFY2(a->sizeHint().width() <= a->width(), qPrintable(name));
                QVERIFY2(w.rect().contains(a->geometry()), qPrintable(name));
                for (QWidget* b : texts) {
                    if (a != b)
                        QVERIFY2(!a->geometry().adjusted(-2, -2, 2, 2).intersects(b->geometry()),
                                 qPrintable(name + QStringLiteral(" / ") + b->accessibleName()));
                }
            }
            Save(&w, QStringLiteral("demosim-fit-%1-%2x%3")
                         .arg(english ? QStringLiteral("en") : QStringLiteral("ja"))
                         .arg(size.width())
                         .arg(size.height()));
        }
        tessarin::InstallTranslations(tessarin::Language::Japanese);
    }

    void closingTheWindowEndsTheProgram() {
        Scene scene;
        scene.Open();
        QSignalSpy lastClosed(qApp, &QGuiApplication::lastWindowClosed);
        // The program's event loop ends when its window closes; the second
        // timer only keeps a failure from hanging the test.
        QTimer::singleShot(0, scene.window.get(), &QWidget::close);
        QTimer::singleShot(20000, qApp, [] { QApplication::exit(1); });
        QCOMPARE(QApplication::exec(), 0);
        QCOMPARE(lastClosed.count(), 1);
    }
};

QTEST_MAIN(DemoWindowTest)
#include "DemoWindowTest.moc"

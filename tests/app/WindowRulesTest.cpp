#include "app/WindowRules.h"

#include <QTest>

using namespace tessarin;

class WindowRulesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void startLeft_data() {
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("screen");
        QTest::addColumn<int>("left");
        QTest::newRow("inside") << 1500 << 12000 << 1500;
        QTest::newRow("equal to the screen width, used as is") << 12000 << 12000 << 12000;
        QTest::newRow("one beyond the screen width") << 12001 << 12000 << 11000;
        QTest::newRow("far beyond") << 90000 << 12000 << 11000;
        QTest::newRow("negative, used as is") << -300 << 12000 << -300;
        QTest::newRow("zero") << 0 << 12000 << 0;
    }
    void startLeft() {
        QFETCH(int, stored);
        QFETCH(int, screen);
        QFETCH(int, left);
        QCOMPARE(StartLeft(stored, screen), left);
    }

    void startTop_data() {
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("screen");
        QTest::addColumn<int>("top");
        QTest::newRow("inside") << 900 << 9000 << 900;
        QTest::newRow("equal to the screen height, used as is") << 9000 << 9000 << 9000;
        QTest::newRow("one beyond the screen height") << 9001 << 9000 << 8500;
        QTest::newRow("negative, used as is") << -45 << 9000 << -45;
    }
    void startTop() {
        QFETCH(int, stored);
        QFETCH(int, screen);
        QFETCH(int, top);
        QCOMPARE(StartTop(stored, screen), top);
    }

    void edgeToStore_data() {
        QTest::addColumn<double>("edge");
        QTest::addColumn<int>("screen");
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("result");
        QTest::newRow("inside") << 4500.0 << 12000 << 15 << 4500;
        QTest::newRow("one before the edge") << 11999.0 << 12000 << 15 << 11999;
        QTest::newRow("at the screen width keeps the stored value") << 12000.0 << 12000 << 15 << 15;
        QTest::newRow("beyond keeps the stored value") << 15000.0 << 12000 << 15 << 15;
        QTest::newRow("negative is stored") << -600.0 << 12000 << 15 << -600;
        QTest::newRow("half rounds to even, down") << 10.5 << 12000 << 0 << 10;
        QTest::newRow("half rounds to even, up") << 11.5 << 12000 << 0 << 12;
        QTest::newRow("below the field's range keeps the stored value")
            << -3.0e9 << 12000 << 7 << 7;
    }
    void edgeToStore() {
        QFETCH(double, edge);
        QFETCH(int, screen);
        QFETCH(int, stored);
        QFETCH(int, result);
        QCOMPARE(EdgeToStore(edge, screen, stored), result);
    }

    void toggleWindowMode_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("newMode");
        QTest::addColumn<bool>("expanded");
        QTest::newRow("compact opens") << 0 << 1 << true;
        QTest::newRow("expanded closes") << 1 << 0 << false;
        QTest::newRow("2 counts as expanded") << 2 << 0 << false;
        QTest::newRow("-1 counts as expanded") << -1 << 0 << false;
    }
    void toggleWindowMode() {
        QFETCH(int, mode);
        QFETCH(int, newMode);
        QFETCH(bool, expanded);
        const WindowModeStep step = ToggleWindowMode(static_cast<std::int16_t>(mode));
        QCOMPARE(static_cast<int>(step.newMode), newMode);
        QCOMPARE(step.expanded, expanded);
    }

    void startsExpanded_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("expanded");
        QTest::newRow("0") << 0 << false;
        QTest::newRow("1") << 1 << true;
        QTest::newRow("2 starts compact") << 2 << false;
        QTest::newRow("-1") << -1 << false;
    }
    void startsExpanded() {
        QFETCH(int, mode);
        QFETCH(bool, expanded);
        QCOMPARE(StartsExpanded(static_cast<std::int16_t>(mode)), expanded);
    }

    void categoryFromSttSelect_data() {
        QTest::addColumn<int>("stt");
        QTest::addColumn<int>("category");
        QTest::newRow("0 none") << 0 << -1;
        QTest::newRow("1 favourites") << 1 << 0;
        QTest::newRow("2 airport name") << 2 << 1;
        QTest::newRow("3 airport id") << 3 << 2;
        QTest::newRow("4 others") << 4 << 3;
        QTest::newRow("5 none") << 5 << -1;
        QTest::newRow("-1 none") << -1 << -1;
    }
    void categoryFromSttSelect() {
        QFETCH(int, stt);
        QFETCH(int, category);
        QCOMPARE(CategoryFromSttSelect(static_cast<std::int16_t>(stt)), category);
    }
};

QTEST_GUILESS_MAIN(WindowRulesTest)
#include "WindowRulesTest.moc"

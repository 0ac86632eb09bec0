#include "tests/manager/ui/AddPositionTest.h"

#include "tests/manager/ui/ManagerHarness.h"
#include "towers/TowerFile.h"

#include <QTest>

namespace tessarin {

using testing_support::ManagerHarness;
using testing_support::RecordLine;
using testing_support::U;

namespace {

// Fills the hand-off as the main window's add-current-position command does.
void HandOver(ManagerHarness& h, const char* lat, const char* lon, const char* alt) {
    h.pending.LatText = lat;
    h.pending.LonText = lon;
    h.pending.AltText = alt;
    h.pending.Requested = 1;
}

} // namespace

void AddPositionTest::opensWithHandedOverTexts_data() {
    QTest::addColumn<QString>("lat");
    QTest::addColumn<QString>("lon");
    QTest::addColumn<QString>("alt");
    QTest::newRow("north east") << "35:30:0000"
                                << "139:15:0000"
                                << "1000";
    QTest::newRow("south west") << "-35:30:0000"
                                << "-139:15:0000"
                                << "-12";
    QTest::newRow("just south and west") << "-0:30:0000"
                                         << "-0:15:0000"
                                         << "0";
}

void AddPositionTest::opensWithHandedOverTexts() {
    QFETCH(QString, lat);
    QFETCH(QString, lon);
    QFETCH(QString, alt);
    ManagerHarness h;
    HandOver(h, lat.toLatin1().constData(), lon.toLatin1().constData(), alt.toLatin1().constData());
    QVERIFY(h.Open({RecordLine("A", "a")}));
    QCOMPARE(h.dialog->windowTitle(), U("ﾃﾞｰﾀ管理 - 現在の位置を追加 -"));
    QVERIFY(h.check("ChkNewData")->isChecked());
    QVERIFY(h.check("ChkAp")->isChecked());
    QVERIFY(!h.check("ChkFav")->isChecked());
    QVERIFY(!h.check("ChkEtc")->isChecked());
    QVERIFY(!h.button("CmdDelete")->isEnabled());
    QCOMPARE(h.Fields(), (QStringList{"", "", "", lat, lon, alt}));
    QCOMPARE(QApplication::focusWidget(), h.box("TxtID"));
    QCOMPARE(h.pending.Requested, std::int16_t{1});
    QVERIFY(h.ui.messages.empty());
}

void AddPositionTest::storeClosesAndClearsRequest() {
    ManagerHarness h;
    HandOver(h, "-35:30:0000", "-139:15:0000", "1000");
    QVERIFY(h.Open({RecordLine("A", "a")}));
    h.Type("TxtID", QStringLiteral("rjtt"));
    h.Type("TxtApName", QStringLiteral("Here"));
    // Leaving the untouched coordinate boxes: the handed-over sign passes.
    h.box("TxtLat")->setFocus(Qt::TabFocusReason);
    QTest::keyClick(h.box("TxtLat"), Qt::Key_Tab);
    QTest::keyClick(h.box("TxtLon"), Qt::Key_Tab);
    QVERIFY(h.ui.messages.empty());
    QTest::mouseClick(h.button("CmdSave"), Qt::LeftButton);

    QCOMPARE(h.MessageTexts(), QStringList{U("登録完了しました。")});
    QCOMPARE(h.pending.Requested, std::int16_t{0});
    QVERIFY(!h.dialog->isVisible());
    QCOMPARE(h.table.TowerLastIndex, std::int16_t{1});
    QCOMPARE(h.folder.RecordLines().back(),
             std::string("0,,-35:30:0000,-139:15:0000,1000,0,1,0,0,0,RJTT,Here,"));
}

void AddPositionTest::untickingKeepsTheRequest() {
    ManagerHarness h;
    HandOver(h, "35:30:0000", "139:15:0000", "1000");
    QVERIFY(h.Open({RecordLine("A", "a")}));
    h.check("ChkNewData")->click();
    QCOMPARE(h.dialog->windowTitle(), U("ﾃﾞｰﾀ管理"));
    QCOMPARE(h.box("TxtApName")->text(), QStringLiteral("A"));
    QCOMPARE(h.pending.Requested, std::int16_t{1});

    h.check("ChkNewData")->click();
    QCOMPARE(h.Fields(), QStringList(6, QString())); // the handed-over texts are gone
    QVERIFY(h.check("ChkAp")->isChecked());

    // A new entry stored later still closes the dialog.
    h.Type("TxtApName", QStringLiteral("Later"));
    h.Type("TxtLat", QStringLiteral("1:00:0000"));
    h.Type("TxtLon", QStringLiteral("2:00:0000"));
    h.Type("TxtAlt", QStringLiteral("3"));
    h.button("CmdSave")->click();
    QCOMPARE(h.pending.Requested, std::int16_t{0});
    QVERIFY(!h.dialog->isVisible());
}

void AddPositionTest::failedStoreKeepsDialogAndRequest() {
    ManagerHarness h;
    HandOver(h, "35:30:0000", "139:15:0000", "1000");
    QVERIFY(h.Open({RecordLine("A", "a")}));
    h.Type("TxtApName", QStringLiteral("Here"));
    h.folder.RemoveFolder();
    h.button("CmdSave")->click();
    QCOMPARE(h.ui.messages.size(), std::size_t{1});
    QVERIFY(h.MessageTexts()[0].startsWith(U("ﾃﾞｰﾀﾌｧｲﾙに書き込めませんでした。")));
    QVERIFY(h.dialog->isVisible());
    QCOMPARE(h.pending.Requested, std::int16_t{1});
    QCOMPARE(h.table.TowerLastIndex, std::int16_t{0});
    QCOMPARE(h.list()->count(), 1);
    QCOMPARE(h.Fields(), (QStringList{"", "Here", "", "35:30:0000", "139:15:0000", "1000"}));
}

void AddPositionTest::closing_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("閉じる") << "button";
    QTest::newRow("Esc") << "escape";
    QTest::newRow("window close") << "close";
}

void AddPositionTest::closing() {
    QFETCH(QString, how);
    ManagerHarness h;
    HandOver(h, "35:30:0000", "139:15:0000", "1000");
    QVERIFY(h.Open({RecordLine("A", "a")}));
    const std::string bytes = h.folder.Bytes();
    if (how == "button") {
        h.button("CmdClose")->click();
    } else if (how == "escape") {
        QTest::keyClick(h.box("TxtID"), Qt::Key_Escape);
    } else {
        QVERIFY(h.dialog->close());
    }
    QVERIFY(!h.dialog->isVisible());
    QCOMPARE(h.pending.Requested, std::int16_t{0});
    QVERIFY(h.ui.messages.empty());
    QCOMPARE(h.folder.Bytes(), bytes);
}

void AddPositionTest::normalOpeningIgnoresOldTexts() {
    ManagerHarness h;
    h.pending.LatText = "35:30:0000";
    h.pending.Requested = 0;
    QVERIFY(h.Open({RecordLine("A", "a")}));
    QCOMPARE(h.dialog->windowTitle(), U("ﾃﾞｰﾀ管理"));
    QVERIFY(!h.check("ChkNewData")->isChecked());
    QCOMPARE(h.box("TxtLat")->text(), QStringLiteral("35:30:0000")); // the entry's own
    QCOMPARE(h.box("TxtApName")->text(), QStringLiteral("A"));
}

void AddPositionTest::runModalDrivesTheDialog() {
    // The main window's way of opening: through the UiHost, modally.
    ManagerHarness h;
    h.folder.WriteRecords({RecordLine("A", "a")});
    LoadTowerTable(h.folder.dataFile(), h.table);
    h.settings.FILENAME = h.folder.dataFile();
    HandOver(h, "35:30:0000", "139:15:0000", "1000");
    frmManager dialog(h.settings, h.table, h.pending, h.ui);
    h.ui.onModal = [](QDialog& d) {
        d.show();
        d.findChild<QPushButton*>(QStringLiteral("CmdClose"))->click();
        return d.result();
    };
    h.ui.RunModal(dialog);
    QCOMPARE(h.ui.modalClasses, std::vector<std::string>{"tessarin::frmManager"});
    QCOMPARE(h.pending.Requested, std::int16_t{0});
    QVERIFY(!dialog.isVisible());
}

void AddPositionTest::reopeningStartsAfresh() {
    ManagerHarness h;
    HandOver(h, "35:30:0000", "139:15:0000", "1000");
    QVERIFY(h.Open({RecordLine("A", "a")}));
    h.Type("TxtApName", QStringLiteral("typed"));
    h.button("CmdClose")->click();
    QVERIFY(!h.dialog->isVisible());

    h.dialog->show();
    QVERIFY(QTest::qWaitForWindowActive(h.dialog.get()));
    QCOMPARE(h.dialog->windowTitle(), U("ﾃﾞｰﾀ管理"));
    QVERIFY(!h.check("ChkNewData")->isChecked());
    QVERIFY(h.button("CmdDelete")->isEnabled());
    QCOMPARE(h.box("TxtApName")->text(), QStringLiteral("A"));
    QCOMPARE(QApplication::focusWidget(), h.list());
}

} // namespace tessarin

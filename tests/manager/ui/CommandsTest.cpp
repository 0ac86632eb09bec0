/*
 * Drives the manager dialog through its buttons, boxes and keys and checks what storing, changing
 * and deleting do to the messages shown, the table in memory, the list and the data file. A test
 * gives ManagerHarness its record lines, edits or selects, queues replies in ui.answers before the
 * click that raises the question, and then compares. Refusal tests copy the file's bytes
 * beforehand and expect them unchanged afterwards. QVERIFY and QCOMPARE return from the test
 * function when they fail, so later lines may rely on what earlier ones checked.
 */
#include "tests/manager/ui/CommandsTest.h"

#include "manager/ManagerTexts.h"
#include "tests/manager/ui/ManagerHarness.h"
#include "towers/TowerFile.h"

#include <QTest>

#include <algorithm>
#include <filesystem>

namespace tessarin {

using testing_support::ManagerHarness;
using testing_support::RecordLine;
using testing_support::U;

namespace {

// The digit in a name is its slot, and the names run backwards, so the sorted list shows slot 4
// (A4) first and slot 0 (E0) last. Confusing a list row with a slot therefore makes a test fail.
std::vector<std::string> FiveEntries() {
    return {RecordLine("E0", "p"), RecordLine("D1", "p"), RecordLine("C2", "p"),
            RecordLine("B3", "p"), RecordLine("A4", "p")};
}

// Callers tick ChkNewData first, so that the text goes into a new entry and not into an edit of
// the selected one. TxtID stays blank, and the place may be empty, but an empty name would be
// refused.
void FillNewEntry(const ManagerHarness& h, const QString& name, const QString& place) {
    h.Type("TxtApName", name);
    h.Type("TxtApSpot", place);
    h.Type("TxtLat", QStringLiteral("10:20:3000"));
    h.Type("TxtLon", QStringLiteral("40:50:6000"));
    h.Type("TxtAlt", QStringLiteral("70"));
}

QString Text(const Message& m) {
    return QString::fromStdString(m.text);
}

} // namespace

void CommandsTest::storeNewEntryStaysInNewEntryMode() {
    ManagerHarness h;
    QVERIFY(h.Open({RecordLine("A", "a"), RecordLine("B", "b")}));
    h.check("ChkNewData")->click();
    FillNewEntry(h, QStringLiteral("New"), QString());
    h.button("CmdSave")->click();

    QCOMPARE(h.MessageTexts(), QStringList{U("登録完了しました。")});
    QCOMPARE(h.ui.messages[0].title, std::string("Tessarin"));
    // TowerLastIndex is the last slot in use, not a count: slots 0 and 1 were taken, so the new
    // entry lands in slot 2.
    QCOMPARE(h.table.TowerLastIndex, std::int16_t{2});
    QCOMPARE(h.folder.RecordLines().back(),
             std::string("0,,10:20:3000,40:50:6000,70,0,1,0,0,0,,New,"));
    QVERIFY(h.dialog->isVisible());
    QVERIFY(h.check("ChkNewData")->isChecked());
    QCOMPARE(h.Fields(), QStringList(6, QString()));
    QVERIFY(h.check("ChkAp")->isChecked());
    QVERIFY(!h.check("ChkFav")->isChecked());
    QVERIFY(!h.check("ChkEtc")->isChecked());
    QCOMPARE(QApplication::focusWidget(), h.box("TxtID"));
    // A list text is the name, a space and the place, so an empty place leaves a trailing space.
    // RowOfSlot finds the item wherever sorting has put it.
    QVERIFY(h.ListTexts().contains(QStringLiteral("New ")));
    QCOMPARE(h.list()->item(h.RowOfSlot(2))->text(), QStringLiteral("New "));
}

void CommandsTest::storeWithoutAltitudeIsRefused() {
    ManagerHarness h;
    QVERIFY(h.Open({RecordLine("A", "a")}));
    const std::string bytes = h.folder.Bytes();
    h.check("ChkNewData")->click();
    FillNewEntry(h, QStringLiteral("New"), QStringLiteral("P"));
    h.box("TxtAlt")->SetTextFromCode(QString());
    // Puts the focus on a box other than the empty one. click() does not move the focus itself, so
    // the last check shows that the refusal left it alone.
    h.box("TxtApName")->setFocus();
    h.button("CmdSave")->click();
    QCOMPARE(h.MessageTexts(),
             QStringList{U("ﾃﾞｰﾀが不正です。\r空港名、緯度、経度、高度は必ず入力して下さい。")});
    QCOMPARE(h.folder.Bytes(), bytes);
    QCOMPARE(h.table.TowerLastIndex, std::int16_t{0});
    QCOMPARE(h.Fields(), (QStringList{"", "New", "P", "10:20:3000", "40:50:6000", ""}));
    QCOMPARE(h.list()->count(), 1);
    QCOMPARE(QApplication::focusWidget(), h.box("TxtApName"));
}

// The question must quote the entry as stored, "Zulu Tower", although the name box already reads
// "Bravo" when the button is clicked.
void CommandsTest::changeAsksAboutTheStoredEntry() {
    ManagerHarness h;
    QVERIFY(
        h.Open({"7,x,1:00:0000,2:00:0000,3,1,1,1,5,6,OLD,Zulu,Tower", RecordLine("Alpha", "a")}));
    // Sorting puts "Alpha a" (slot 1) above "Zulu Tower" (slot 0), so slot 0 has to be selected
    // explicitly.
    QVERIFY(h.SelectSlot(0));
    h.box("TxtApName")->SetTextFromCode(QStringLiteral("Bravo"));
    h.ui.answers = {MsgAnswer::Yes};
    h.button("CmdSave")->click();

    // Checked before the lines below index the messages.
    QCOMPARE(h.ui.messages.size(), std::size_t{2});
    QCOMPARE(Text(h.ui.messages[0]), U("’Zulu Tower’のﾃﾞｰﾀを書換えます。\rよろしいですか？"));
    QCOMPARE(h.ui.messages[0].title, std::string("ﾃﾞｰﾀ変更の確認"));
    QCOMPARE(h.ui.messages[0].buttons, MsgButtons::YesNo);
    QCOMPARE(Text(h.ui.messages[1]), U("ﾃﾞｰﾀを更新しました。"));
    const TowerRecord& changed = h.table.slots[0];
    QCOMPARE(changed.AirportName, std::string("Bravo"));
    // A change resets the four reserved fields: 7, x, 5 and 6 from the loaded line become 0,
    // empty, 0 and 0, in the slot and in the file. The three flags and OLD are kept.
    QCOMPARE(changed.Reserved1, std::string("0"));
    QCOMPARE(changed.Reserved2, std::string());
    QCOMPARE(changed.Reserved3, std::int16_t{0});
    QCOMPARE(changed.Reserved4, std::int16_t{0});
    QCOMPARE(h.folder.RecordLines()[0],
             std::string("0,,1:00:0000,2:00:0000,3,1,1,1,0,0,OLD,Bravo,Tower"));
    // The list starts over at its first item, which is not the changed one.
    QCOMPARE(h.list()->currentRow(), 0);
    QCOMPARE(h.box("TxtApName")->text(), QStringLiteral("Alpha"));
    QCOMPARE(QApplication::focusWidget(), h.list());
}

// Answering No must stop the change without throwing away the edit: the box keeps "Edited" while
// the slot and the file keep "Alpha".
void CommandsTest::changeDeclinedKeepsEdits() {
    ManagerHarness h;
    QVERIFY(h.Open({RecordLine("Alpha", "a")}));
    const std::string bytes = h.folder.Bytes();
    h.box("TxtApName")->SetTextFromCode(QStringLiteral("Edited"));
    h.ui.answers = {MsgAnswer::No};
    h.button("CmdSave")->click();
    QCOMPARE(h.ui.messages.size(), std::size_t{1});
    QCOMPARE(h.box("TxtApName")->text(), QStringLiteral("Edited"));
    QCOMPARE(h.table.slots[0].AirportName, std::string("Alpha"));
    QCOMPARE(h.folder.Bytes(), bytes);
}

// The check for missing data runs only after the question is answered Yes, so two messages are
// expected, in this order.
void CommandsTest::changeWithEmptyNameAfterQuestion() {
    ManagerHarness h;
    QVERIFY(h.Open({RecordLine("Alpha", "a")}));
    const std::string bytes = h.folder.Bytes();
    h.box("TxtApName")->SetTextFromCode(QString());
    h.ui.answers = {MsgAnswer::Yes};
    h.button("CmdSave")->click();
    QCOMPARE(h.MessageTexts(), (QStringList{U("’Alpha a’のﾃﾞｰﾀを書換えます。\rよろしいですか？"),
                                            QString::fromUtf8(manager_text::kMissingData.source)}));
    QCOMPARE(h.table.slots[0].AirportName, std::string("Alpha"));
    QCOMPARE(h.folder.Bytes(), bytes);
}

// Deleting slot 2 moves the later entries down by one: B3 goes from slot 3 to 2, A4 from 4 to 3,
// and TowerLastIndex drops from 4 to 3.
void CommandsTest::deleteRenumbersSlots() {
    ManagerHarness h;
    QVERIFY(h.Open(FiveEntries()));
    QVERIFY(h.SelectSlot(2));
    h.ui.answers = {MsgAnswer::Yes};
    h.button("CmdDelete")->click();

    QCOMPARE(h.MessageTexts(), QStringList{U("’C2 p’のﾃﾞｰﾀを削除します。\r\rよろしいですか？")});
    QCOMPARE(h.ui.messages[0].title, std::string("ﾃﾞｰﾀ削除の確認"));
    QCOMPARE(h.ui.messages[0].buttons, MsgButtons::YesNo);
    QCOMPARE(h.table.TowerLastIndex, std::int16_t{3});
    QCOMPARE(h.table.slots[2].AirportName, std::string("B3"));
    QCOMPARE(h.table.slots[3].AirportName, std::string("A4"));
    QCOMPARE(h.ListTexts(), (QStringList{"A4 p", "B3 p", "D1 p", "E0 p"}));
    // Each item carries its slot in Qt::UserRole. A4 is still the top row but must now point at
    // slot 3; a stale 4 would lie past the last entry.
    QCOMPARE(h.list()->item(0)->data(Qt::UserRole).toInt(), 3);
    QCOMPARE(h.box("TxtApName")->text(), QStringLiteral("A4"));
    QCOMPARE(h.folder.RecordLines().size(), std::size_t{4});
}

void CommandsTest::deleteDeclinedChangesNothing() {
    ManagerHarness h;
    QVERIFY(h.Open(FiveEntries()));
    const std::string bytes = h.folder.Bytes();
    h.ui.answers = {MsgAnswer::No};
    h.button("CmdDelete")->click();
    QCOMPARE(h.ui.messages.size(), std::size_t{1});
    QCOMPARE(h.list()->count(), 5);
    QCOMPARE(h.folder.Bytes(), bytes);
}

void CommandsTest::deleteOnlyEntry() {
    ManagerHarness h;
    QVERIFY(h.Open({RecordLine("Solo", "")}));
    h.ui.answers = {MsgAnswer::Yes};
    h.button("CmdDelete")->click();
    QCOMPARE(h.MessageTexts(), QStringList{U("’Solo ’のﾃﾞｰﾀを削除します。\r\rよろしいですか？")});
    QCOMPARE(h.list()->count(), 0);
    QCOMPARE(h.table.TowerLastIndex, std::int16_t{0});
    // TowerLastIndex is 0 for one entry as well as for none, so only IsPresent on slot 0 tells the
    // empty table apart.
    QVERIFY(!h.table.slots[0].IsPresent());
    QVERIFY(h.folder.RecordLines().empty());
    const std::string bytes = h.folder.Bytes();
    // With no records left the file still has three line ends; it is not cut down to nothing.
    QCOMPARE(std::count(bytes.begin(), bytes.end(), '\n'), 3);
}

void CommandsTest::deleteKeyInNewEntryMode_data() {
    QTest::addColumn<int>("modifiers");
    QTest::newRow("plain") << int(Qt::NoModifier);
    QTest::newRow("shift") << int(Qt::ShiftModifier);
    QTest::newRow("ctrl alt") << int(Qt::ControlModifier | Qt::AltModifier);
}

// New entry mode disables the delete button, yet the Delete key on the list still removes the
// selected entry. The half-typed name and the mode must survive that.
void CommandsTest::deleteKeyInNewEntryMode() {
    QFETCH(int, modifiers);
    ManagerHarness h;
    QVERIFY(h.Open(FiveEntries()));
    h.check("ChkNewData")->click();
    h.Type("TxtApName", QStringLiteral("typing"));
    QVERIFY(!h.button("CmdDelete")->isEnabled());
    QVERIFY(h.SelectSlot(4));
    h.list()->setFocus();
    h.ui.answers = {MsgAnswer::Yes};
    QTest::keyClick(h.list(), Qt::Key_Delete, Qt::KeyboardModifiers(modifiers));
    QCOMPARE(h.MessageTexts(), QStringList{U("’A4 p’のﾃﾞｰﾀを削除します。\r\rよろしいですか？")});
    QCOMPARE(h.table.TowerLastIndex, std::int16_t{3});
    QCOMPARE(h.list()->count(), 4);
    QCOMPARE(h.box("TxtApName")->text(), QStringLiteral("typing"));
    QVERIFY(h.check("ChkNewData")->isChecked());
}

// The column "named" holds the part of the message that tells which box and which character are
// refused. A comma cannot be stored because it separates the fields of a record line: "Tokyo,
// Haneda" would read back as two fields.
void CommandsTest::separatorInNameOrPlaceRefused_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("place");
    QTest::addColumn<QString>("named");
    QTest::newRow("comma in name") << "Tokyo, Haneda"
                                   << "" << U("空港名の文字 ’,’");
    QTest::newRow("semicolon in place") << "Haneda"
                                        << "tower;roof" << U("場所の文字 ’;’");
}

void CommandsTest::separatorInNameOrPlaceRefused() {
    QFETCH(QString, name);
    QFETCH(QString, place);
    QFETCH(QString, named);
    // Both ways into the file are tried, each with a fresh harness. Changing asks its question
    // first, so the refusal is looked up as the last message, not the first.
    for (const bool newEntry : {true, false}) {
        ManagerHarness h;
        QVERIFY(h.Open({RecordLine("A", "a")}));
        const std::string bytes = h.folder.Bytes();
        // A copy, so that it still holds the old slots after the click.
        const TowerTable before = h.table;
        if (newEntry) {
            h.check("ChkNewData")->click();
            FillNewEntry(h, name, place);
        } else {
            h.box("TxtApName")->SetTextFromCode(name);
            h.box("TxtApSpot")->SetTextFromCode(place);
            h.ui.answers = {MsgAnswer::Yes};
        }
        h.button("CmdSave")->click();
        const Message& last = h.ui.messages.back();
        QVERIFY2(Text(last).contains(named), qPrintable(Text(last)));
        QCOMPARE(last.icon, MsgIcon::Information);
        QCOMPARE(last.title, std::string("Tessarin"));
        QCOMPARE(h.folder.Bytes(), bytes);
        // No backup may exist either, which shows that the refusal comes before saving has touched
        // the folder.
        QVERIFY(!std::filesystem::exists(h.folder.backupFile()));
        QVERIFY(h.table.slots == before.slots);
        QCOMPARE(h.table.TowerLastIndex, before.TowerLastIndex);
        QCOMPARE(h.box("TxtApName")->text(), name);
    }
}

void CommandsTest::characterOutsideCodePageRefused() {
    ManagerHarness h;
    QVERIFY(h.Open({RecordLine("A", "a")}));
    const std::string bytes = h.folder.Bytes();
    h.check("ChkNewData")->click();
    FillNewEntry(h, U("김포"), QString());
    h.button("CmdSave")->click();
    QCOMPARE(h.ui.messages.size(), std::size_t{1});
    // The message has to quote the character that cannot be stored, here the first one of the
    // name.
    QVERIFY(Text(h.ui.messages[0]).contains(U("’김’")));
    QCOMPARE(h.folder.Bytes(), bytes);
    QCOMPARE(h.table.TowerLastIndex, std::int16_t{0});
    QCOMPARE(h.list()->count(), 1);
}

// Raising the index by hand makes the table count as full with a single record in the file. It has
// to happen after loading and before opening, hence LoadTowerTable followed by OpenLoaded.
void CommandsTest::fullTableRefused() {
    ManagerHarness h;
    h.folder.WriteRecords({RecordLine("A", "a")});
    LoadTowerTable(h.folder.dataFile(), h.table);
    h.table.TowerLastIndex = kMaxTowerIndex;
    QVERIFY(h.OpenLoaded());
    const std::string bytes = h.folder.Bytes();
    h.check("ChkNewData")->click();
    FillNewEntry(h, QStringLiteral("New"), QString());
    h.button("CmdSave")->click();
    QCOMPARE(h.MessageTexts(), QStringList{QString::fromUtf8(manager_text::kTableFull.source)});
    QCOMPARE(h.folder.Bytes(), bytes);
    QCOMPARE(h.table.TowerLastIndex, kMaxTowerIndex);
}

void CommandsTest::incompleteLoadRefusesEveryCommand_data() {
    QTest::addColumn<QString>("command");
    QTest::newRow("store") << "store";
    QTest::newRow("change") << "change";
    QTest::newRow("delete") << "delete";
    QTest::newRow("delete key") << "key";
}

void CommandsTest::incompleteLoadRefusesEveryCommand() {
    QFETCH(QString, command);
    ManagerHarness h;
    // The second line has an x where the first flag's number belongs, which leaves LoadComplete
    // false. Saving such a table could drop entries that never got loaded, so every command must
    // refuse.
    QVERIFY(h.Open({RecordLine("A", "a"), "0,,1:00:0000,2:00:0000,3,x,1,0,0,0,X,Bad,Flag",
                    RecordLine("C", "c")}));
    QVERIFY(!h.table.LoadComplete);
    const std::string bytes = h.folder.Bytes();
    // With an empty list, change and delete could fail for want of a selected entry, and the test
    // would prove nothing about the load.
    QVERIFY(h.list()->count() > 0);
    if (command == "store") {
        h.check("ChkNewData")->click();
        FillNewEntry(h, QStringLiteral("New"), QString());
        h.button("CmdSave")->click();
    } else if (command == "change") {
        h.button("CmdSave")->click();
    } else if (command == "delete") {
        h.button("CmdDelete")->click();
    } else {
        h.list()->setFocus();
        QTest::keyClick(h.list(), Qt::Key_Delete);
    }
    // Refused before any question.
    QCOMPARE(h.MessageTexts(),
             QStringList{QString::fromUtf8(manager_text::kLoadIncomplete.source)});
    QCOMPARE(h.folder.Bytes(), bytes);
    QVERIFY(!std::filesystem::exists(h.folder.backupFile()));
}

void CommandsTest::failedSave_data() {
    QTest::addColumn<QString>("command");
    // How the data file cannot be written: its folder is gone, the user made
    // the file read-only, or a folder stands where the file was.
    QTest::addColumn<QString>("obstacle");
    // Makes nine rows, named like "store-noFolder", so each command meets each obstacle.
    for (const char* command : {"store", "change", "delete"}) {
        for (const char* obstacle : {"noFolder", "readOnlyFile", "folderInItsPlace"}) {
            QTest::addRow("%s-%s", command, obstacle) << command << obstacle;
        }
    }
}

void CommandsTest::failedSave() {
    namespace fs = std::filesystem;
    QFETCH(QString, command);
    QFETCH(QString, obstacle);
    ManagerHarness h;
    QVERIFY(h.Open({RecordLine("A", "a"), RecordLine("B", "b")}));
    const TowerTable before = h.table;
    const QStringList listBefore = h.ListTexts();
    if (command == "store") {
        h.check("ChkNewData")->click();
        FillNewEntry(h, QStringLiteral("New"), QString());
    } else if (command == "change") {
        h.box("TxtApName")->SetTextFromCode(QStringLiteral("Changed"));
    }
    // Read before the obstacle is set up, because two of the three remove the file.
    const std::string bytesBefore = h.folder.Bytes();
    const fs::perms readOnly =
        fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    if (obstacle == "noFolder") {
        h.folder.RemoveFolder();
    } else if (obstacle == "readOnlyFile") {
        fs::permissions(h.folder.dataFile(), readOnly);
    } else {
        // The file has to go first: a folder cannot be created under a name that a file still
        // holds.
        fs::remove(h.folder.dataFile());
        fs::create_directory(h.folder.dataFile());
    }
    // Change and delete use this answer up; store asks nothing and leaves it in the queue.
    h.ui.answers = {MsgAnswer::Yes};
    h.button(command == "delete" ? "CmdDelete" : "CmdSave")->click();

    // The failure is the last message, since change and delete show their question before it.
    const Message& last = h.ui.messages.back();
    QVERIFY2(Text(last).startsWith(U("ﾃﾞｰﾀﾌｧｲﾙに書き込めませんでした。\r")),
             qPrintable(Text(last)));
    QVERIFY2(Text(last).endsWith(U("\rﾃﾞｰﾀは変更されていません。")), qPrintable(Text(last)));
    QCOMPARE(last.icon, MsgIcon::Information);
    QCOMPARE(last.title, std::string("Tessarin"));
    QCOMPARE(last.buttons, MsgButtons::Ok);
    for (const Message& m : h.ui.messages) {
        QVERIFY(Text(m) != U("登録完了しました。") && Text(m) != U("ﾃﾞｰﾀを更新しました。"));
    }
    // The table and the list must be as before although the input was accepted: after a failed
    // store TowerLastIndex is still 1, not 2.
    QCOMPARE(h.table.TowerLastIndex, before.TowerLastIndex);
    QVERIFY(h.table.slots == before.slots);
    QCOMPARE(h.ListTexts(), listBefore);
    if (obstacle == "noFolder") {
        // Saving must not create the missing folder anew.
        QVERIFY(!fs::exists(h.folder.folder()));
    } else if (obstacle == "readOnlyFile") {
        QCOMPARE(h.folder.Bytes(), bytesBefore);
        // Masking with perms::all compares just the permission bits, so the file must still be
        // read-only, neither made writable nor replaced by one with other rights.
        QCOMPARE(fs::status(h.folder.dataFile()).permissions() & fs::perms::all, readOnly);
        // Nothing beside it either: no backup, no temporary copy.
        QCOMPARE(std::distance(fs::directory_iterator(h.folder.folder()), {}), 1);
    } else {
        QVERIFY(fs::is_directory(h.folder.dataFile()));
        QVERIFY(fs::is_empty(h.folder.dataFile()));
        // The one entry counted is the folder standing in the file's place.
        QCOMPARE(std::distance(fs::directory_iterator(h.folder.folder()), {}), 1);
    }
    QVERIFY(h.dialog->isVisible());
    // Delete is left out because nothing was typed for it.
    if (command != "delete") {
        // What the user typed is still there to try again.
        QVERIFY(h.Fields().contains(command == "store" ? QStringLiteral("New")
                                                       : QStringLiteral("Changed")));
    }
}

} // namespace tessarin

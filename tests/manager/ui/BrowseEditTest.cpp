#include "tests/manager/ui/BrowseEditTest.h"

#include "manager/LatLonCheck.h"
#include "tests/manager/ui/ManagerHarness.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QTest>

namespace tessarin {

using testing_support::ManagerHarness;
using testing_support::RecordLine;
using testing_support::U;

namespace {

// Records of differing texts, in file order C, A, B.
std::vector<std::string> ThreeEntries() {
    return {"0,,1:00:0000,2:00:0000,30,0,1,0,0,0,CCCC,Charlie,c",
            "0,,3:00:0000,4:00:0000,40,0,0,0,0,0,AAAA,Alpha,a",
            "0,,5:00:0000,6:00:0000,50,1,0,1,0,0,BBBB,Bravo,b"};
}

} // namespace

void BrowseEditTest::emptyDatabaseListsNothing() {
    ManagerHarness h;
    QVERIFY(h.Open({}));
    QCOMPARE(h.list()->count(), 0);
    QCOMPARE(h.list()->currentRow(), -1);
    QCOMPARE(h.Fields(), QStringList(6, QString()));
    // Nothing selected: neither change nor delete has anything to act on.
    h.button("CmdSave")->click();
    h.button("CmdDelete")->click();
    QVERIFY(h.ui.messages.empty());
}

void BrowseEditTest::oneEntryIsSelectedAndShown() {
    ManagerHarness h;
    QVERIFY(h.Open({RecordLine("Only", "Spot", "ONLY")}));
    QCOMPARE(h.table.TowerLastIndex, 0);
    QCOMPARE(h.list()->count(), 1);
    QCOMPARE(h.list()->currentRow(), 0);
    QVERIFY(h.list()->currentItem()->isSelected());
    QCOMPARE(h.Fields(),
             (QStringList{"ONLY", "Only", "Spot", "35:30:0000", "139:15:0000", "1000"}));
    QVERIFY(h.check("ChkAp")->isChecked());
    QCOMPARE(QApplication::focusWidget(), h.list());
}

void BrowseEditTest::listTextsSortOrderAndSlots() {
    ManagerHarness h;
    QVERIFY(h.Open({RecordLine("b", "x"), RecordLine("Twin", "Same"), RecordLine("A", ""),
                    RecordLine("Twin", "Same")}));
    QCOMPARE(h.ListTexts(), (QStringList{"A ", "b x", "Twin Same", "Twin Same"}));
    QList<int> slots;
    for (int row = 0; row < h.list()->count(); ++row) {
        slots << h.list()->item(row)->data(Qt::UserRole).toInt();
    }
    QCOMPARE(slots, (QList<int>{2, 0, 1, 3}));
    // The first in sorted order is shown, not slot 0.
    QCOMPARE(h.box("TxtApName")->text(), QStringLiteral("A"));
}

void BrowseEditTest::flagOtherThanOneIsUnticked() {
    ManagerHarness h;
    QVERIFY(h.Open({"0,,1:00:0000,2:00:0000,3,1,2,1,0,0,ID,Name,Place"}));
    QVERIFY(!h.check("ChkAp")->isChecked());
    QVERIFY(h.check("ChkFav")->isChecked());
    QVERIFY(h.check("ChkEtc")->isChecked());
}

void BrowseEditTest::clickShowsEntryInBrowseModeOnly() {
    ManagerHarness h;
    QVERIFY(h.Open(ThreeEntries()));
    QVERIFY(h.SelectSlot(2));
    QCOMPARE(h.Fields(), (QStringList{"BBBB", "Bravo", "b", "5:00:0000", "6:00:0000", "50"}));
    QVERIFY(!h.check("ChkAp")->isChecked());
    QCOMPARE(QApplication::focusWidget(), h.list());

    h.check("ChkNewData")->click();
    h.Type("TxtApName", QStringLiteral("typing"));
    QVERIFY(h.SelectSlot(0));
    QCOMPARE(h.Fields(), (QStringList{"", "typing", "", "", "", ""}));
}

void BrowseEditTest::switchingModes() {
    ManagerHarness h;
    QVERIFY(h.Open(ThreeEntries()));
    QVERIFY(h.SelectSlot(0));
    h.check("ChkFav")->setChecked(true);

    h.check("ChkNewData")->click();
    QVERIFY(!h.button("CmdDelete")->isEnabled());
    QCOMPARE(h.Fields(), QStringList(6, QString()));
    QVERIFY(h.check("ChkAp")->isChecked());
    QVERIFY(!h.check("ChkFav")->isChecked());
    QVERIFY(!h.check("ChkEtc")->isChecked());
    QCOMPARE(QApplication::focusWidget(), h.box("TxtID"));
    QCOMPARE(h.dialog->windowTitle(), U("ﾃﾞｰﾀ管理"));
    QCOMPARE(h.button("CmdSave")->text(), U("登録"));

    h.check("ChkNewData")->click();
    QVERIFY(h.button("CmdDelete")->isEnabled());
    QCOMPARE(h.list()->currentRow(), 0);
    QCOMPARE(h.box("TxtApName")->text(), QStringLiteral("Alpha"));
    QCOMPARE(QApplication::focusWidget(), h.list());
    QCOMPARE(h.dialog->windowTitle(), U("ﾃﾞｰﾀ管理"));
    QCOMPARE(h.pending.Requested, std::int16_t{0});
}

void BrowseEditTest::copyFromEntry_data() {
    QTest::addColumn<bool>("ok");
    QTest::newRow("OK copies") << true;
    QTest::newRow("Cancel keeps") << false;
}

void BrowseEditTest::copyFromEntry() {
    QFETCH(bool, ok);
    ManagerHarness h;
    QVERIFY(h.Open(ThreeEntries()));
    h.check("ChkNewData")->click();
    h.Type("TxtLat", QStringLiteral("10:00:0000"));
    h.Type("TxtLon", QStringLiteral("20:00:0000"));
    h.Type("TxtAlt", QStringLiteral("99"));
    h.Type("TxtID", QStringLiteral("zz"));
    h.ui.answers = {ok ? MsgAnswer::Ok : MsgAnswer::Cancel};

    const QPoint bravo = h.ItemCentre(2); // favourite and other, not airport
    QTest::mouseClick(h.list()->viewport(), Qt::LeftButton, {}, bravo);
    QCOMPARE(h.list()->currentRow(), h.RowOfSlot(2));
    QTest::mouseDClick(h.list()->viewport(), Qt::LeftButton, {}, bravo);

    QCOMPARE(h.ui.messages.size(), std::size_t{1});
    const Message& asked = h.ui.messages[0];
    QCOMPARE(QString::fromStdString(asked.text),
             U("空港ＩＤ、空港名、場所をｺﾋﾟｰします。\rよろしいですか？"));
    QCOMPARE(QString::fromStdString(asked.title), U("入力欄ｺﾋﾟｰの確認"));
    QCOMPARE(asked.buttons, MsgButtons::OkCancel);
    QCOMPARE(asked.icon, MsgIcon::Information);
    if (ok) {
        QCOMPARE(h.Fields(), (QStringList{"BBBB", "Bravo", "b", "10:00:0000", "20:00:0000", "99"}));
        QVERIFY(!h.check("ChkAp")->isChecked());
        QVERIFY(h.check("ChkFav")->isChecked());
        QVERIFY(h.check("ChkEtc")->isChecked());
        QCOMPARE(QApplication::focusWidget(), h.box("TxtApSpot"));
        QCOMPARE(h.box("TxtApSpot")->selectedText(), QStringLiteral("b"));
    } else {
        QCOMPARE(h.Fields(), (QStringList{"ZZ", "", "", "10:00:0000", "20:00:0000", "99"}));
        QVERIFY(h.check("ChkAp")->isChecked());
        QVERIFY(!h.check("ChkFav")->isChecked());
    }
}

void BrowseEditTest::doubleClickInBrowseModeAsksNothing() {
    ManagerHarness h;
    QVERIFY(h.Open(ThreeEntries()));
    const QPoint charlie = h.ItemCentre(0);
    QTest::mouseClick(h.list()->viewport(), Qt::LeftButton, {}, charlie);

    QTest::mouseDClick(h.list()->viewport(), Qt::LeftButton, {}, charlie);
    QVERIFY(h.ui.messages.empty());
    QCOMPARE(h.box("TxtApName")->text(), QStringLiteral("Charlie"));
}

void BrowseEditTest::selectionCannotBeCleared() {
    ManagerHarness h;
    QVERIFY(h.Open(ThreeEntries()));
    const QPoint bravo = h.ItemCentre(2);
    QTest::mouseClick(h.list()->viewport(), Qt::LeftButton, {}, bravo);
    // Ctrl+click and Ctrl+Space would unselect the item: the selected entry
    // stays selected, so change and delete still have it to act on.
    for (int round = 0; round < 2; ++round) {
        if (round == 0) {
            QTest::mouseClick(h.list()->viewport(), Qt::LeftButton, Qt::ControlModifier, bravo);
        } else {
            QTest::keyClick(h.list(), Qt::Key_Space, Qt::ControlModifier);
        }
        QCOMPARE(h.list()->selectedItems().size(), 1);
        QCOMPARE(h.list()->selectedItems().value(0)->data(Qt::UserRole).toInt(), 2);
    }
    QCOMPARE(h.box("TxtApName")->text(), QStringLiteral("Bravo"));
    h.ui.answers = {MsgAnswer::No};
    h.button("CmdDelete")->click();
    QCOMPARE(h.MessageTexts(), QStringList{U("’Bravo b’のﾃﾞｰﾀを削除します。\r\rよろしいですか？")});
}

void BrowseEditTest::typedCharacters_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    const char* const rows[][4] = {
        // row, box, typed, shown
        {"ID upper-cased", "TxtID", "ab1x", "AB1X"},
        {"ID fifth refused", "TxtID", "abcde", "ABCD"},
        {"ID minus stop space", "TxtID", "-. a", "A"},
        {"ID full-width", "TxtID", "ａ東", ""},
        {"ID beyond 16 bits", "TxtID",
         "a\xF0\xA0\xAE\xB7"
         "b\xF0\x9F\x98\x80",
         "AB"},
        {"lat beyond 16 bits", "TxtLat", "1\xF0\x9F\x98\x80:", "1:"},
        {"alt beyond 16 bits", "TxtAlt",
         "\xF0\x9F\x98\x80"
         "7",
         "7"},
        {"name beyond 16 bits", "TxtApName", "\xF0\xA0\xAE\xB7", "\xF0\xA0\xAE\xB7"},
        {"lat minus N stop space", "TxtLat", "-N. ", ""},
        {"lat typed", "TxtLat", "38:29:9999", "38:29:9999"},
        {"lon typed", "TxtLon", "140:59:1234", "140:59:1234"},
        {"alt digits only", "TxtAlt", "-1.2:3ft", "123"},
        {"alt six at most", "TxtAlt", "12345678", "123456"},
        {"name everything", "TxtApName", "a,b; -.:", "a,b; -.:"},
        {"place everything", "TxtApSpot", "ﾀﾜｰ 2F", "ﾀﾜｰ 2F"},
    };
    for (const auto& row : rows) {
        QTest::newRow(row[0]) << U(row[1]) << U(row[2]) << U(row[3]);
    }
}

void BrowseEditTest::typedCharacters() {
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    ManagerHarness h;
    QVERIFY(h.Open({}));
    h.check("ChkNewData")->click();
    h.Type(box.toLatin1().constData(), typed);
    QCOMPARE(h.box(box.toLatin1().constData())->text(), shown);
}

void BrowseEditTest::pastedText_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("shown");
    const char* const rows[][5] = {
        // row, box, text before, pasted, shown
        {"ID filtered then limited", "TxtID", "", "a-b.c d e", "ABCD"},
        {"ID keeps existing", "TxtID", "X", "東y", "XY"},
        {"lat sign dropped", "TxtLat", "", "-35:30:0000", "35:30:0000"},
        {"alt digits", "TxtAlt", "", "1,000 ft", "1000"},
        {"name as is", "TxtApName", "", "a,b;c", "a,b;c"},
        {"place without line break", "TxtApSpot", "", "one\r\ntwo\n", "onetwo"},
    };
    for (const auto& row : rows) {
        QTest::newRow(row[0]) << U(row[1]) << U(row[2]) << U(row[3]) << U(row[4]);
    }
}

void BrowseEditTest::pastedText() {
    QFETCH(QString, box);
    QFETCH(QString, before);
    QFETCH(QString, pasted);
    QFETCH(QString, shown);
    ManagerHarness h;
    QVERIFY(h.Open({}));
    h.check("ChkNewData")->click();
    const QByteArray name = box.toLatin1();
    h.Type(name.constData(), before);
    QGuiApplication::clipboard()->setText(pasted);
    QTest::keySequence(h.box(name.constData()), QKeySequence::Paste);
    QCOMPARE(h.box(name.constData())->text(), shown);
}

void BrowseEditTest::pastedFromContextMenu_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("shown");
    QTest::newRow("ID") << "TxtID"
                        << "r-j.t t"
                        << "RJTT";
    QTest::newRow("lat") << "TxtLat"
                         << "N38.29:9999"
                         << "3829:9999";
    QTest::newRow("alt") << "TxtAlt"
                         << "1,000 ft"
                         << "1000";
    QTest::newRow("name") << "TxtApName"
                          << "one\r\ntwo"
                          << "onetwo";
}

void BrowseEditTest::pastedFromContextMenu() {
    QFETCH(QString, box);
    QFETCH(QString, pasted);
    QFETCH(QString, shown);
    ManagerHarness h;
    QVERIFY(h.Open({}));
    h.check("ChkNewData")->click();
    FilteredLineEdit* target = h.box(box.toLatin1().constData());
    target->setFocus(Qt::TabFocusReason);
    QGuiApplication::clipboard()->setText(pasted);
    // Once the menu is up, choose its paste entry as the user would.
    bool chosen = false;
    QMetaObject::invokeMethod(
        h.dialog.get(),
        [&chosen] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (menu == nullptr) {
                return;
            }
            for (QAction* action : menu->actions()) {
                if (action->text().section(QLatin1Char('\t'), 0, 0) == QLineEdit::tr("&Paste")) {
                    action->trigger();
                    chosen = true;
                }
            }
            menu->close();
        },
        Qt::QueuedConnection);
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2),
                            target->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(target, &event);
    QVERIFY(chosen);
    QCOMPARE(target->text(), shown);
}

void BrowseEditTest::storedTextLongerThanLimitShownWhole() {
    ManagerHarness h;
    QVERIFY(h.Open({"0,,1:00:0000,2:00:0000,1234567,0,1,0,0,0,LONGID,Name,Place"}));
    QCOMPARE(h.box("TxtID")->text(), QStringLiteral("LONGID"));
    QCOMPARE(h.box("TxtAlt")->text(), QStringLiteral("1234567"));
    // The box cannot grow beyond it, and shrinks back to its limit.
    h.Type("TxtID", QStringLiteral("X"));
    QCOMPARE(h.box("TxtID")->text(), QStringLiteral("LONGID"));
    h.box("TxtID")->SetTextFromCode(QString());
    QCOMPARE(h.box("TxtID")->maxLength(), 4);
}

void BrowseEditTest::focusSelectsWholeText() {
    ManagerHarness h;
    QVERIFY(h.Open({RecordLine("Name", "Spot")}));
    for (const char* name : {"TxtID", "TxtApName", "TxtApSpot", "TxtLat", "TxtLon", "TxtAlt"}) {
        h.box(name)->deselect();
        h.box(name)->setFocus(Qt::MouseFocusReason);
        QCOMPARE(h.box(name)->selectedText(), h.box(name)->text());
        QVERIFY(!h.box(name)->text().isEmpty());
    }
}

void BrowseEditTest::leavingTrims() {
    ManagerHarness h;
    QVERIFY(h.Open({}));
    h.check("ChkNewData")->click();
    h.Type("TxtApName", QStringLiteral("  Name  "));
    h.Type("TxtApSpot", QStringLiteral(" Spot "));
    h.box("TxtID")->SetTextFromCode(QStringLiteral(" AB "));
    h.box("TxtAlt")->SetTextFromCode(QStringLiteral(" 12 "));
    h.box("TxtLat")->SetTextFromCode(QStringLiteral(" 1:00:0000 "));
    for (const char* name : {"TxtID", "TxtApName", "TxtApSpot", "TxtLat", "TxtLon", "TxtAlt"}) {
        h.box(name)->setFocus(Qt::TabFocusReason);
        QTest::keyClick(h.box(name), Qt::Key_Tab);
    }
    QCOMPARE(h.Fields(), (QStringList{" AB ", "Name", "Spot", "1:00:0000", "", "12"}));
    QVERIFY(h.ui.messages.empty());
}

void BrowseEditTest::coordinateRefusal_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("kind");
    QTest::newRow("latitude out of range") << "TxtLat"
                                           << "91:00:0000" << 0;
    QTest::newRow("latitude one colon") << "TxtLat"
                                        << "38:29" << 0;
    QTest::newRow("longitude out of range") << "TxtLon"
                                            << "181:00:0000" << 1;
    QTest::newRow("longitude minutes") << "TxtLon"
                                       << "140:60:0000" << 1;
}

void BrowseEditTest::coordinateRefusal() {
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(int, kind);
    ManagerHarness h;
    QVERIFY(h.Open({RecordLine("A", "a")}));
    const QByteArray name = box.toLatin1();
    h.box(name.constData())->SetTextFromCode(QString());
    h.Type(name.constData(), typed);
    QTest::keyClick(h.box(name.constData()), Qt::Key_Tab);

    QCOMPARE(h.ui.messages.size(), std::size_t{1});
    const Message& shown = h.ui.messages[0];
    QCOMPARE(shown.text, LatLonRefusalText(static_cast<std::int16_t>(kind)));
    QCOMPARE(shown.title, std::string("Tessarin"));
    QCOMPARE(shown.icon, MsgIcon::Information);
    QCOMPARE(shown.buttons, MsgButtons::Ok);
    QCOMPARE(QApplication::focusWidget(), h.box(name.constData()));
    QCOMPARE(h.box(name.constData())->text(), typed);
    QCOMPARE(h.box(name.constData())->selectedText(), typed);
}

void BrowseEditTest::validCoordinateLeavesQuietly() {
    ManagerHarness h;
    QVERIFY(h.Open({RecordLine("A", "a")}));
    h.box("TxtLat")->SetTextFromCode(QString());
    h.Type("TxtLat", QStringLiteral("90:59:9999"));
    QTest::keyClick(h.box("TxtLat"), Qt::Key_Tab);
    QVERIFY(h.ui.messages.empty());
    QCOMPARE(QApplication::focusWidget(), h.box("TxtLon"));
}

void BrowseEditTest::refusalSwallowsTheClick() {
    ManagerHarness h;
    QVERIFY(h.Open({RecordLine("A", "a")}));
    const std::string bytes = h.folder.Bytes();
    h.box("TxtLat")->SetTextFromCode(QString());
    h.Type("TxtLat", QStringLiteral("99:00:0000"));
    QTest::mouseClick(h.button("CmdSave"), Qt::LeftButton);
    // Only the refusal: no change question, nothing written.
    QCOMPARE(h.ui.messages.size(), std::size_t{1});
    QCOMPARE(h.ui.messages[0].text, LatLonRefusalText(kLatitudeKind));
    QCOMPARE(QApplication::focusWidget(), h.box("TxtLat"));
    QCOMPARE(h.folder.Bytes(), bytes);
    // The next click acts as usual.
    h.box("TxtLat")->SetTextFromCode(QStringLiteral("9:00:0000"));
    h.ui.answers = {MsgAnswer::No};
    QTest::mouseClick(h.button("CmdSave"), Qt::LeftButton);
    QCOMPARE(h.ui.messages.size(), std::size_t{2});
    QCOMPARE(h.ui.messages[1].title, std::string("ﾃﾞｰﾀ変更の確認"));
}

void BrowseEditTest::destroyedWhileShown_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    // Texts the box's checks would act on if they ran: a refused coordinate,
    // spaces to trim.
    QTest::newRow("TxtLat") << "TxtLat"
                            << "99:00:0000";
    QTest::newRow("TxtLon") << "TxtLon"
                            << "181:00:0000";
    QTest::newRow("TxtApName") << "TxtApName"
                               << " Name ";
    QTest::newRow("TxtID") << "TxtID"
                           << " ID ";
}

void BrowseEditTest::destroyedWhileShown() {
    // Destroying the dialog while it is shown moves the focus out of the box
    // during the destruction; nothing of the dialog may act on it then (the
    // sanitizer build reports any call into the half-destroyed dialog).
    QFETCH(QString, box);
    QFETCH(QString, typed);
    ManagerHarness h;
    QVERIFY(h.Open({RecordLine("A", "a")}));
    const QByteArray name = box.toLatin1();
    h.box(name.constData())->SetTextFromCode(QString());
    h.Type(name.constData(), typed);
    QCOMPARE(QApplication::focusWidget(), h.box(name.constData()));
    QVERIFY(h.dialog->isVisible());
    h.dialog.reset();
    QVERIFY(h.ui.messages.empty());
    QCOMPARE(QApplication::focusWidget(), nullptr);
}

} // namespace tessarin

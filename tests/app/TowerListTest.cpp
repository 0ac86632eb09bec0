#include "MainHarness.h"
#include "app/Placement.h"
#include "app/TowerListView.h"
#include "geo/CoordText.h"
#include "towers/TowerFile.h"

#include <QApplication>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>

using namespace tessarin;
using namespace tessarin::testing;

namespace {

struct Entry {
    const char* id;
    const char* name;
    const char* place;
    const char* lat;
    const char* lon;
    const char* alt;
    int fav, airport, other;
};

TowerRecord Record(const Entry& e) {
    TowerRecord r;
    r.Latitude = e.lat;
    r.Longitude = e.lon;
    r.Altitude = e.alt;
    r.IsFavorite = static_cast<std::int16_t>(e.fav);
    r.IsAirport = static_cast<std::int16_t>(e.airport);
    r.IsOther = static_cast<std::int16_t>(e.other);
    r.AirportId = e.id;
    r.AirportName = e.name;
    r.Place = e.place;
    return r;
}

// Writes the data file through the program's own writer.
void WriteTowers(const QString& path, const std::vector<Entry>& entries) {
    TowerTable t;
    t.Recreate(kTowerSlots);
    for (std::size_t i = 0; i < entries.size(); ++i)
        t.slots[i] = Record(entries[i]);
    const auto last = static_cast<std::int16_t>(entries.empty() ? 0 : entries.size() - 1);
    QVERIFY(SaveTowerFile(path.toStdString(), t, last).ok);
}

const std::vector<Entry> kSample = {
    {"RJTT", "東京国際", "羽田", "35:33:1200", "139:46:8000", "35", 1, 1, 0},
    {"RJAA", "成田国際", "成田", "35:45:8000", "140:23:1200", "141", 0, 1, 0},
    {"", "富士山", "山頂", "35:21:6000", "138:43:6000", "12388", 1, 0, 1},
    {"", "東京タワー", "芝公園", "35:39:3500", "139:44:5400", "0", 0, 0, 1},
    {"ZZZZ", "どこにもない", "無分類", "1:00:0000", "1:00:0000", "5", 0, 0, 0},
};

QStringList Texts(const TowerListView* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->model()->index(i, 0).data(Qt::DisplayRole).toString();
    return out;
}

QList<int> Slots(const TowerListView* list) {
    QList<int> out;
    for (int i = 0; i < list->count(); ++i)
        out << list->model()->index(i, 0).data(Qt::UserRole).toInt();
    return out;
}

using Ini = QMap<QString, QString>;

} // namespace

class TowerListTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void categories_data() {
        QTest::addColumn<int>("category");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QList<int>>("slots");
        // Sorted by code page 932 bytes: hiragana before katakana before kanji by reading.
        QTest::newRow("favourites")
            << 0
            << QStringList{QString::fromUtf8("東京国際 羽田"), QString::fromUtf8("富士山 山頂")}
            << QList<int>{0, 2};
        QTest::newRow("airport name")
            << 1
            << QStringList{QString::fromUtf8("成田国際 成田"), QString::fromUtf8("東京国際 羽田")}
            << QList<int>{1, 0};
        QTest::newRow("airport id") << 2
                                    << QStringList{QString::fromUtf8("RJAA 成田国際 成田"),
                                                   QString::fromUtf8("RJTT 東京国際 羽田")}
                                    << QList<int>{1, 0};
        QTest::newRow("others") << 3
                                << QStringList{QString::fromUtf8("東京タワー 芝公園"),
                                               QString::fromUtf8("富士山 山頂")}
                                << QList<int>{3, 2};
    }
    void categories() {
        QFETCH(int, category);
        QFETCH(QStringList, texts);
        QFETCH(QList<int>, slots);
        MainHarness h;
        WriteTowers(h.FilePath("towers.dat"), kSample);
        QVERIFY(h.Start());
        QCOMPARE(h.window->LstAp->count(), 0); // no category chosen yet
        h.window->OptInpType[std::size_t(category)]->click();
        QCOMPARE(h.settings.STTSELECT, std::int16_t(category + 1));
        QCOMPARE(Texts(h.window->LstAp), texts);
        QCOMPARE(Slots(h.window->LstAp), slots);
        QCOMPARE(h.table.TowerLastIndex, std::int16_t(4));
        QVERIFY(h.ui.messages.empty());
        QCOMPARE(QApplication::overrideCursor(), nullptr);
    }

    void startCategoryIsListed() {
        MainHarness h({{"STTSELECT", "3"}});
        WriteTowers(h.FilePath("towers.dat"), kSample);
        QVERIFY(h.Start());
        QCOMPARE(Texts(h.window->LstAp).size(), 2);
        QVERIFY(h.window->OptInpType[2]->isChecked());
        h.window->LstAp->setCurrentRow(0);
        QVERIFY(SaveShot(*h.window, QStringLiteral("main-list")));
    }

    void longListStartsAtTheTop() {
        MainHarness h({{"STTSELECT", "2"}});
        QByteArray data = "header\r\n";
        for (int i = 0; i < 40; ++i) {
            data += "0,,35:00:0000,139:00:0000,10,0,1,0,0,0,ID,Name" + QByteArray::number(100 + i) +
                    ",Spot\r\n";
        }
        QVERIFY(WriteFile(h.FilePath("towers.dat"), data));
        QVERIFY(h.Start());
        QApplication::processEvents();
        QCOMPARE(h.window->LstAp->count(), 40);
        QCOMPARE(h.window->LstAp->currentRow(), 0);
        QVERIFY(h.window->LstAp->isRowSelected(0));
        QCOMPARE(h.window->LstAp->verticalScrollBar()->value(), 0);
    }

    void oneAndNoEntries_data() {
        QTest::addColumn<bool>("one");
        QTest::newRow("one entry") << true;
        QTest::newRow("empty database") << false;
    }
    void oneAndNoEntries() {
        QFETCH(bool, one);
        MainHarness h;
        WriteTowers(h.FilePath("towers.dat"),
                    one ? std::vector<Entry>{{"RJTT", "東京", "羽田", "35:33:1200", "139:46:8000",
                                              "35", 1, 1, 0}}
                        : std::vector<Entry>{});
        QVERIFY(h.Start());
        const int expected[4] = {one ? 1 : 0, one ? 1 : 0, one ? 1 : 0, 0};
        for (int c = 0; c < 4; ++c) {
            h.window->OptInpType[std::size_t(c)]->click();
            QCOMPARE(h.window->LstAp->count(), expected[c]);
        }
        QCOMPARE(h.table.TowerLastIndex, std::int16_t(0));
    }

    void categoryClickRereadsTheFile() {
        MainHarness h({{"STTSELECT", "4"}});
        WriteTowers(h.FilePath("towers.dat"), kSample);
        QVERIFY(h.Start());
        QCOMPARE(h.window->LstAp->count(), 2);
        WriteTowers(h.FilePath("towers.dat"),
                    {{"", "新しい地点", "", "1:00:0000", "2:00:0000", "3", 0, 0, 1}});
        h.window->OptInpType[3]->click();
        QCOMPARE(Texts(h.window->LstAp), QStringList{QString::fromUtf8("新しい地点 ")});
    }

    void focusSelectsTheFirstItem() {
        MainHarness h({{"STTSELECT", "2"}});
        WriteTowers(h.FilePath("towers.dat"), kSample);
        QVERIFY(h.Start());
        TowerListView* list = h.window->LstAp;
        h.window->LstAp_GotFocus();
        QCOMPARE(list->currentRow(), 0);
        QCOMPARE(list->selectedCount(), 1);
        // A chosen item stays chosen.
        list->setCurrentRow(1);
        h.window->LstAp_GotFocus();
        QCOMPARE(list->currentRow(), 1);
        // The real focus event does the same.
        h.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(h.window.get()));
        h.window->PicDual->setFocus();
        list->clearSelection();
        list->setFocus();
        QCOMPARE(list->selectedCount(), 1);
        QCOMPARE(list->currentRow(), 0);
    }

    // --- placement ------------------------------------------------------------

    void placement_data() {
        QTest::addColumn<int>("fsSetFocus");
        QTest::addColumn<QString>("how");
        QTest::newRow("Enter key") << 1 << "enter";
        QTest::newRow("double-click") << 1 << "dblclick";
        QTest::newRow("handler, no raise") << 0 << "handler";
    }
    void placement() {
        QFETCH(int, fsSetFocus);
        QFETCH(QString, how);
        MainHarness h(
            {{"STTSELECT", "2"}, {"WINDOWMODE", "1"}, {"FSSETFOCUS", QString::number(fsSetFocus)}});
        WriteTowers(h.FilePath("towers.dat"), kSample);
        QVERIFY(h.Start());
        TowerListView* list = h.window->LstAp;
        list->setCurrentRow(1); // 東京国際 羽田, slot 0
        if (how == "enter") {
            QTest::keyClick(list, Qt::Key_Return);
        } else if (how == "dblclick") {
            const QRect r = list->rowRect(1);
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, r.center());
        } else {
            h.window->LstAp_DblClick();
        }
        const SimPosition p = CoordTextToPosition("35:33:1200", "139:46:8000");
        QCOMPARE(h.sim.moves.size(), std::size_t(1));
        QCOMPARE(h.sim.moves[0].lat, p.LatDeg);
        QCOMPARE(h.sim.moves[0].lon, p.LonDeg);
        QCOMPARE(h.sim.moves[0].alt, 36.0);
        QCOMPARE(h.sim.raises, fsSetFocus);
        QVERIFY(h.ui.messages.empty());
    }

    // Only the left button's double-click chooses an entry, as in any list.
    void otherButtonsDoubleClickPlaceNothing_data() {
        QTest::addColumn<int>("button");
        QTest::newRow("right") << int(Qt::RightButton);
        QTest::newRow("middle") << int(Qt::MiddleButton);
    }
    void otherButtonsDoubleClickPlaceNothing() {
        QFETCH(int, button);
        MainHarness h({{"STTSELECT", "2"}, {"WINDOWMODE", "1"}, {"FSSETFOCUS", "1"}});
        WriteTowers(h.FilePath("towers.dat"), kSample);
        QVERIFY(h.Start());
        TowerListView* list = h.window->LstAp;
        list->setCurrentRow(1);
        const QRect r = list->rowRect(1);
        QTest::mouseDClick(list->viewport(), Qt::MouseButton(button), {}, r.center());
        QVERIFY(h.sim.moves.empty());
        QCOMPARE(h.sim.raises, 0);
        QVERIFY(h.ui.messages.empty());
    }

    void zeroAltitudeGivesOneFootAndTextsAreTrimmed() {
        MainHarness h({{"STTSELECT", "1"}});
        QVERIFY(WriteFile(h.FilePath("towers.dat"),
                          "header\r\n"
                          "0,,  35:39:3500  ,  139:44:5400 , 0 ,1,0,0,0,0,,Tower,Spot\r\n"));
        QVERIFY(h.Start());
        h.window->LstAp->setCurrentRow(0);
        h.window->LstAp_KeyDown(13);
        const SimPosition p = CoordTextToPosition("35:39:3500", "139:44:5400");
        QCOMPARE(h.sim.moves.size(), std::size_t(1));
        QCOMPARE(h.sim.moves[0].lat, p.LatDeg);
        QCOMPARE(h.sim.moves[0].lon, p.LonDeg);
        QCOMPARE(h.sim.moves[0].alt, 1.0);
    }

    void nothingHappens_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("emptyList");
        QTest::addColumn<bool>("selected");
        QTest::newRow("compact window") << "0" << false << true;
        QTest::newRow("empty list") << "1" << true << false;
        QTest::newRow("items but none selected") << "1" << false << false;
    }
    void nothingHappens() {
        QFETCH(QString, mode);
        QFETCH(bool, emptyList);
        QFETCH(bool, selected);
        MainHarness h({{"STTSELECT", emptyList ? "0" : "2"}, {"WINDOWMODE", mode}});
        WriteTowers(h.FilePath("towers.dat"), kSample);
        QVERIFY(h.Start());
        TowerListView* list = h.window->LstAp;
        list->clearSelection();
        if (selected)
            list->setCurrentRow(0);
        QTest::keyClick(list, Qt::Key_Enter); // keypad Enter, with the focus in the list
        h.window->LstAp_DblClick();
        QVERIFY(h.sim.moves.empty());
        QVERIFY(h.ui.messages.empty());
        // No raise in the compact window or with an empty list.
        QCOMPARE(h.sim.raises, (emptyList || mode == "0") ? 0 : 2);
    }

    // The list moves as any list does: arrow keys and Home/End move the
    // selection, and Enter places the entry selected by them.
    void keyboardMovesTheSelection() {
        MainHarness h({{"STTSELECT", "2"}, {"WINDOWMODE", "1"}});
        WriteTowers(h.FilePath("towers.dat"), kSample);
        QVERIFY(h.Start());
        h.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(h.window.get()));
        TowerListView* list = h.window->LstAp;
        list->setFocus();
        QCOMPARE(list->currentRow(), 0);
        QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(list->currentRow(), 1);
        QVERIFY(list->isRowSelected(1));
        QCOMPARE(list->selectedCount(), 1);
        QTest::keyClick(list, Qt::Key_Home);
        QCOMPARE(list->currentRow(), 0);
        QTest::keyClick(list, Qt::Key_End);
        QCOMPARE(list->currentRow(), 1); // 東京国際 羽田, slot 0
        QTest::keyClick(list, Qt::Key_Return);
        const SimPosition p = CoordTextToPosition("35:33:1200", "139:46:8000");
        QCOMPARE(h.sim.moves.size(), std::size_t(1));
        QCOMPARE(h.sim.moves[0].lat, p.LatDeg);
        QCOMPARE(h.sim.moves[0].lon, p.LonDeg);
    }

    void simulatorAbsent() {
        MainHarness h({{"STTSELECT", "2"}, {"FSSETFOCUS", "1"}});
        WriteTowers(h.FilePath("towers.dat"), kSample);
        QVERIFY(h.Start());
        h.sim.status = kSimAbsent;
        h.window->LstAp->setCurrentRow(0);
        h.window->LstAp_DblClick();
        QVERIFY(h.sim.moves.empty());
        QCOMPARE(h.ui.messages.size(), std::size_t(1));
        QCOMPARE(h.ui.messages[0].text, SimAbsentText());
        QCOMPARE(h.ui.messages[0].icon, MsgIcon::Information);
        QCOMPARE(h.sim.raises, 1); // the simulator window is still raised
    }

    void unreadableEntryIsNotPlaced_data() {
        QTest::addColumn<QByteArray>("lat");
        QTest::addColumn<QByteArray>("lon");
        QTest::addColumn<QByteArray>("alt");
        QTest::addColumn<QString>("fields");
        QTest::newRow("altitude text") << QByteArray("35:00:0000") << QByteArray("139:00:0000")
                                       << QByteArray("12a") << QString::fromUtf8("高度");
        QTest::newRow("one colon") << QByteArray("35:00") << QByteArray("139:00:0000")
                                   << QByteArray("10") << QString::fromUtf8("緯度");
        QTest::newRow("letters in the degrees")
            << QByteArray("35:00:0000") << QByteArray("E139:00:0000") << QByteArray("10")
            << QString::fromUtf8("経度");
        QTest::newRow("fraction not a number")
            << QByteArray("35:00:00x0") << QByteArray("139:00:0000") << QByteArray("1e3")
            << QString::fromUtf8("緯度、高度");
        QTest::newRow("degrees beyond 16 bits")
            << QByteArray("40000:00:0000") << QByteArray("139:00:0000") << QByteArray("10")
            << QString::fromUtf8("緯度");
    }
    void unreadableEntryIsNotPlaced() {
        QFETCH(QByteArray, lat);
        QFETCH(QByteArray, lon);
        QFETCH(QByteArray, alt);
        QFETCH(QString, fields);
        MainHarness h({{"STTSELECT", "1"}});
        QVERIFY(WriteFile(h.FilePath("towers.dat"), "header\r\n0,," + lat + "," + lon + "," + alt +
                                                        ",1,0,0,0,0,,Bad,Spot\r\n"));
        QVERIFY(h.Start());
        QCOMPARE(h.window->LstAp->count(), 1);
        h.window->LstAp->setCurrentRow(0);
        h.window->LstAp_DblClick();
        QVERIFY(h.sim.moves.empty());
        QCOMPARE(h.ui.messages.size(), std::size_t(1));
        const Message& m = h.ui.messages[0];
        QCOMPARE(m.icon, MsgIcon::Information);
        QCOMPARE(m.title, std::string("Tessarin"));
        const QString text = QString::fromStdString(m.text);
        QVERIFY2(text.contains(QStringLiteral("Bad Spot")), qPrintable(text));
        QVERIFY2(text.contains(fields + QString::fromUtf8("が数値として読めません。")),
                 qPrintable(text));
    }

    void readableTextsAreAccepted_data() {
        QTest::addColumn<QString>("coord");
        QTest::addColumn<bool>("ok");
        QTest::newRow("plain") << "38:29:9999" << true;
        QTest::newRow("negative") << "-35:30:0000" << true;
        QTest::newRow("one-digit fraction") << "-139:15:5" << true;
        QTest::newRow("empty fraction") << "140:59:" << true;
        QTest::newRow("long fraction cut to four") << "38:29:12345" << true;
        QTest::newRow("empty degrees") << ":30:0000" << false;
        QTest::newRow("empty minutes") << "35::0000" << false;
        QTest::newRow("third colon") << "35:30:00:00" << false;
        QTest::newRow("no colon") << "35" << false;
    }
    void readableTextsAreAccepted() {
        QFETCH(QString, coord);
        QFETCH(bool, ok);
        QCOMPARE(CoordTextReadsAsNumbers(coord.toStdString()), ok);
    }

    // --- data file faults --------------------------------------------------------

    void badLineMessageEveryFill() {
        MainHarness h({{"STTSELECT", "1"}});
        QVERIFY(WriteFile(h.FilePath("towers.dat"),
                          "header\r\n"
                          "0,,35:00:0000,139:00:0000,10,1,0,0,0,0,,Good,One\r\n"
                          "\r\n"
                          "0,,35:00:0000,,10,1,0,0,0,0,,Bad,Two\r\n"));
        QVERIFY(h.Start());
        // The line counter skips the blank line: the bad record is "about line 3".
        const std::string bad = "ﾃﾞｰﾀが不正です。 約3行目";
        // Start-up fills twice (activation, then the stored category) but tells once.
        QCOMPARE(h.ui.messages.size(), std::size_t(1));
        for (const Message& m : h.ui.messages) {
            QCOMPARE(m.text, bad);
            QCOMPARE(m.icon, MsgIcon::Error);
            QCOMPARE(m.title, std::string("Tessarin"));
        }
        const std::size_t shown = h.ui.messages.size();
        QCOMPARE(Texts(h.window->LstAp), QStringList{QStringLiteral("Good One")});
        QVERIFY(!h.table.LoadComplete);
        h.window->OptInpType[0]->click();
        QCOMPARE(h.ui.messages.size(), shown + 1);
        // A later activation refills once and tells again.
        h.window->Form_Activate();
        QCOMPARE(h.ui.messages.size(), shown + 2);
        QCOMPARE(QApplication::overrideCursor(), nullptr);
    }

    void failedFillIsReportedOnce() {
        MainHarness h({{"STTSELECT", "1"}});
        const QByteArray broken = "header\r\n"
                                  "0,,35:00:0000,139:00:0000,10,1,0,0,0,0,,First,A\r\n"
                                  "0,,35:00:0000,139:00:0000,10,x,0,0,0,0,,Flag,B\r\n";
        QVERIFY(WriteFile(h.FilePath("towers.dat"), broken));
        QVERIFY(h.Start());
        QCOMPARE(h.ui.messages.size(), std::size_t(1));
        const Message first = h.ui.messages[0];
        QCOMPARE(first.icon, MsgIcon::Information);
        QCOMPARE(first.title, std::string("Tessarin"));
        QVERIFY(QString::fromStdString(first.text).contains(QStringLiteral("towers.dat")));
        // Slot 0 is still listed, as the loader read it before the fault.
        QCOMPARE(Texts(h.window->LstAp), QStringList{QStringLiteral("First A")});

        // Later activations and category clicks, the file unchanged: no repeat.
        h.window->Form_Activate();
        h.window->OptInpType[0]->click();
        QCOMPARE(h.ui.messages.size(), std::size_t(1));

        // The file changes but is still broken: said again.
        QByteArray other = broken;
        other.replace("Flag", "Flag2");
        QVERIFY(WriteFile(h.FilePath("towers.dat"), other));
        h.window->Form_Activate();
        QCOMPARE(h.ui.messages.size(), std::size_t(2));
        QCOMPARE(h.ui.messages[1].text, first.text);

        // Mended, then broken again: the new fault is news.
        WriteTowers(h.FilePath("towers.dat"), kSample);
        h.window->Form_Activate();
        QCOMPARE(h.ui.messages.size(), std::size_t(2));
        QVERIFY(h.table.LoadComplete);
        QVERIFY(WriteFile(h.FilePath("towers.dat"), broken));
        h.window->Form_Activate();
        QCOMPARE(h.ui.messages.size(), std::size_t(3));
    }

    void missingDataFileIsCreatedEmpty() {
        MainHarness h({{"STTSELECT", "1"}});
        QVERIFY(!QFile::exists(h.FilePath("towers.dat")));
        QVERIFY(h.Start());
        QVERIFY(QFile::exists(h.FilePath("towers.dat")));
        QCOMPARE(h.window->LstAp->count(), 0);
        QVERIFY(h.ui.messages.empty());
    }
};

QTEST_MAIN(TowerListTest)
#include "TowerListTest.moc"

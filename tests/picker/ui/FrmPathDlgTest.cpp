#include "picker/ui/FrmPathDlg.h"
#include "picker/ui/DirListBox.h"
#include "picker/ui/FileListBox.h"
#include "tests/picker/TempTree.h"
#include "tests/support/OrdinaryUser.h"
#include "tests/support/TempFolder.h"
#include "tests/support/qt/Screenshot.h"
#include "textfile/Cp932.h"
#include "textfile/Utf8.h"
#include "uikit/ScriptedUiHost.h"
#include "uikit/Twips.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

using namespace tessarin;
using tessarin::test::TempTree;

namespace {

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}
QString U(const char* s) {
    return QString::fromUtf8(s);
}

// The selection label's width in code page 932 bytes: 44 in folder mode,
// 58 in file mode.
constexpr int kFolderLabelUnits = 44;
constexpr int kFileLabelUnits = 58;

// What a label `limit` units wide shows of a text: the text itself when it
// fits. Otherwise one trailing "/" goes, the tail is ".../" and the last
// name, and the label is as many whole characters from the start as leave
// room for the tail, then the tail. The names these tests end a label with
// are short, so the tail always fits.
std::string Shortened(const std::string& text, int limit) {
    if (cp932::Width(text) <= limit)
        return text;
    std::string_view rest(text);
    if (rest.back() == '/')
        rest.remove_suffix(1);
    const std::string tail = ".../" + std::string(rest.substr(rest.rfind('/') + 1));
    const int room = limit - cp932::Width(tail);
    if (room <= 0)
        qFatal("no room left of %s", tail.c_str());
    std::size_t end = 0;
    int used = 0;
    while (end < rest.size()) {
        char32_t cp = 0;
        const std::size_t length = utf8::NextLenient(rest, end, cp);
        const int width = cp932::Width(rest.substr(end, length));
        if (used + width > room)
            break;
        used += width;
        end += length;
    }
    return std::string(rest.substr(0, end)) + tail;
}

// The selection label in folder mode (0) or file mode (1): the open folder
// with a "/" at its end, then the selected file (none when empty), shortened
// to the label's width. However deep the folder the tests run in, this is
// what the label has to show.
QString SelectionLabelFor(int mode, const std::string& folder, const std::string& file = "") {
    std::string shown = folder.ends_with('/') ? folder : folder + "/";
    shown += file;
    return Q(Shortened(shown, mode == 0 ? kFolderLabelUnits : kFileLabelUnits));
}

QStringList Texts(const QListWidget* list) {
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

} // namespace

class FrmPathDlgTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void startPath_data();
    void startPath();
    void noReadyStartDriveFallsBackToTheFirstReadyOne();
    void layoutPerMode_data();
    void layoutPerMode();
    void controlPlaces_data();
    void controlPlaces();
    void windowAndFonts_data();
    void windowAndFonts();
    void extensionFilter_data();
    void extensionFilter();
    void labelFollowsTheSelection();
    void longSelectionIsShortened();
    void okWithoutAFile_data();
    void okWithoutAFile();
    void acceptGestures_data();
    void acceptGestures();
    void folderModeReturnsTheOpenFolder_data();
    void folderModeReturnsTheOpenFolder();
    void modeTwoClosesWithoutAPath();
    void cancelGestures_data();
    void cancelGestures();
    void escapeAndEnterPressNoButton();
    void notReadyDriveGoesBack();
    void driveChangeKeepsTheListsInStep_data();
    void driveChangeKeepsTheListsInStep();
    void folderListOpensFoldersAndTheDriveFollows();
    void oddNamesComeBackByteForByte();
    void symlinkLoopsAreLeftOut();
    void tagLikeNamesShowAsTyped();
    void driveWhoseFolderVanishedReopensAtItsRoot();
    void unlistableFolderDoesNotOpen();
    void placesComeBeforeTheVolumesAndOpenHiddenFolders();
    void theKeyboardAlonePicksAFile();
    void theKeyboardAlonePicksTheOnlyFile();
    void screenshots();

private:
    FrmPathDlg& Open(int mode, const std::string& start, const std::string& extension = "dat",
                     std::vector<std::string> volumes = {});
    std::string T(const std::string& relative = "") const {
        return relative.empty() ? tree_->root() : *tree_ / relative;
    }
    template <typename W> W* Child(const char* name) const {
        W* w = dialog_->findChild<W*>(QString::fromLatin1(name));
        if (!w)
            qFatal("no child %s", name);
        return w;
    }
    void SelectFile(const QString& name) const;

    std::unique_ptr<TempTree> tree_;
    PickerRequest request_;
    ScriptedUiHost ui_;
    std::unique_ptr<FrmPathDlg> dialog_;
};

void FrmPathDlgTest::initTestCase() {
    tree_ = std::make_unique<TempTree>();
    for (const char* f :
         {"Tools/Towers/kanto.dat", "Tools/Towers/Tohoku.DAT", "Tools/Towers/notes.txt",
          "Tools/Towers/noext", "Tools/Towers/.hidden.dat", "towers.dat"}) {
        tree_->File(f);
    }
    tree_->Folder("Tools/Towers/folder.dat");
    tree_->Folder("Tools/Towers/Sub");
    tree_->Folder("Tools/Towers/.cache");
    tree_->Fifo("Tools/Towers/pipe.dat");
    tree_->File("Data/Scenery Tools/Tower Positions/Japan/Kanto/airports.dat");
}

void FrmPathDlgTest::init() {
    request_ = PickerRequest{};
    ui_.messages.clear();
    ui_.answers.clear();
}

void FrmPathDlgTest::cleanup() {
    dialog_.reset();
}

FrmPathDlg& FrmPathDlgTest::Open(int mode, const std::string& start, const std::string& extension,
                                 std::vector<std::string> volumes) {
    if (volumes.empty())
        volumes = {"/", T(), T("not-mounted")};
    request_.Mode = static_cast<std::int16_t>(mode);
    request_.Path = start;
    request_.Title = "ﾀﾜｰﾃﾞｰﾀのｲﾝﾎﾟｰﾄ";
    request_.Extension = extension;
    dialog_ = std::make_unique<FrmPathDlg>(request_, ui_, [volumes] { return volumes; });
    dialog_->show();
    return *dialog_;
}

void FrmPathDlgTest::SelectFile(const QString& name) const {
    auto* file1 = Child<FileListBox>("File1");
    const QList<QListWidgetItem*> found = file1->findItems(name, Qt::MatchExactly);
    QVERIFY2(found.size() == 1, qPrintable(name));
    file1->scrollToItem(found.front());
    QTest::mouseClick(file1->viewport(), Qt::LeftButton, {},
                      file1->visualItemRect(found.front()).center());
    QCOMPARE(Q(file1->fileName()), name);
}

void FrmPathDlgTest::startPath_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("start");  // below the tree
    QTest::addColumn<QString>("folder"); // open in Dir1 (and File1), below the tree
    QTest::addColumn<bool>("labelled");

    QTest::newRow("file mode, folder without slash") << 1 << "Tools/Towers"
                                                     << "Tools/Towers" << true;
    QTest::newRow("file mode, folder with slash") << 1 << "Tools/Towers/"
                                                  << "Tools/Towers" << true;
    QTest::newRow("file mode, a file") << 1 << "Tools/Towers/kanto.dat"
                                       << "Tools/Towers" << true;
    QTest::newRow("file mode, a hidden file") << 1 << "Tools/Towers/.hidden.dat"
                                              << "" << true;
    QTest::newRow("file mode, missing path") << 1 << "Tools/Gone/x.dat"
                                             << "" << true;
    QTest::newRow("file mode, file in the drive root") << 1 << "towers.dat"
                                                       << "" << true;
    QTest::newRow("folder mode, folder") << 0 << "Tools/Towers"
                                         << "Tools/Towers" << true;
    QTest::newRow("folder mode, a file") << 0 << "towers.dat"
                                         << "" << true;
    QTest::newRow("folder mode, missing path") << 0 << "Tools/Gone"
                                               << "" << true;
    QTest::newRow("mode 2, a file") << 2 << "Tools/Towers/kanto.dat"
                                    << "Tools/Towers" << false;
    QTest::newRow("file mode, relative to the current folder") << 1 << "relative:Tools/Towers"
                                                               << "Tools/Towers" << true;
}

void FrmPathDlgTest::startPath() {
    QFETCH(int, mode);
    QFETCH(QString, start);
    QFETCH(QString, folder);
    QFETCH(bool, labelled);
    const std::string expected = folder.isEmpty() ? T() : T(folder.toStdString());

    std::string startPath = T(start.toStdString());
    if (start.startsWith(QLatin1String("relative:"))) {
        startPath = std::filesystem::relative(T(start.mid(9).toStdString())).string();
        QVERIFY(!startPath.empty() && startPath.front() != '/');
    }
    Open(mode, startPath);

    QCOMPARE(Child<QComboBox>("Drive1")->currentData().toByteArray(),
             QByteArray::fromStdString(T()));
    QCOMPARE(Q(Child<DirListBox>("Dir1")->path()), Q(expected));
    auto* file1 = Child<FileListBox>("File1");
    if (mode != 0)
        QCOMPARE(Q(file1->path()), Q(expected));
    QCOMPARE(Q(file1->fileName()), QString());
    QCOMPARE(Child<QLabel>("LblSetFile")->text(),
             labelled ? SelectionLabelFor(mode, expected) : QString());
    QVERIFY(ui_.messages.empty());
}

void FrmPathDlgTest::noReadyStartDriveFallsBackToTheFirstReadyOne() {
    Open(1, T("not-mounted/a.dat"), "dat", {T("not-mounted"), T("Tools"), T()});
    QCOMPARE(Child<QComboBox>("Drive1")->currentData().toByteArray(),
             QByteArray::fromStdString(T("Tools")));
    QCOMPARE(Q(Child<DirListBox>("Dir1")->path()), Q(T("Tools")));
    QCOMPARE(Q(Child<FileListBox>("File1")->path()), Q(T("Tools")));
    QVERIFY(ui_.messages.empty());
}

void FrmPathDlgTest::layoutPerMode_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("frame");
    QTest::addColumn<bool>("fileListReachable");
    QTest::addColumn<int>("fileListLeft");
    QTest::addColumn<int>("buttonsLeft");
    QTest::addColumn<int>("labelWidth");
    QTest::addColumn<int>("frameWidth");

    QTest::newRow("folder") << 0 << 5400 << U("選択したﾊﾟｽ") << false << 5700 << 3840 << 4700
                            << 4900;
    QTest::newRow("file") << 1 << 7920 << U("選択したﾌｧｲﾙ") << true << 3420 << 6660 << 5955 << 6375;
    QTest::newRow("mode 2") << 2 << 7920 << U("Frame1") << true << 3420 << 6660 << 5955 << 6375;
}

void FrmPathDlgTest::layoutPerMode() {
    QFETCH(int, mode);
    QFETCH(int, width);
    QFETCH(QString, frame);
    QFETCH(bool, fileListReachable);
    QFETCH(int, fileListLeft);
    QFETCH(int, buttonsLeft);
    QFETCH(int, labelWidth);
    QFETCH(int, frameWidth);

    FrmPathDlg& dlg = Open(mode, T("Tools/Towers"));
    QCOMPARE(dlg.windowTitle(), U("ﾀﾜｰﾃﾞｰﾀのｲﾝﾎﾟｰﾄ"));
    QCOMPARE(dlg.width(), Px(width));
    QCOMPARE(dlg.height(), Px(4035));
    QCOMPARE(Child<QGroupBox>("FreSetFile")->title(), frame);
    QCOMPARE(Child<QGroupBox>("FreSetFile")->width(), Px(frameWidth));
    QCOMPARE(Child<QLabel>("LblSetFile")->width(), Px(labelWidth));
    auto* file1 = Child<FileListBox>("File1");
    QCOMPARE(file1->isEnabled(), fileListReachable);
    QCOMPARE(file1->x(), Px(fileListLeft));
    QCOMPARE(Child<QLabel>("LblFile")->x(), Px(mode == 0 ? 5700 : 3540));
    QCOMPARE(file1->geometry().intersects(dlg.rect()), fileListReachable);

    QCOMPARE(Child<QLabel>("LblDir")->text(), U("ﾃﾞｨﾚｸﾄﾘ"));
    QCOMPARE(Child<QLabel>("LblDrive")->text(), U("ﾄﾞﾗｲﾌﾞ"));
    QCOMPARE(Child<QLabel>("LblFile")->text(), U("ﾌｧｲﾙ"));
    for (const char* name : {"CmdOK", "CmdCancel"}) {
        auto* button = Child<QPushButton>(name);
        QCOMPARE(button->x(), Px(buttonsLeft));
        QVERIFY(!button->isDefault());
        QVERIFY(!button->autoDefault());
    }
    QCOMPARE(Child<QPushButton>("CmdOK")->text(), U("OK"));
    QCOMPARE(Child<QPushButton>("CmdCancel")->text(), U("ｷｬﾝｾﾙ"));
    for (QWidget* w : dlg.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        QVERIFY2(!w->accessibleName().isEmpty(), qPrintable(w->objectName()));
    }
    QVERIFY(!Child<QLabel>("LblSetFile")->accessibleName().isEmpty());
}

void FrmPathDlgTest::controlPlaces_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("place"); // an empty size: only the place is fixed

    for (int mode : {1, 0}) {
        const bool folder = mode == 0;
        const auto row = [mode](const char* name, const QRect& place) {
            QTest::newRow(qPrintable(QStringLiteral("mode %1, %2").arg(mode).arg(name)))
                << mode << QString::fromLatin1(name) << place;
        };
        row("FreSetFile", TwipsRect(120, 120, folder ? 4900 : 6375, 615));
        row("LblSetFile", TwipsRect(180, 240, folder ? 4700 : 5955, 255));
        row("LblDir", TwipsRect(240, 840, 0, 0));
        row("Dir1", TwipsRect(120, 1080, 3075, 2115));
        row("LblDrive", TwipsRect(180, 3345, 0, 0));
        row("Drive1", TwipsRect(120, 3570, 3075, 315));
        row("LblFile", TwipsRect(folder ? 5700 : 3540, 840, 0, 0));
        row("File1", TwipsRect(folder ? 5700 : 3420, 1080, 3075, 2820));
        row("CmdOK", TwipsRect(folder ? 3840 : 6660, 240, 1155, 375));
        row("CmdCancel", TwipsRect(folder ? 3840 : 6660, 720, 1155, 375));
    }
}

void FrmPathDlgTest::controlPlaces() {
    QFETCH(int, mode);
    QFETCH(QString, name);
    QFETCH(QRect, place);
    Open(mode, T("Tools/Towers"));
    const QWidget* w = Child<QWidget>(qPrintable(name));
    QCOMPARE(w->pos(), place.topLeft());
    if (!place.size().isEmpty())
        QCOMPARE(w->size(), place.size());
}

void FrmPathDlgTest::windowAndFonts_data() {
    QTest::addColumn<int>("mode");
    QTest::newRow("file") << 1;
    QTest::newRow("folder") << 0;
}

void FrmPathDlgTest::windowAndFonts() {
    QFETCH(int, mode);
    FrmPathDlg& dlg = Open(mode, T("Tools/Towers"));
    QCOMPARE(dlg.minimumSize(), dlg.maximumSize());
    const Qt::WindowFlags flags = dlg.windowFlags();
    QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QCOMPARE(dlg.font().families().value(0), U("ＭＳ Ｐゴシック"));
    QCOMPARE(dlg.font().pointSizeF(), 9.75);
    const QFont label = Child<QLabel>("LblSetFile")->font();
    QCOMPARE(label.families().value(0), U("ＭＳ ゴシック"));
    QCOMPARE(label.pointSizeF(), 9.75);
    // Centred on the screen, at the width of its mode.
    const QPoint offset = dlg.frameGeometry().center() - dlg.screen()->availableGeometry().center();
    QVERIFY2(offset.manhattanLength() <= 2,
             qPrintable(QStringLiteral("off by %1,%2").arg(offset.x()).arg(offset.y())));
}

void FrmPathDlgTest::extensionFilter_data() {
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QStringList>("files");
    QTest::newRow("dat") << "dat" << QStringList{"kanto.dat", "Tohoku.DAT"};
    QTest::newRow("DAT in capitals") << "DAT" << QStringList{"kanto.dat", "Tohoku.DAT"};
    QTest::newRow("txt") << "txt" << QStringList{"notes.txt"};
    QTest::newRow("empty lists every file")
        << "" << QStringList{"kanto.dat", "noext", "notes.txt", "Tohoku.DAT"};
    QTest::newRow("no match") << "csv" << QStringList{};
}

void FrmPathDlgTest::extensionFilter() {
    QFETCH(QString, extension);
    QFETCH(QStringList, files);
    Open(1, T("Tools/Towers"), extension.toStdString());
    QCOMPARE(Q(Child<FileListBox>("File1")->pattern()),
             extension.isEmpty() ? QStringLiteral("*.*") : QStringLiteral("*.") + extension);
    QCOMPARE(Texts(Child<FileListBox>("File1")), files);
}

void FrmPathDlgTest::labelFollowsTheSelection() {
    Open(1, T("Tools/Towers"));
    SelectFile(QStringLiteral("Tohoku.DAT"));
    QCOMPARE(Child<QLabel>("LblSetFile")->text(),
             SelectionLabelFor(1, T("Tools/Towers"), "Tohoku.DAT"));
    QTest::keyClick(Child<FileListBox>("File1"), Qt::Key_Up);
    QCOMPARE(Child<QLabel>("LblSetFile")->text(),
             SelectionLabelFor(1, T("Tools/Towers"), "kanto.dat"));
}

void FrmPathDlgTest::longSelectionIsShortened() {
    const std::string folder = T("Data/Scenery Tools/Tower Positions/Japan/Kanto");
    QVERIFY(cp932::Width(folder + "/airports.dat") > kFileLabelUnits);
    Open(1, folder + "/airports.dat");
    SelectFile(QStringLiteral("airports.dat"));
    const std::string shown = Child<QLabel>("LblSetFile")->text().toStdString();
    QCOMPARE(Q(shown), SelectionLabelFor(1, folder, "airports.dat"));
    QVERIFY(Q(shown).endsWith(QStringLiteral(".../airports.dat")));
    // The label is filled, but with whole characters only: a double-width one
    // at the cut of a temporary folder with such names leaves one unit free.
    const int width = cp932::Width(shown);
    QVERIFY2(width == kFileLabelUnits || width == kFileLabelUnits - 1,
             qPrintable(QString::number(width)));
}

void FrmPathDlgTest::okWithoutAFile_data() {
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("messageTitle");
    QTest::addColumn<bool>("selectVanishedFile");
    QTest::newRow("nothing selected") << U("ﾀﾜｰﾃﾞｰﾀのｲﾝﾎﾟｰﾄ") << U("ﾀﾜｰﾃﾞｰﾀのｲﾝﾎﾟｰﾄ") << false;
    QTest::newRow("untitled request") << QString() << U("Tessarin") << false;
    QTest::newRow("selected file deleted meanwhile")
        << U("ﾀﾜｰﾃﾞｰﾀのｲﾝﾎﾟｰﾄ") << U("ﾀﾜｰﾃﾞｰﾀのｲﾝﾎﾟｰﾄ") << true;
}

void FrmPathDlgTest::okWithoutAFile() {
    QFETCH(QString, title);
    QFETCH(QString, messageTitle);
    QFETCH(bool, selectVanishedFile);
    if (selectVanishedFile)
        tree_->File("Tools/Towers/vanishing.dat");

    FrmPathDlg& dlg = Open(1, T("Tools/Towers"));
    request_.Title = title.toStdString();
    if (selectVanishedFile) {
        SelectFile(QStringLiteral("vanishing.dat"));
        std::filesystem::remove(T("Tools/Towers/vanishing.dat"));
    }
    QTest::mouseClick(Child<QPushButton>("CmdOK"), Qt::LeftButton);

    QCOMPARE(ui_.messages.size(), std::size_t{1});
    QCOMPARE(U(ui_.messages[0].text.c_str()), U("ﾌｧｲﾙを指定してください。"));
    QCOMPARE(U(ui_.messages[0].title.c_str()), messageTitle);
    QVERIFY(ui_.messages[0].icon == MsgIcon::None);
    QVERIFY(ui_.messages[0].buttons == MsgButtons::Ok);
    QVERIFY(dlg.isVisible());
    QCOMPARE(int(request_.Mode), 1);
}

void FrmPathDlgTest::acceptGestures_data() {
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("gesture");
    QTest::addColumn<QString>("chosen");
    QTest::newRow("double-click") << "Tools/Towers"
                                  << "kanto.dat"
                                  << "double-click"
                                  << "Tools/Towers/kanto.dat";
    QTest::newRow("Enter") << "Tools/Towers"
                           << "Tohoku.DAT"
                           << "enter"
                           << "Tools/Towers/Tohoku.DAT";
    QTest::newRow("OK button") << "Tools/Towers/kanto.dat"
                               << "kanto.dat"
                               << "ok"
                               << "Tools/Towers/kanto.dat";
    QTest::newRow("file in the drive root") << "towers.dat"
                                            << "towers.dat"
                                            << "ok"
                                            << "towers.dat";
}

void FrmPathDlgTest::acceptGestures() {
    QFETCH(QString, start);
    QFETCH(QString, file);
    QFETCH(QString, gesture);
    QFETCH(QString, chosen);

    FrmPathDlg& dlg = Open(1, T(start.toStdString()));
    SelectFile(file);
    auto* file1 = Child<FileListBox>("File1");
    if (gesture == QLatin1String("double-click")) {
        const QRect rect = file1->visualItemRect(file1->findItems(file, Qt::MatchExactly).front());
        QTest::mouseDClick(file1->viewport(), Qt::LeftButton, {}, rect.center());
    } else if (gesture == QLatin1String("enter")) {
        QTest::keyClick(file1, Qt::Key_Return);
    } else {
        QTest::mouseClick(Child<QPushButton>("CmdOK"), Qt::LeftButton);
    }

    QVERIFY(ui_.messages.empty());
    QVERIFY(!dlg.isVisible());
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QCOMPARE(int(request_.Mode), 1);
    QCOMPARE(Q(request_.Path), Q(T(chosen.toStdString())));
}

void FrmPathDlgTest::folderModeReturnsTheOpenFolder_data() {
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("chosen");
    QTest::newRow("folder with slash") << Q(T("Tools/Towers/")) << Q(T("Tools/Towers"));
    QTest::newRow("the root") << "/"
                              << "/";
}

void FrmPathDlgTest::folderModeReturnsTheOpenFolder() {
    QFETCH(QString, start);
    QFETCH(QString, chosen);
    FrmPathDlg& dlg = Open(0, start.toStdString());
    QCOMPARE(Child<QLabel>("LblSetFile")->text(), SelectionLabelFor(0, chosen.toStdString()));
    QTest::mouseClick(Child<QPushButton>("CmdOK"), Qt::LeftButton);
    QVERIFY(!dlg.isVisible());
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QCOMPARE(int(request_.Mode), 0);
    QCOMPARE(Q(request_.Path), chosen);
}

void FrmPathDlgTest::modeTwoClosesWithoutAPath() {
    FrmPathDlg& dlg = Open(2, T("Tools/Towers/kanto.dat"));
    request_.Path = "untouched";
    SelectFile(QStringLiteral("kanto.dat"));
    QCOMPARE(Child<QLabel>("LblSetFile")->text(), QString());
    QTest::mouseClick(Child<QPushButton>("CmdOK"), Qt::LeftButton);
    QVERIFY(!dlg.isVisible());
    QCOMPARE(int(request_.Mode), 2);
    QCOMPARE(Q(request_.Path), QStringLiteral("untouched"));
}

void FrmPathDlgTest::cancelGestures_data() {
    QTest::addColumn<bool>("closeBox");
    QTest::newRow("Cancel button") << false;
    QTest::newRow("close box") << true;
}

void FrmPathDlgTest::cancelGestures() {
    QFETCH(bool, closeBox);
    FrmPathDlg& dlg = Open(1, T("Tools/Towers"));
    SelectFile(QStringLiteral("kanto.dat"));
    if (closeBox) {
        QVERIFY(dlg.close());
    } else {
        QTest::mouseClick(Child<QPushButton>("CmdCancel"), Qt::LeftButton);
    }
    QVERIFY(!dlg.isVisible());
    QCOMPARE(dlg.result(), int(QDialog::Rejected));
    QCOMPARE(int(request_.Mode), 99);
    QVERIFY(ui_.messages.empty());
}

void FrmPathDlgTest::escapeAndEnterPressNoButton() {
    FrmPathDlg& dlg = Open(1, T("Tools/Towers"));
    for (const char* name : {"File1", "Drive1", "CmdOK", "CmdCancel"}) {
        QWidget* w = Child<QWidget>(name);
        w->setFocus();
        QTest::keyClick(w, Qt::Key_Escape);
        QTest::keyClick(w, Qt::Key_Return);
        QVERIFY2(dlg.isVisible(), name);
    }
    QCOMPARE(int(request_.Mode), 1);
    QVERIFY(ui_.messages.empty());
    // The focused button still answers to Space.
    Child<QPushButton>("CmdCancel")->setFocus();
    QTest::keyClick(Child<QPushButton>("CmdCancel"), Qt::Key_Space);
    QCOMPARE(int(request_.Mode), 99);
}

void FrmPathDlgTest::notReadyDriveGoesBack() {
    Open(1, T("Tools/Towers"));
    auto* drive1 = Child<QComboBox>("Drive1");
    QCOMPARE(drive1->currentData().toByteArray(), QByteArray::fromStdString(T()));
    drive1->setFocus();
    QTest::keyClick(drive1, Qt::Key_Down); // the next drive is not mounted

    QCOMPARE(ui_.messages.size(), std::size_t{1});
    QCOMPARE(U(ui_.messages[0].text.c_str()), U("ﾃﾞﾊﾞｲｽの準備ができていません。"));
    QCOMPARE(U(ui_.messages[0].title.c_str()), U("ﾀﾜｰﾃﾞｰﾀのｲﾝﾎﾟｰﾄ"));
    QVERIFY(ui_.messages[0].icon == MsgIcon::None);
    QVERIFY(ui_.messages[0].buttons == MsgButtons::Ok);
    QCOMPARE(drive1->currentData().toByteArray(), QByteArray::fromStdString(T()));
    QCOMPARE(Q(Child<DirListBox>("Dir1")->path()), Q(T("Tools/Towers")));
    QCOMPARE(Q(Child<FileListBox>("File1")->path()), Q(T("Tools/Towers")));
}

void FrmPathDlgTest::driveChangeKeepsTheListsInStep_data() {
    QTest::addColumn<bool>("onRootDrive");
    // However deep the folder the tests run in, the label shows it shortened.
    QTest::newRow("current folder deep on the root drive") << true;
    QTest::newRow("current folder on the other drive") << false;
}

void FrmPathDlgTest::driveChangeKeepsTheListsInStep() {
    QFETCH(bool, onRootDrive);
    // A folder of our own as the process's current folder, put back afterwards.
    testsupport::TempFolder outside("picker-cwd");
    const std::string deep =
        outside.Path("a folder with a long name/and another long one below it/Kanto");
    std::filesystem::create_directories(deep);
    const std::string here = onRootDrive ? deep : T("Tools");
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(here);
    struct Back {
        std::filesystem::path to;
        ~Back() { std::filesystem::current_path(to); }
    } back{previous};

    Open(1, T("Tools/Towers"));
    auto* drive1 = Child<QComboBox>("Drive1");
    auto* dir1 = Child<DirListBox>("Dir1");
    auto* file1 = Child<FileListBox>("File1");
    auto* label = Child<QLabel>("LblSetFile");

    // "/" was never opened in this dialog: it reopens at the current folder,
    // where a new process stands on the drive that holds it, or at its root.
    drive1->setCurrentIndex(drive1->findData(QByteArray("/")));
    const std::string rootFolder = onRootDrive ? deep : "/";
    QCOMPARE(Q(dir1->path()), Q(rootFolder));
    QCOMPARE(Q(file1->path()), Q(rootFolder));
    QCOMPARE(label->text(), SelectionLabelFor(1, rootFolder));

    drive1->setCurrentIndex(drive1->findData(QByteArray::fromStdString(T())));
    QCOMPARE(Q(dir1->path()), Q(T("Tools/Towers")));
    QCOMPARE(Q(file1->path()), Q(T("Tools/Towers")));
    QCOMPARE(label->text(), SelectionLabelFor(1, T("Tools/Towers")));
    QVERIFY(ui_.messages.empty());
}

void FrmPathDlgTest::folderListOpensFoldersAndTheDriveFollows() {
    Open(1, T("Tools/Towers"));
    auto* dir1 = Child<DirListBox>("Dir1");
    auto* file1 = Child<FileListBox>("File1");
    auto* drive1 = Child<QComboBox>("Drive1");

    // Parents from "/" down, the open folder, then its visible subfolders.
    QStringList expected{QStringLiteral("/")};
    for (const QString& step : Q(T("Tools/Towers")).split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        expected << step;
    }
    const int openRow = int(expected.size()) - 1;
    expected << QStringLiteral("folder.dat") << QStringLiteral("Sub");
    QCOMPARE(Texts(dir1), expected);
    QCOMPARE(dir1->currentRow(), openRow);

    // Double-click opens a subfolder; the file list follows.
    dir1->scrollToItem(dir1->item(int(expected.size()) - 1));
    const QRect sub = dir1->visualItemRect(dir1->item(int(expected.size()) - 1));
    // A real double-click: the first click, then the second one.
    QTest::mouseClick(dir1->viewport(), Qt::LeftButton, {}, sub.center());
    QCOMPARE(Q(dir1->path()), Q(T("Tools/Towers")));
    QTest::mouseDClick(dir1->viewport(), Qt::LeftButton, {}, sub.center());
    QCOMPARE(Q(dir1->path()), Q(T("Tools/Towers/Sub")));
    QCOMPARE(Q(file1->path()), Q(T("Tools/Towers/Sub")));
    QCOMPARE(Child<QLabel>("LblSetFile")->text(), SelectionLabelFor(1, T("Tools/Towers/Sub")));

    // Enter on a parent opens it.
    dir1->setFocus();
    dir1->setCurrentRow(openRow - 1);
    QTest::keyClick(dir1, Qt::Key_Return);
    QCOMPARE(Q(dir1->path()), Q(T("Tools")));
    QCOMPARE(Texts(file1), QStringList{});

    // Leaving the drive's folder tree moves the drive list along, quietly.
    dir1->setCurrentRow(0);
    QTest::keyClick(dir1, Qt::Key_Enter);
    QCOMPARE(Q(dir1->path()), QStringLiteral("/"));
    QCOMPARE(drive1->currentData().toByteArray(), QByteArray("/"));
    QCOMPARE(Q(file1->path()), QStringLiteral("/"));
    QVERIFY(ui_.messages.empty());
}

void FrmPathDlgTest::oddNamesComeBackByteForByte() {
    // Names that are not UTF-8, with spaces and a leading dash.
    const std::string folder = "Odd/f\xfc r";
    const std::string name = "-caf\xe9 tower.dat";
    tree_->File(folder + "/" + name);
    FrmPathDlg& dlg = Open(1, T(folder));
    QCOMPARE(Child<DirListBox>("Dir1")->path(), T(folder));
    auto* file1 = Child<FileListBox>("File1");
    QCOMPARE(file1->count(), 1);
    file1->setCurrentRow(0);
    QCOMPARE(file1->fileName(), name);
    QTest::mouseClick(Child<QPushButton>("CmdOK"), Qt::LeftButton);
    QVERIFY(ui_.messages.empty());
    QVERIFY(!dlg.isVisible());
    QCOMPARE(request_.Path, T(folder + "/" + name));
}

void FrmPathDlgTest::tagLikeNamesShowAsTyped() {
    // A name that looks like markup is still a name. The entity comes before
    // the first "<", so the label looks like markup however a deep temporary
    // folder shortens it: whole up to the entity, or cut before any "<".
    const std::string folder = "&lt;Tags <i>";
    tree_->File(folder + "/<b>bold.dat");
    Open(1, T(folder));
    SelectFile(QStringLiteral("<b>bold.dat"));
    auto* label = Child<QLabel>("LblSetFile");
    QCOMPARE(label->text(), SelectionLabelFor(1, T(folder), "<b>bold.dat"));
    QVERIFY(Qt::mightBeRichText(label->text()));
    QCOMPARE(label->textFormat(), Qt::PlainText);
}

void FrmPathDlgTest::symlinkLoopsAreLeftOut() {
    tree_->Folder("Loops");
    tree_->File("Loops/real.dat");
    tree_->Link(T("Loops/self.dat"), "Loops/self.dat");
    tree_->Link(T("Loops/self"), "Loops/self");
    Open(1, T("Loops/self"));
    // The loop is no folder: the dialog opens at its drive.
    QCOMPARE(Child<QComboBox>("Drive1")->currentData().toByteArray(),
             QByteArray::fromStdString(T()));
    QVERIFY(ui_.messages.empty());
    auto* dir1 = Child<DirListBox>("Dir1");
    QVERIFY(dir1->setPath(T("Loops")));
    QVERIFY(!Texts(dir1).contains(QStringLiteral("self")));
    QCOMPARE(Texts(Child<FileListBox>("File1")), QStringList{QStringLiteral("real.dat")});
}

void FrmPathDlgTest::driveWhoseFolderVanishedReopensAtItsRoot() {
    tree_->Folder("Vanishing");
    Open(1, T("Vanishing"));
    auto* drive1 = Child<QComboBox>("Drive1");
    drive1->setCurrentIndex(drive1->findData(QByteArray("/")));
    std::filesystem::remove(T("Vanishing"));
    drive1->setCurrentIndex(drive1->findData(QByteArray::fromStdString(T())));
    QVERIFY(ui_.messages.empty());
    QCOMPARE(Child<DirListBox>("Dir1")->path(), T());
    QCOMPARE(Child<FileListBox>("File1")->path(), T());
    QCOMPARE(Child<QLabel>("LblSetFile")->text(), SelectionLabelFor(1, T()));
}

void FrmPathDlgTest::unlistableFolderDoesNotOpen() {
    namespace fs = std::filesystem;
    tree_->File("Locked/inside.dat");
    // Not listable by anyone, the owner too, whichever user runs the tests.
    fs::permissions(T("Locked"), fs::perms(0111));
    fs::permissions(T(), fs::perms(0755));
    Open(1, T());
    auto* dir1 = Child<DirListBox>("Dir1");
    const QList<QListWidgetItem*> locked =
        dir1->findItems(QStringLiteral("Locked"), Qt::MatchExactly);
    QCOMPARE(locked.size(), 1);
    dir1->setCurrentItem(locked.front());
    testsupport::AsOrdinaryUser([&] {
        dir1->setFocus();
        QTest::keyClick(dir1, Qt::Key_Return);
    });
    fs::permissions(T(), fs::perms(0700));
    QCOMPARE(dir1->path(), T());
    QCOMPARE(Child<FileListBox>("File1")->path(), T());
    QCOMPARE(Child<QLabel>("LblSetFile")->text(), SelectionLabelFor(1, T()));
    QVERIFY(ui_.messages.empty());
}

void FrmPathDlgTest::placesComeBeforeTheVolumesAndOpenHiddenFolders() {
    tree_->Folder("Home/.fgfs/TerraSync/Airports/K/S/F");
    tree_->File("Home/.fgfs/TerraSync/Airports/K/S/F/KSFO.twr.xml");
    tree_->Folder("Home/.fgfs/TerraSync/.cache");
    tree_->Folder("Home/Documents");
    const std::string terraSync = T("Home/.fgfs/TerraSync");
    request_.Places = {T("Home"), terraSync + "/", T("No such place")};
    Open(1, T("Tools/Towers"), "twr.xml");
    auto* drive1 = Child<QComboBox>("Drive1");
    auto* dir1 = Child<DirListBox>("Dir1");
    auto* file1 = Child<FileListBox>("File1");

    // The places that exist, then the volumes; a place is named without a
    // trailing "/", like a volume.
    QStringList drives;
    for (int i = 0; i < drive1->count(); ++i)
        drives << drive1->itemText(i);
    QCOMPARE(drives,
             (QStringList{Q(T("Home")), Q(terraSync), Q("/"), Q(T()), Q(T("not-mounted"))}));

    // Choosing the place opens it, though it lies in a hidden folder; the
    // hidden folder below it stays out of the folder list.
    drive1->setCurrentIndex(1);
    QCOMPARE(Q(dir1->path()), Q(terraSync));
    QCOMPARE(Q(file1->path()), Q(terraSync));
    QVERIFY(Texts(dir1).contains(U("Airports")));
    QVERIFY(!Texts(dir1).contains(U(".cache")));
    QVERIFY(ui_.messages.empty());

    // Down to an airport's folder: the drive list still shows the place.
    QVERIFY(dir1->setPath(terraSync + "/Airports/K/S/F"));
    QCOMPARE(drive1->currentText(), Q(terraSync));
    QCOMPARE(Texts(file1), QStringList{U("KSFO.twr.xml")});

    // The home folder lists its visible folders only; choosing a place again
    // opens the place itself, not the folder last open below it.
    drive1->setCurrentIndex(0);
    QCOMPARE(Q(dir1->path()), Q(T("Home")));
    QVERIFY(Texts(dir1).contains(U("Documents")));
    QVERIFY(!Texts(dir1).contains(U(".fgfs")));
    drive1->setCurrentIndex(1);
    QCOMPARE(Q(dir1->path()), Q(terraSync));
}

// The file list opens with the focus, its frame on the first file and
// nothing selected; an arrow key selects the file it moves to, and Enter
// takes it. Other keys select nothing.
void FrmPathDlgTest::theKeyboardAlonePicksAFile() {
    Open(1, T("Tools/Towers"));
    auto* file1 = Child<FileListBox>("File1");
    QApplication::setActiveWindow(dialog_.get());
    QVERIFY(QTest::qWaitForWindowActive(dialog_.get()));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(file1));
    QVERIFY(file1->fileName().empty());
    QTest::keyClick(file1, Qt::Key_Escape);
    QVERIFY(file1->fileName().empty());
    QTest::keyClick(file1, Qt::Key_Down);
    QCOMPARE(Q(file1->fileName()), U("Tohoku.DAT"));
    QTest::keyClick(file1, Qt::Key_Up);
    QCOMPARE(Q(file1->fileName()), U("kanto.dat"));
    QTest::keyClick(file1, Qt::Key_End);
    QCOMPARE(Q(file1->fileName()), U("Tohoku.DAT"));
    QTest::keyClick(file1, Qt::Key_Return);
    QCOMPARE(dialog_->result(), int(QDialog::Accepted));
    QCOMPARE(Q(request_.Path), Q(T("Tools/Towers/Tohoku.DAT")));
}

// A folder of one file: Down cannot move, and still selects it.
void FrmPathDlgTest::theKeyboardAlonePicksTheOnlyFile() {
    const std::string folder = T("Data/Scenery Tools/Tower Positions/Japan/Kanto");
    Open(1, folder);
    auto* file1 = Child<FileListBox>("File1");
    QApplication::setActiveWindow(dialog_.get());
    QVERIFY(QTest::qWaitForWindowActive(dialog_.get()));
    QCOMPARE(Texts(file1), QStringList{U("airports.dat")});
    QTest::keyClick(file1, Qt::Key_Down);
    QCOMPARE(Q(file1->fileName()), U("airports.dat"));
    QTest::keyClick(file1, Qt::Key_Return);
    QCOMPARE(dialog_->result(), int(QDialog::Accepted));
    QCOMPARE(Q(request_.Path), Q(folder + "/airports.dat"));
}

void FrmPathDlgTest::screenshots() {
    Open(1, T("Data/Scenery Tools/Tower Positions/Japan/Kanto/airports.dat"));
    SelectFile(QStringLiteral("airports.dat"));
    QVERIFY(testsupport::SaveScreenshot(*dialog_, QStringLiteral("picker-file-mode")));
    dialog_.reset();
    Open(0, T("Tools/Towers"));
    QVERIFY(testsupport::SaveScreenshot(*dialog_, QStringLiteral("picker-folder-mode")));
}

QTEST_MAIN(FrmPathDlgTest)
#include "FrmPathDlgTest.moc"

#include "picker/ui/FrmPathDlg.h"

#include "i18n/QtText.h"
#include "picker/FolderListing.h"
#include "picker/PathDisplay.h"
#include "picker/Volumes.h"
#include "picker/mdlPathDlg.h"
#include "picker/ui/DirListBox.h"
#include "picker/ui/FileListBox.h"
#include "picker/ui/PickerTexts.h"
#include "uikit/DialogKeys.h"
#include "uikit/Twips.h"
#include "uikit/UiHost.h"

#include <QAbstractItemView>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>

#include <algorithm>
#include <filesystem>

namespace tessarin {
namespace {

namespace texts = picker_texts;

constexpr std::int16_t kPickerFileNoLabel = 2;
constexpr int kDialogWidth = 7920;
constexpr int kDialogHeight = 4035;
constexpr int kFolderModeWidth = 5400;
constexpr std::int16_t kFileLabelLimit = 58;
constexpr std::int16_t kFolderLabelLimit = 44;

QString Utf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<int>(text.size()));
}

std::vector<std::string> NormalRoots(const std::vector<std::string>& roots) {
    std::vector<std::string> normal;
    for (const std::string& root : roots) {
        std::string n = NormalFolder(root);
        if (!n.empty() && std::find(normal.begin(), normal.end(), n) == normal.end()) {
            normal.push_back(std::move(n));
        }
    }
    return normal;
}

QLabel* Caption(QWidget* parent, const char* objectName, const UiText& text, int left, int top) {
    auto* label = new QLabel(Q(text), parent);
    label->setObjectName(QString::fromLatin1(objectName));
    label->setAccessibleName(label->text());
    label->adjustSize();
    label->move(Px(left), Px(top));
    return label;
}

std::string WithSlash(std::string folder) {
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    return folder;
}

} // namespace

FrmPathDlg::FrmPathDlg(PickerRequest& request, UiHost& ui, QWidget* parent)
    : FrmPathDlg(request, ui, &SystemVolumeRoots, parent) {}

FrmPathDlg::FrmPathDlg(PickerRequest& request, UiHost& ui, VolumeSource volumes, QWidget* parent)
    : QDialog(parent), request_(request), ui_(ui), volumes_(NormalRoots(volumes())) {
    for (const std::string& place : NormalRoots(request_.Places)) {
        if (CanListFolder(place))
            places_.push_back(place);
    }
    driveRoots_ = places_;
    for (const std::string& root : volumes_) {
        if (!IsPlace(root))
            driveRoots_.push_back(root);
    }
    BuildControls();
    StartAtProcessFolder();

    connect(Drive1, &QComboBox::currentIndexChanged, this, [this] { Drive1_Change(); });
    connect(Dir1, &DirListBox::pathChanged, this, [this] { Dir1_Change(); });
    connect(File1, &FileListBox::fileClicked, this, [this] { File1_Click(); });
    connect(File1, &FileListBox::fileDoubleClicked, this, [this] { File1_DblClick(); });
    connect(CmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(CmdCancel, &QPushButton::clicked, this, [this] { CmdCancel_Click(); });

    Form_Load();
}

void FrmPathDlg::BuildControls() {
    setObjectName(QStringLiteral("FrmPathDlg"));
    MakeFixedDialog(this, kDialogWidth, kDialogHeight);

    FreSetFile = new QGroupBox(QString::fromUtf8(texts::kFrameDesign), this);
    FreSetFile->setObjectName(QStringLiteral("FreSetFile"));
    FreSetFile->setGeometry(TwipsRect(120, 120, 6375, 615));

    LblSetFile = new QLabel(FreSetFile);
    LblSetFile->setObjectName(QStringLiteral("LblSetFile"));
    LblSetFile->setAccessibleName(Q(texts::kSelection));
    LblSetFile->setFont(FixedGothic());
    // Folder and file names are shown as they are, even when they look like markup.
    LblSetFile->setTextFormat(Qt::PlainText);
    LblSetFile->setGeometry(TwipsRect(180, 240, 5955, 255));

    LblDir = Caption(this, "LblDir", texts::kDir, 240, 840);
    Dir1 = new DirListBox(this);
    Dir1->setObjectName(QStringLiteral("Dir1"));
    Dir1->setAccessibleName(Q(texts::kDir));
    Dir1->setGeometry(TwipsRect(120, 1080, 3075, 2115));

    LblDrive = Caption(this, "LblDrive", texts::kDrive, 180, 3345);
    Drive1 = new QComboBox(this);
    Drive1->setObjectName(QStringLiteral("Drive1"));
    Drive1->setAccessibleName(Q(texts::kDrive));
    Drive1->setGeometry(TwipsRect(120, 3570, 3075, 315));
    for (const std::string& root : driveRoots_) {
        Drive1->addItem(Utf8(root), QByteArray::fromStdString(root));
    }
    // The places are long paths: the open list shows them whole.
    Drive1->view()->setMinimumWidth(Drive1->view()->sizeHintForColumn(0) +
                                    Drive1->view()->verticalScrollBar()->sizeHint().width());

    LblFile = Caption(this, "LblFile", texts::kFile, 3540, 840);
    File1 = new FileListBox(this);
    File1->setObjectName(QStringLiteral("File1"));
    File1->setAccessibleName(Q(texts::kFile));
    File1->setGeometry(TwipsRect(3420, 1080, 3075, 2820));

    // Neither button is the dialog's default or cancel button.
    CmdOK = new QPushButton(Q(texts::kOk), this);
    CmdOK->setObjectName(QStringLiteral("CmdOK"));
    CmdOK->setGeometry(TwipsRect(6660, 240, 1155, 375));
    CmdCancel = new QPushButton(Q(texts::kCancel), this);
    CmdCancel->setObjectName(QStringLiteral("CmdCancel"));
    CmdCancel->setGeometry(TwipsRect(6660, 720, 1155, 375));
    for (QPushButton* button : {CmdOK, CmdCancel}) {
        button->setAutoDefault(false);
        button->setDefault(false);
        button->setAccessibleName(button->text());
    }

    setTabOrder(Dir1, Drive1);
    setTabOrder(Drive1, File1);
    setTabOrder(File1, CmdOK);
    setTabOrder(CmdOK, CmdCancel);
}

// Before the start path is applied the lists stand where a new process's
// would: at the current folder and the drive that holds it.
void FrmPathDlg::StartAtProcessFolder() {
    std::error_code ec;
    const std::string here = std::filesystem::current_path(ec).string();
    if (ec)
        return;
    const std::string drive = DriveOf(here);
    const QSignalBlocker quietDrive(Drive1);
    Drive1->setCurrentIndex(Drive1->findData(QByteArray::fromStdString(drive)));
    const QSignalBlocker quietDir(Dir1);
    const QSignalBlocker quietFile(File1);
    if (Dir1->setPath(here))
        driveFolders_[drive] = Dir1->path();
    File1->setPath(here);
}

void FrmPathDlg::Form_Load() {
    setWindowTitle(Utf8(request_.Title));
    setAccessibleName(windowTitle());
    if (request_.Mode == kPickerFolder) {
        setFixedWidth(Px(kFolderModeWidth));
        CmdOK->move(Px(3840), CmdOK->y());
        CmdCancel->move(Px(3840), CmdCancel->y());
        File1->move(Px(5700), File1->y());
        LblFile->move(Px(5700), LblFile->y());
        File1->setEnabled(false);
        File1->setFocusPolicy(Qt::NoFocus);
        LblSetFile->resize(Px(4700), LblSetFile->height());
        FreSetFile->resize(Px(4900), FreSetFile->height());
        FreSetFile->setTitle(Q(texts::kFramePath));
    } else if (request_.Mode == kPickerFile) {
        FreSetFile->setTitle(Q(texts::kFrameFile));
    }
    FreSetFile->setAccessibleName(FreSetFile->title());
    CentreOnScreen(this);
}

void FrmPathDlg::Form_Activate() {
    File1->setPattern(FilePatternFor(request_.Extension, request_.AlsoList));
    LastGoodDrive = SelectedDrive();

    std::string& path = request_.Path;
    if (!path.empty() && path.front() != '/') {
        // A relative start path is taken from the current folder.
        std::error_code ec;
        const auto absolute = std::filesystem::absolute(path, ec);
        if (!ec)
            path = absolute.string();
    }

    if (request_.Mode == kPickerFolder) {
        if (CheckPath(path, PathKind::Folder, volumes_)) {
            SelectDrive(DriveOf(path));
            Dir1->setPath(FolderOfPath(path));
        } else if (CheckPath(path, PathKind::DriveRoot, volumes_)) {
            SelectDrive(path);
        } else {
            SelectDrive(FirstReadyDrive(volumes_));
        }
    } else if (request_.Mode == kPickerFile || request_.Mode == kPickerFileNoLabel) {
        if (CheckPath(path, PathKind::ExistingFile, volumes_)) {
            SelectDrive(DriveOf(path));
            Dir1->setPath(FolderOfPath(path));
            File1->setPath(FolderOfPath(path));
        } else if (CheckPath(path, PathKind::Folder, volumes_)) {
            SelectDrive(DriveOf(path));
            Dir1->setPath(FolderOfPath(path));
        } else if (CheckPath(path, PathKind::DriveRoot, volumes_)) {
            SelectDrive(path);
        } else {
            SelectDrive(FirstReadyDrive(volumes_));
        }
    }
    UpdateSelectionLabel();

    if (request_.Mode == kPickerFolder) {
        Dir1->setFocus(Qt::OtherFocusReason);
    } else {
        File1->setFocus(Qt::OtherFocusReason);
    }
}

void FrmPathDlg::Drive1_Change() {
    const std::string drive = SelectedDrive();
    // A place opens itself; a volume reopens the folder last open on it.
    const auto remembered = IsPlace(drive) ? driveFolders_.end() : driveFolders_.find(drive);
    const bool opened = (remembered != driveFolders_.end() && Dir1->setPath(remembered->second)) ||
                        Dir1->setPath(drive);
    if (!opened) {
        ShowNoIconMessage(texts::kDeviceNotReady, MessageTitle());
        SelectDrive(LastGoodDrive);
        return;
    }
    UpdateSelectionLabel();
    LastGoodDrive = drive;
}

void FrmPathDlg::Dir1_Change() {
    // The folder list may climb out of the selected drive (from /home up to
    // "/"); the drive list then follows without reopening anything.
    const std::string drive = DriveOf(Dir1->path());
    driveFolders_[drive] = Dir1->path();
    if (drive != SelectedDrive()) {
        const QSignalBlocker quiet(Drive1);
        SelectDrive(drive);
        LastGoodDrive = drive;
    }
    if (request_.Mode == kPickerFile || request_.Mode == kPickerFileNoLabel) {
        File1->setPath(Dir1->path());
    }
    UpdateSelectionLabel();
}

void FrmPathDlg::File1_Click() {
    UpdateSelectionLabel();
}

void FrmPathDlg::File1_DblClick() {
    cmdOK_Click();
}

void FrmPathDlg::cmdOK_Click() {
    try {
        if (request_.Mode == kPickerFolder) {
            request_.Path = Dir1->path();
            accept();
        } else if (request_.Mode == kPickerFile) {
            const std::string joined = JoinFolderAndName(File1->path(), File1->fileName());
            std::string checked = joined;
            if (!CheckPath(checked, PathKind::ExistingFile, volumes_)) {
                ShowNoIconMessage(texts::kNoFileChosen, MessageTitle());
                return;
            }
            request_.Path = joined;
            accept();
        } else {
            accept();
        }
    } catch (...) {
        ShowNoIconMessage(texts::kOkFailed, texts::kAppTitle);
    }
}

void FrmPathDlg::CmdCancel_Click() {
    request_.Mode = kPickerCancelled;
    reject();
}

void FrmPathDlg::UpdateSelectionLabel() {
    std::string shown;
    if (request_.Mode == kPickerFolder) {
        shown = ShortenPathForDisplay(WithSlash(Dir1->path()), kFolderLabelLimit);
    } else if (request_.Mode == kPickerFile) {
        shown =
            ShortenPathForDisplay(WithSlash(File1->path()) + File1->fileName(), kFileLabelLimit);
    } else {
        return;
    }
    LblSetFile->setText(Utf8(shown));
}

void FrmPathDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (activated_)
        return;
    activated_ = true;
    Form_Activate();
}

// The close box cancels, as the Cancel button does.
void FrmPathDlg::closeEvent(QCloseEvent* event) {
    request_.Mode = kPickerCancelled;
    QDialog::closeEvent(event);
}

// Escape is not a cancel key here, and Enter presses no button.
void FrmPathDlg::keyPressEvent(QKeyEvent* event) {
    if (IsDialogEnterOrEscape(event)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

std::string FrmPathDlg::SelectedDrive() const {
    return Drive1->currentData().toByteArray().toStdString();
}

std::string FrmPathDlg::DriveOf(const std::string& path) const {
    return VolumeRootOf(path, driveRoots_);
}

bool FrmPathDlg::IsPlace(const std::string& root) const {
    return std::find(places_.begin(), places_.end(), root) != places_.end();
}

void FrmPathDlg::SelectDrive(const std::string& root) {
    const int index = Drive1->findData(QByteArray::fromStdString(root));
    if (index >= 0)
        Drive1->setCurrentIndex(index);
}

void FrmPathDlg::ShowNoIconMessage(const std::string& text, const std::string& title) {
    ui_.ShowMessage(this, Message{text, title, MsgIcon::None, MsgButtons::Ok});
}

// An untitled request still gets a titled message box.
std::string FrmPathDlg::MessageTitle() const {
    return request_.Title.empty() ? std::string(texts::kAppTitle) : request_.Title;
}

} // namespace tessarin

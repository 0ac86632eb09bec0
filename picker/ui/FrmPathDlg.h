#pragma once

#include "picker/PickerRequest.h"

#include <QDialog>

#include <functional>
#include <map>
#include <string>
#include <vector>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace tessarin {

class DirListBox;
class FileListBox;
class UiHost;

// Picks a folder (Mode 0) or an existing file (Mode 1) by drive, folder and
// file name. Reads its set-up from the request and writes the outcome back:
// Mode 99 when cancelled, otherwise the chosen path in Path. Closes itself.
class FrmPathDlg : public QDialog {
    Q_OBJECT
public:
    // The drive list: volume roots, "/" first.
    using VolumeSource = std::function<std::vector<std::string>()>;

    FrmPathDlg(PickerRequest& request, UiHost& ui, QWidget* parent = nullptr);
    FrmPathDlg(PickerRequest& request, UiHost& ui, VolumeSource volumes, QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Form_Load();
    void Form_Activate();
    void Drive1_Change();
    void Dir1_Change();
    void File1_Click();
    void File1_DblClick();
    void cmdOK_Click();
    void CmdCancel_Click();
    void UpdateSelectionLabel();

    void BuildControls();
    void StartAtProcessFolder();
    std::string SelectedDrive() const;
    // The drive list entry that holds the path: the nearest place or volume.
    std::string DriveOf(const std::string& path) const;
    bool IsPlace(const std::string& root) const;
    void SelectDrive(const std::string& root);
    void ShowNoIconMessage(const std::string& text, const std::string& title);
    std::string MessageTitle() const;

    PickerRequest& request_;
    UiHost& ui_;
    std::vector<std::string> volumes_;
    // The request's places that can be listed, then the volumes: what the
    // drive list holds, and the roots its selection follows.
    std::vector<std::string> places_;
    std::vector<std::string> driveRoots_;
    std::string LastGoodDrive;
    // The folder last open on each drive, reopened when the drive is chosen
    // again.
    std::map<std::string, std::string> driveFolders_;
    bool activated_ = false;

    QGroupBox* FreSetFile = nullptr;
    QLabel* LblSetFile = nullptr;
    QLabel* LblDir = nullptr;
    DirListBox* Dir1 = nullptr;
    QLabel* LblDrive = nullptr;
    QComboBox* Drive1 = nullptr;
    QLabel* LblFile = nullptr;
    FileListBox* File1 = nullptr;
    QPushButton* CmdOK = nullptr;
    QPushButton* CmdCancel = nullptr;
};

} // namespace tessarin

#pragma once

#include "app/LoadNotice.h"
#include "app/WindowGoneWatch.h"
#include "camera/ClockRandom.h"
#include "camera/OrvaneSession.h"
#include "settings/AppSettings.h"

#include <QIcon>
#include <QMainWindow>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class QAction;
class QDialog;
class QFrame;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTimer;

namespace tessarin {

class FSLink;
class FirstAnswerWait;
class RandomSource;
class SimWindow;
class TowerListView;
class UiHost;
enum class FlightGearFileKind;
struct PendingAddPosition;
struct PickerRequest;
struct SettingsFault;
struct SimLinkConfig;
struct TowerTable;

// The main window: toolbar, category buttons, tower list and menus; owner of
// every dialog. Handlers carry the names of the controls and events they
// serve; they are public so that tests can drive them as the user would.
// `random` feeds the camera's variations; null: the window's own source,
// seeded from the clock.
class frmMain : public QMainWindow {
    Q_OBJECT
public:
    frmMain(AppSettings& settings, TowerTable& table, PendingAddPosition& pending,
            PickerRequest& picker, FSLink& link, SimWindow& sim, UiHost& ui,
            QWidget* parent = nullptr, std::string settingsPath = kSettingsFileName,
            RandomSource* random = nullptr);
    ~frmMain() override;

    // Start-up. False when the settings file could not be read: the user has
    // been told, and the caller ends the program without saving anything.
    bool Form_Load();
    // At the first show and after each of the program's dialogs closes.
    void Form_Activate();
    void Form_Unload();
    // Stores the window position, writes the settings and closes the window
    // (once; a call while it is already closing only writes).
    void SaveAndExit();
    void BringSimulatorToFront();
    // Why the work folder could not be set up, told with the settings file's
    // message; empty when it was.
    void SetWorkFolderProblem(std::string why) { workFolderProblem_ = std::move(why); }
    // Hands the link the settings the options dialog stored.
    void SetLinkReconfigure(std::function<void(const SimLinkConfig&)> apply) {
        reconfigureLink_ = std::move(apply);
    }

    void cmdWinMode_Click();
    void cmdPlaneFs_Click();
    void Command1_Click();
    void mnuConfig_Click();
    void mnuImport_Click();
    void mnuManager_Click();
    void CmdAddData_Click();
    void mnuVersion_Click();
    void mnuExit_Click();
    void OptInpType_Click(int index);

    // The tower list: reloads the data file into the table and lists the
    // selected category.
    void FillTowerList(const std::string& path);
    void LstAp_GotFocus();
    void LstAp_KeyDown(int keyCode);
    void LstAp_DblClick();
    void PlaceTowerAtSelection();

    // Orvane mode: the toggle, the camera step and the aircraft sampler.
    void CmdOrvane_Click();
    void TimOrvane_Timer();
    void TimGetPPos_Timer();

    std::int16_t OrvaneActive() const { return orvane_.OrvaneActive() ? 1 : 0; }
    const OrvaneState& Orvane() const { return orvane_.State(); }
    // What the last camera step decided (the first step too).
    const OrvaneStepResult& LastOrvaneStep() const { return lastStep_; }
    bool FirstActivationDone() const { return firstActivationDone_; }
    // A command waits for the simulator's first answer.
    bool WaitingForSimulator() const;
    bool SkipActivateReload() const { return skipActivateReload_; }

    // The form's outer size in twips, as the sizes are designed.
    int FormWidthTwips() const { return formWidth_; }
    int FormHeightTwips() const { return formHeight_; }

    // The pictures cmdWinMode shows in the compact and in the expanded window.
    const QIcon& PicWinOpen() const { return picWinOpen_; }
    const QIcon& PicWinClose() const { return picWinClose_; }
    const QIcon& OrvaneOnIcon() const { return orvaneOnImage_; }
    const QIcon& OrvaneOffIcon() const { return orvaneOffImage_; }

    // Controls.
    QPushButton* cmdWinMode = nullptr;
    QPushButton* cmdPlaneFs = nullptr;
    QPushButton* CmdAddData = nullptr;
    QPushButton* CmdOrvane = nullptr;
    QPushButton* Command1 = nullptr;
    std::array<QRadioButton*, 4> OptInpType{};
    TowerListView* LstAp = nullptr;
    QListWidget* LstDebug = nullptr;
    QTimer* TimOrvane = nullptr;
    QTimer* TimGetPPos = nullptr;
    // Watches the simulator's snapshots for the zoom and the frame time;
    // ends a camera move's wait for the terrain.
    QTimer* TimWatchSim = nullptr;
    QTimer* TimProbeWait = nullptr;
    QWidget* PicDual = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QFrame* Line1 = nullptr;
    QFrame* Line2 = nullptr;
    QFrame* Line3 = nullptr;
    QAction* mnuImport = nullptr;
    QAction* mnuExit = nullptr;
    QAction* mnuManager = nullptr;
    QAction* mnuConfig = nullptr;
    QAction* mnuVersion = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void BuildMenus();
    void ConnectControls();
    // Sizes the window to an outer form size in twips.
    void ApplyFormSize(int widthTwips, int heightTwips);
    void UpdateTabStops();
    // Shows one of the program's dialogs; its closing reactivates this window.
    int RunDialog(QDialog& dialog);
    void ShowInfo(const std::string& text);
    // A message that begins "FSが起動していません。", with where the link looks.
    void ShowSimAbsent(const std::string& text);
    void ImportFlightGear(FlightGearFileKind kind, const std::string& path);
    void ShowIniBroken(const SettingsFault& fault);
    // Sets the camera timer's interval from a step and lists its debug line.
    void ApplyOrvaneStep(const OrvaneStepResult& step);
    void SetTimOrvaneInterval(std::int32_t ms);
    // A camera move sent after its step, once the terrain's height was in.
    void OrvaneCameraPlaced(const OrvaneStepResult& step);
    void ConnectOrvaneWatch();
    // True when the command was held back until the simulator's first
    // answer (the link is connected, nothing has come yet); it runs again then.
    bool DeferUntilSimulatorAnswers(std::function<void()> command);

    AppSettings& settings_;
    TowerTable& table_;
    PendingAddPosition& pending_;
    PickerRequest& picker_;
    FSLink& link_;
    SimWindow& sim_;
    UiHost& ui_;
    std::string settingsPath_;
    std::string workFolderProblem_;
    // Where the link looks for the simulator, as the settings file gives it.
    std::string simHost_;
    int simPort_ = 0;
    std::function<void(const SimLinkConfig&)> reconfigureLink_;

    ClockRandom ownRandom_;
    OrvaneSession orvane_;
    OrvaneStepResult lastStep_;
    bool firstActivationDone_ = false;
    bool skipActivateReload_ = false;
    std::string lastPicked_;    // the file last chosen in the import picker
    bool loaded_ = false;       // Form_Load read the settings
    bool closeStarted_ = false; // SaveAndExit or the close box began the close
    bool unloadDone_ = false;   // Form_Unload ran

    // The main window's X window destroyed from outside ends the program.
    void MainWindowGone();
    WindowGoneWatch windowGone_;

    LoadFailureNotice loadNotice_;
    FirstAnswerWait* firstAnswer_ = nullptr;

    // The controls that take Tab stops when shown, with their focus policy.
    std::vector<std::pair<QWidget*, Qt::FocusPolicy>> tabStops_;

    int formWidth_ = 0;
    int formHeight_ = 0;

    QIcon picWinOpen_;
    QIcon picWinClose_;
    QIcon orvaneOnImage_;
    QIcon orvaneOffImage_;
};

} // namespace tessarin

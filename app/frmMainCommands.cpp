// The main window's toolbar and menu commands.
#include "about/frmAbout.h"
#include "app/FirstAnswerWait.h"
#include "app/MainTexts.h"
#include "app/TowerListView.h"
#include "app/frmMain.h"
#include "geo/CoordText.h"
#include "manager/ui/frmManager.h"
#include "settings/ui/frmConfig.h"
#include "sim/Readers.h"
#include "sim/SimLinkConfig.h"
#include "sim/SimWindow.h"
#include "towers/TowerRecord.h"
#include "uikit/UiHost.h"

#include <QAction>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace tessarin {

void frmMain::ConnectControls() {
    connect(cmdWinMode, &QPushButton::clicked, this, [this] { cmdWinMode_Click(); });
    connect(cmdPlaneFs, &QPushButton::clicked, this, [this] { cmdPlaneFs_Click(); });
    for (int i = 0; i < 4; ++i) {
        connect(OptInpType[static_cast<std::size_t>(i)], &QRadioButton::clicked, this,
                [this, i] { OptInpType_Click(i); });
    }
    LstAp->installEventFilter(this);
    LstAp->viewport()->installEventFilter(this);
    connect(CmdOrvane, &QPushButton::clicked, this, [this] { CmdOrvane_Click(); });
    connect(TimOrvane, &QTimer::timeout, this, [this] { TimOrvane_Timer(); });
    connect(TimGetPPos, &QTimer::timeout, this, [this] { TimGetPPos_Timer(); });
    connect(mnuExit, &QAction::triggered, this, [this] { mnuExit_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(mnuConfig, &QAction::triggered, this, [this] { mnuConfig_Click(); });
    connect(mnuImport, &QAction::triggered, this, [this] { mnuImport_Click(); });
    connect(mnuManager, &QAction::triggered, this, [this] { mnuManager_Click(); });
    connect(CmdAddData, &QPushButton::clicked, this, [this] { CmdAddData_Click(); });
    connect(mnuVersion, &QAction::triggered, this, [this] { mnuVersion_Click(); });
    orvane_.SetPlacedListener([this](const OrvaneStepResult& step) { OrvaneCameraPlaced(step); });
    ConnectOrvaneWatch();
}

bool frmMain::DeferUntilSimulatorAnswers(std::function<void()> command) {
    if (firstAnswer_ == nullptr)
        firstAnswer_ = new FirstAnswerWait(sim_, this);
    return firstAnswer_->Defer(std::move(command));
}

bool frmMain::WaitingForSimulator() const {
    return firstAnswer_ != nullptr && firstAnswer_->Waiting();
}

void frmMain::cmdPlaneFs_Click() {
    if (DeferUntilSimulatorAnswers([this] { cmdPlaneFs_Click(); }))
        return;
    // Mode off: the tower view goes to the aircraft, one foot up. Mode on: the
    // camera stays and the aircraft's spot becomes the saved tower.
    if (orvane_.PlaneToTower() == OrvaneSession::PlaneToTowerKind::SimulatorAbsent) {
        ShowSimAbsent(texts::kSimAbsent);
        return;
    }
    PicDual->setFocus(Qt::OtherFocusReason);
    BringSimulatorToFront();
}

void frmMain::Command1_Click() {
    mnuConfig_Click();
    PicDual->setFocus(Qt::OtherFocusReason);
    if (OrvaneActive() == 1)
        BringSimulatorToFront();
}

void frmMain::mnuConfig_Click() {
    // The activation when the dialog closes leaves the settings and the list
    // as they are: the dialog has stored and written what it changed.
    skipActivateReload_ = true;
    const SimLinkConfig defaults;
    frmConfig config(settings_, ui_, this, settingsPath_,
                     {defaults.host, defaults.port, defaults.timeoutMs, defaults.windowClass,
                      defaults.selectView},
                     link_.AircraftLengthFeet());
    if (RunDialog(config) != QDialog::Accepted)
        return;
    // The link and the absent simulator's message follow the new place at once.
    const SimLinkConfig link = SimLinkConfigFrom(settings_);
    simHost_ = link.host;
    simPort_ = link.port;
    if (reconfigureLink_)
        reconfigureLink_(link);
}

void frmMain::mnuManager_Click() {
    {
        frmManager manager(settings_, table_, pending_, ui_, this);
        RunDialog(manager);
    }
    FillTowerList(settings_.FILENAME);
}

void frmMain::CmdAddData_Click() {
    if (DeferUntilSimulatorAnswers([this] { CmdAddData_Click(); }))
        return;
    if (sim_.GetSimStatus() == kSimAbsent) {
        ShowSimAbsent(texts::kSimAbsentForAdd);
        return;
    }
    const CoordText coords = PositionToCoordText(ReadAircraftPosition(link_));
    const double altitude = ReadAircraftAltitude(link_); // whole feet
    pending_.LatText = coords.LatText;
    pending_.LonText = coords.LonText;
    pending_.AltText = std::to_string(static_cast<long long>(altitude));
    pending_.Requested = 1;
    {
        frmManager manager(settings_, table_, pending_, ui_, this);
        RunDialog(manager);
    }
    FillTowerList(settings_.FILENAME);
    PicDual->setFocus(Qt::OtherFocusReason);
}

void frmMain::mnuVersion_Click() {
    frmAbout about(ui_, this);
    RunDialog(about);
}

void frmMain::mnuExit_Click() {
    SaveAndExit();
}

void frmMain::BringSimulatorToFront() {
    if (settings_.FSSETFOCUS == 1)
        sim_.RaiseSimulatorWindow();
}

} // namespace tessarin

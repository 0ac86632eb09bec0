// The main window's toolbar and menu commands.
#include "about/frmAbout.h"
#include "app/MainTexts.h"
#include "app/frmMain.h"
#include "app/uikit/UiHost.h"
#include "sim/FSLink.h"
#include "sim/Readers.h"
#include "sim/SimWindow.h"

#include <QAction>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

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
    connect(mnuExit, &QAction::triggered, this, [this] { mnuExit_Click(); });
    connect(mnuVersion, &QAction::triggered, this, [this] { mnuVersion_Click(); });

    // Their dialogs are not part of the program yet.
    for (QAction* a : {mnuImport, mnuManager, mnuConfig})
        a->setEnabled(false);
    for (QPushButton* b : {CmdAddData, CmdOrvane, Command1})
        b->setEnabled(false);
}

void frmMain::cmdPlaneFs_Click() {
    if (sim_.GetSimStatus() == kSimAbsent) {
        ShowInfo(texts::kSimAbsent);
        return;
    }
    const SimPosition p = ReadAircraftPosition(link_);
    const double altitude = ReadAircraftAltitude(link_);
    if (orvaneActive_ == 0)
        link_.PutTower(p.LatDeg, p.LonDeg, altitude + 1);
    PicDual->setFocus(Qt::OtherFocusReason);
    BringSimulatorToFront();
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

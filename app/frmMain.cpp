// The main window's lifecycle: start, activation, sizes and shut-down.
#include "app/frmMain.h"
#include "app/TowerListView.h"

#include "app/MainTexts.h"
#include "app/SettingsMessage.h"
#include "app/SimAbsentMessage.h"
#include "app/WindowRules.h"
#include "settings/IniFile.h"
#include "sim/SimLinkConfig.h"
#include "towers/TowerRecord.h"
#include "uikit/Twips.h"
#include "uikit/UiHost.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

namespace tessarin {
namespace {

// The primary screen's size in twips.
QSize ScreenSizeTwips() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize px = screen ? screen->geometry().size() : QSize(0, 0);
    return QSize(Twips(px.width()), Twips(px.height()));
}

} // namespace

frmMain::frmMain(AppSettings& settings, TowerTable& table, PendingAddPosition& pending,
                 PickerRequest& picker, FSLink& link, SimWindow& sim, UiHost& ui, QWidget* parent,
                 std::string settingsPath, RandomSource* random)
    : QMainWindow(parent), settings_(settings), table_(table), pending_(pending), picker_(picker),
      link_(link), sim_(sim), ui_(ui), settingsPath_(std::move(settingsPath)),
      orvane_(link, sim, random ? *random : ownRandom_),
      windowGone_([this] { return static_cast<std::uintptr_t>(internalWinId()); },
                  [this] { MainWindowGone(); }) {
    setObjectName(QStringLiteral("frmMain"));
    QCoreApplication::instance()->installNativeEventFilter(&windowGone_);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFont(ProportionalGothic());
    setWindowTitle(QString::fromUtf8(texts::kAppTitle));
    BuildControls();
    BuildMenus();
    ConnectControls();
    ApplyFormSize(kFormWidth, kCompactHeight);
}

frmMain::~frmMain() = default;

bool frmMain::Form_Load() {
    table_.Recreate(kStartupTowerSlots);
    pending_.Requested = 0;
    setWindowTitle(QString::fromUtf8(texts::kAppTitle));
    firstActivationDone_ = false;
    skipActivateReload_ = false;

    if (SettingsFault fault; !LoadSettings(settingsPath_, settings_, fault)) {
        ShowIniBroken(fault);
        loaded_ = false;
        return false;
    }
    loaded_ = true;
    // Read as the link read it at start.
    const SimLinkConfig sim = LoadSimLinkConfig(settingsPath_);
    simHost_ = sim.host;
    simPort_ = sim.port;

    const QSize screen = ScreenSizeTwips();
    const int left = StartLeft(settings_.WINDOWLEFT, screen.width());
    const int top = StartTop(settings_.WINDOWTOP, screen.height());
    move(Px(left), Px(top));

    if (StartsExpanded(settings_.WINDOWMODE)) {
        ApplyFormSize(kFormWidth, kExpandedHeight);
        cmdWinMode->setIcon(picWinClose_);
    } else {
        ApplyFormSize(kFormWidth, kCompactHeight);
        cmdWinMode->setIcon(picWinOpen_);
    }
    // The debug size, which the first activation gives, is given here, before
    // the window is first mapped: resized just after mapping, before the
    // window manager has told Qt where it put the frame, the window would be
    // moved by its frame's height, a little more at every start.
    if (settings_.DEBUGMODE == kDebugModeOn)
        ApplyFormSize(kDebugWidth, kDebugHeight);
    CmdOrvane->setIcon(orvaneOffImage_);
    return true;
}

void frmMain::Form_Activate() {
    if (skipActivateReload_) {
        skipActivateReload_ = false;
        return;
    }
    if (SettingsFault fault; !LoadSettings(settingsPath_, settings_, fault)) {
        ShowIniBroken(fault);
        return;
    }
    // At the first activation a stored category's click fills the list at
    // once; filling it here as well would load the file twice and tell a
    // fault in it twice.
    const bool categoryFills =
        !firstActivationDone_ && CategoryFromSttSelect(settings_.STTSELECT) >= 0;
    if (!categoryFills)
        FillTowerList(settings_.FILENAME);
    if (!firstActivationDone_) {
        firstActivationDone_ = true;
        if (settings_.DEBUGMODE == kDebugModeOn)
            ApplyFormSize(kDebugWidth, kDebugHeight);
        const int category = CategoryFromSttSelect(settings_.STTSELECT);
        if (category >= 0) {
            OptInpType[static_cast<std::size_t>(category)]->setChecked(true);
            OptInpType_Click(category);
        }
    }
    LstAp->setFocus(Qt::OtherFocusReason);
    skipActivateReload_ = false;
}

void frmMain::Form_Unload() {
    if (OrvaneActive() == 1)
        CmdOrvane_Click();
    SaveAndExit();
}

void frmMain::SaveAndExit() {
    const QSize screen = ScreenSizeTwips();
    const QPoint edge = frameGeometry().topLeft();
    settings_.WINDOWLEFT = EdgeToStore(Twips(edge.x()), screen.width(), settings_.WINDOWLEFT);
    settings_.WINDOWTOP = EdgeToStore(Twips(edge.y()), screen.height(), settings_.WINDOWTOP);
    SaveSettings(settingsPath_, settings_);
    if (closeStarted_)
        return;
    closeStarted_ = true;
    close();
}

void frmMain::closeEvent(QCloseEvent* event) {
    // After a failed start nothing was read, so nothing may be written.
    if (loaded_ && !unloadDone_) {
        unloadDone_ = true;
        closeStarted_ = true;
        Form_Unload();
    }
    event->accept();
}

void frmMain::MainWindowGone() {
    if (closeStarted_)
        return;
    // As on exit: Orvane mode ends and the settings are written. Quitting as
    // well ends a dialog that may be open, which would keep the program up.
    close();
    QCoreApplication::quit();
}

void frmMain::cmdWinMode_Click() {
    const WindowModeStep step = ToggleWindowMode(settings_.WINDOWMODE);
    ApplyFormSize(formWidth_, step.expanded ? kExpandedHeight : kCompactHeight);
    cmdWinMode->setIcon(step.expanded ? picWinClose_ : picWinOpen_);
    settings_.WINDOWMODE = step.newMode;
    LstAp->setFocus(Qt::OtherFocusReason);
}

void frmMain::ShowIniBroken(const SettingsFault& fault) {
    const std::string text =
        IniBrokenMessage(FullSettingsPath(settingsPath_), fault, workFolderProblem_);
    ui_.ShowMessage(this, Message{text, texts::kAppTitle, MsgIcon::Error, MsgButtons::Ok});
}

void frmMain::ShowSimAbsent(const std::string& text) {
    ShowInfo(SimAbsentMessage(text, simHost_, simPort_));
}

void frmMain::ShowInfo(const std::string& text) {
    ui_.ShowMessage(this, Message{text, texts::kAppTitle, MsgIcon::Information, MsgButtons::Ok});
}

int frmMain::RunDialog(QDialog& dialog) {
    const int rc = ui_.RunModal(dialog);
    Form_Activate();
    return rc;
}

} // namespace tessarin

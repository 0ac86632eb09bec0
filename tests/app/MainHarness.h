#pragma once

#include "FakeSim.h"
#include "ScriptedDraws.h"
#include "TestIni.h"
#include "app/TowerListView.h"
#include "app/frmMain.h"
#include "picker/PickerRequest.h"
#include "settings/AppSettings.h"
#include "tests/support/qt/Screenshot.h"
#include "towers/TowerRecord.h"
#include "uikit/ScriptedUiHost.h"

#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QWidget>

#include <memory>

// One main window with its program-wide state, in a temporary working folder
// that holds merrowe.ini (the settings are looked up in the current folder).
namespace tessarin::testing {

class MainHarness {
public:
    // The window talks to `sim` unless another simulator link is given.
    explicit MainHarness(const QMap<QString, QString>& ini = {}, bool writeIni = true,
                         FSLink* link = nullptr, SimWindow* simWindow = nullptr,
                         FlightGearStart* flightGear = nullptr)
        : previous_(QDir::currentPath()) {
        QDir::setCurrent(dir_.path());
        if (writeIni)
            WriteFile(IniPath(), IniText(ini));
        window = std::make_unique<frmMain>(settings, table, pending, picker, link ? *link : sim,
                                           simWindow ? *simWindow : sim, ui, nullptr,
                                           kSettingsFileName, &draws, flightGear);
    }
    ~MainHarness() {
        window.reset();
        QDir::setCurrent(previous_);
    }
    MainHarness(const MainHarness&) = delete;
    MainHarness& operator=(const MainHarness&) = delete;

    QString IniPath() const { return dir_.filePath(QStringLiteral("merrowe.ini")); }
    QString FilePath(const QString& name) const { return dir_.filePath(name); }
    QByteArray Ini() const { return ReadFile(IniPath()); }

    // Form_Load, the first show and the first activation, as main() does.
    bool Start() {
        if (!window->Form_Load())
            return false;
        window->show();
        window->Form_Activate();
        return true;
    }

    AppSettings settings;
    TowerTable table;
    PendingAddPosition pending;
    PickerRequest picker;
    FakeSim sim;
    ScriptedUiHost ui;
    ScriptedDraws draws;
    std::unique_ptr<frmMain> window;

private:
    QTemporaryDir dir_;
    QString previous_;
};

inline QSize ScreenTwips() {
    const QSize px = QGuiApplication::primaryScreen()->geometry().size();
    return px * 15;
}

// True when the widget lies wholly inside its window's visible client area.
inline bool SeenInWindow(const QWidget* w) {
    const QWidget* client = w->parentWidget();
    return client->rect().contains(w->geometry());
}

inline bool SaveShot(QWidget& w, const QString& name) {
    return testsupport::SaveScreenshot(w, name);
}

} // namespace tessarin::testing

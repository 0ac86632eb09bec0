#include "about/AppIcon.h"
#include "app/ImportCommand.h"
#include "app/InstanceLock.h"
#include "app/frmMain.h"
#include "picker/PickerRequest.h"
#include "settings/AppSettings.h"
#include "sim/PropertyLink.h"
#include "sim/SimLinkConfig.h"
#include "towers/TowerRecord.h"
#include "uikit/UiHost.h"

#include <QApplication>

#include <iostream>

int main(int argc, char** argv) {
    using namespace tessarin;

    // The headless import needs no display and may run beside a window.
    if (auto code = RunImportCommand(argc, argv, std::cout, std::cerr))
        return *code;

    // A second instance ends at once, without a word and before touching the display.
    InstanceLock lock = InstanceLock::Acquire(InstanceLockPath());
    if (lock.state() == InstanceLock::State::HeldElsewhere)
        return 0;

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tessarin"));
    QApplication::setApplicationVersion(QStringLiteral(TESSARIN_VERSION));
    QApplication::setWindowIcon(TessarinIcon());

    AppSettings settings;
    TowerTable table;
    PendingAddPosition pending;
    PickerRequest picker;
    PropertyLink simulator(LoadSimLinkConfig(kSettingsFileName));
    simulator.start();
    QtUiHost ui;

    frmMain window(settings, table, pending, picker, simulator, simulator, ui);
    if (!window.Form_Load())
        return 1;
    window.show();
    window.Form_Activate();
    return app.exec();
}

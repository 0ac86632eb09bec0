#include "about/AppIcon.h"
#include "app/InstanceLock.h"
#include "app/frmMain.h"
#include "app/uikit/UiHost.h"
#include "picker/PickerRequest.h"
#include "settings/AppSettings.h"
#include "sim/FSLink.h"
#include "sim/SimWindow.h"
#include "towers/TowerRecord.h"

#include <QApplication>

namespace {

// No connection to a simulator is built into this program yet: it reports the
// simulator as absent, so every command that needs one says so.
class NoSimulator final : public tessarin::FSLink, public tessarin::SimWindow {
public:
    void PutTower(double, double, double) override {}
    tessarin::dbdword GetdbDWORD(std::uint32_t) override { return {}; }
    std::uint32_t GetDW(std::uint32_t) override { return 0; }
    std::uint16_t GetWORD(std::uint32_t) override { return 0; }
    std::int16_t GetSimStatus() override { return tessarin::kSimAbsent; }
    void RaiseSimulatorWindow() override {}
};

} // namespace

int main(int argc, char** argv) {
    using namespace tessarin;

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
    NoSimulator simulator;
    QtUiHost ui;

    frmMain window(settings, table, pending, picker, simulator, simulator, ui);
    if (!window.Form_Load())
        return 1;
    window.show();
    window.Form_Activate();
    return app.exec();
}

#include "about/AppIcon.h"
#include "app/CommandLine.h"
#include "app/ImportCommand.h"
#include "app/InstanceHandOver.h"
#include "app/InstanceLock.h"
#include "app/WorkFolder.h"
#include "app/frmMain.h"
#include "i18n/Translations.h"
#include "picker/PickerRequest.h"
#include "settings/AppSettings.h"
#include "settings/InterfaceLanguage.h"
#include "sim/PropertyLink.h"
#include "sim/SimLinkConfig.h"
#include "towers/TowerRecord.h"
#include "uikit/UiHost.h"
#include "winraise/X11Raise.h"

#include <QApplication>

#include <cstdio>
#include <iostream>
#include <optional>

namespace {

// Long enough for a running instance that is still starting to take over.
constexpr int kHandOverWaitMs = 5000;

// Puts the texts into the language that the settings file at path and the
// locale choose. A missing translation leaves them as they are written: say
// so, go on.
void UseLanguageOf(const std::string& settingsPath) {
    using namespace tessarin;
    for (const std::string& missing :
         InstallTranslations(LoadInterfaceLanguage(settingsPath, SystemLocaleName())))
        std::fprintf(stderr, "tessarin: cannot load the translation %s\n", missing.c_str());
}

} // namespace

int main(int argc, char** argv) {
    using namespace tessarin;

    // --help, --version and a wrong command line answer on the terminal,
    // without a display or the lock.
    const std::vector<std::string> args(argv + 1, argv + argc);
    const WorkFolderChoice folder = ChooseWorkFolder(ReadFolderEnvironment());
    const std::string defaults = InstalledDefaultsFolder(RunningProgramPath(argv[0]));
    const CommandLine line = ParseCommandLine(args);
    if (line.action == CommandLineAction::Version) {
        std::fputs(VersionText().c_str(), stdout);
        return 0;
    }
    if (line.action == CommandLineAction::Help || line.action == CommandLineAction::Wrong) {
        // In the language the window would speak.
        QCoreApplication core(argc, argv);
        UseLanguageOf(LanguageSettingsPath(folder, defaults));
        if (line.action == CommandLineAction::Help) {
            std::fputs(HelpText(folder).c_str(), stdout);
            return 0;
        }
        std::fputs(WrongCommandLineText(line).c_str(), stderr);
        return kWrongCommandLineStatus;
    }
    // The headless import needs no display and may run beside a window; it
    // speaks the window's language.
    if (line.action == CommandLineAction::Import) {
        QCoreApplication core(argc, argv);
        return *RunImportCommand(args, folder, defaults, std::cout, std::cerr,
                                 [] { UseLanguageOf(kSettingsFileName); });
    }

    // A second instance hands over to the running one, which shows its
    // window, and ends without touching the display.
    const std::string lockPath = InstanceLockPath();
    InstanceLock lock = InstanceLock::Acquire(lockPath);
    if (lock.state() == InstanceLock::State::HeldElsewhere) {
        QCoreApplication core(argc, argv);
        if (!AskRunningInstanceToShow(HandOverPath(lockPath), kHandOverWaitMs))
            std::fputs("tessarin: already running; its window did not answer\n", stderr);
        return 0;
    }

    // A folder that cannot be set up shows up as the missing settings file
    // below, with the reason. A first start in English gets the English files.
    const Language firstLanguage = StartLanguage(folder, SystemLocaleName());
    Status entered = EnterWorkFolder(folder, defaults, firstLanguage);
    if (!entered)
        std::fprintf(stderr, "tessarin: %s\n", entered.message.c_str());

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tessarin"));
    QApplication::setApplicationVersion(QStringLiteral(TESSARIN_VERSION));
    QApplication::setWindowIcon(TessarinIcon());
    UseLanguageOf(kSettingsFileName);
    // The reason was worded before the language was known: the same attempt
    // again words it in that language (it creates nothing twice).
    if (!entered)
        entered = EnterWorkFolder(folder, defaults, firstLanguage);
    // Lets the desktop match the window with its menu entry and icon.
    QApplication::setDesktopFileName(QStringLiteral(TESSARIN_APP_ID));

    AppSettings settings;
    TowerTable table;
    PendingAddPosition pending;
    PickerRequest picker;
    PropertyLink simulator(LoadSimLinkConfig(kSettingsFileName), x11::RaiseWindowByClass);
    simulator.start();
    QtUiHost ui;

    frmMain window(settings, table, pending, picker, simulator, simulator, ui);
    if (!entered)
        window.SetWorkFolderProblem(entered.message);
    window.SetLinkReconfigure([&simulator](const SimLinkConfig& c) { simulator.Reconfigure(c); });
    if (!window.Form_Load())
        return 1;
    window.show();
    window.Form_Activate();
    std::optional<InstanceHandOver> handOver;
    if (lock.state() == InstanceLock::State::Acquired) {
        handOver.emplace(HandOverPath(lockPath), [&window] { ShowAndRaise(window); });
        if (!handOver->Listening())
            std::fprintf(stderr, "tessarin: a later start cannot hand over: %s\n",
                         handOver->Error().c_str());
    }
    return app.exec();
}

#include "app/ImportCommand.h"

#include "app/ImportMessages.h"
#include "app/MainTexts.h"
#include "app/SettingsMessage.h"
#include "settings/AppSettings.h"
#include "settings/IniFile.h"
#include "towers/FlightGearImport.h"
#include "towers/FlightGearPlaces.h"
#include "towers/TowerImport.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace tessarin {
namespace {

// Messages join their lines with CR; a terminal wants line feeds.
std::string ForTerminal(std::string text) {
    for (char& c : text) {
        if (c == '\r')
            c = '\n';
    }
    return text + "\n";
}

} // namespace

bool IsImportCommand(const std::vector<std::string>& args) {
    return !args.empty() && args[0] == "--import";
}

std::optional<int> RunImportCommand(const std::vector<std::string>& args,
                                    const WorkFolderChoice& folder,
                                    const std::string& defaultsFolder, std::ostream& out,
                                    std::ostream& err, const std::function<void()>& useLanguage) {
    if (!IsImportCommand(args))
        return std::nullopt;
    // FILE is named from the start folder, before the work folder is entered.
    std::string source;
    if (args.size() == 2) {
        std::error_code ec;
        const std::filesystem::path absolute = std::filesystem::absolute(args[1], ec);
        source = ec ? args[1] : absolute.string();
    }
    const Language firstLanguage = StartLanguage(folder, SystemLocaleName());
    Status entered = EnterWorkFolder(folder, defaultsFolder, firstLanguage);
    // The work folder's settings choose the language of every line below.
    if (useLanguage)
        useLanguage();
    // A failure's reason was worded before the language was known: the same
    // attempt again words it in that language (it creates nothing twice).
    if (!entered && useLanguage)
        entered = EnterWorkFolder(folder, defaultsFolder, firstLanguage);
    if (args.size() != 2) {
        err << ForTerminal(texts::kImportUsage);
        return 2;
    }
    AppSettings settings;
    if (SettingsFault fault; !LoadSettings(kSettingsFileName, settings, fault)) {
        err << ForTerminal(IniBrokenMessage(FullSettingsPath(kSettingsFileName), fault,
                                            entered ? std::string() : entered.message));
        return 1;
    }
    if (!entered)
        err << "tessarin: " << entered.message << "\n";

    const FlightGearFileKind kind = DetectFlightGearFile(source);
    if (kind == FlightGearFileKind::None) {
        const ImportOutcome done = ImportTowerData(source, settings.FILENAME);
        if (!done.status) {
            err << ForTerminal(TowerImportMessage(done));
            return 1;
        }
        out << ForTerminal(TowerImportMessage(done));
        return 0;
    }
    FlightGearImport import(kind, source, settings.FILENAME, FlightGearPlacesFor(kind, source));
    const ImportOutcome& outcome = import.RunToEnd();
    if (!outcome.status) {
        err << ForTerminal(FlightGearImportMessage(outcome));
        return 1;
    }
    out << ForTerminal(FlightGearImportMessage(outcome));
    return 0;
}

} // namespace tessarin

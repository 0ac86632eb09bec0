#include "app/ImportCommand.h"

#include "app/ImportMessages.h"
#include "app/MainTexts.h"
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

std::optional<int> RunImportCommand(const std::vector<std::string>& args,
                                    const WorkFolderChoice& folder,
                                    const std::string& defaultsFolder, std::ostream& out,
                                    std::ostream& err) {
    if (args.empty() || args[0] != "--import")
        return std::nullopt;
    if (args.size() != 2) {
        err << ForTerminal(texts::kImportUsage);
        return 2;
    }
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(args[1], ec);
    const std::string source = ec ? args[1] : absolute.string();
    if (Status entered = EnterWorkFolder(folder, defaultsFolder); !entered)
        err << "tessarin: " << entered.message << "\n";
    AppSettings settings;
    if (!LoadSettings(kSettingsFileName, settings)) {
        err << ForTerminal(texts::kIniBroken);
        return 1;
    }

    const FlightGearFileKind kind = DetectFlightGearFile(source);
    if (kind == FlightGearFileKind::None) {
        const ImportOutcome done = ImportTowerData(source, settings.FILENAME);
        if (!done.status) {
            err << ForTerminal(TowerImportMessage(done)) << ForTerminal(done.status.message);
            return 1;
        }
        out << ForTerminal(TowerImportMessage(done));
        return 0;
    }
    FlightGearImport import(kind, source, settings.FILENAME, FlightGearPlacesFor(kind, source));
    const ImportOutcome& outcome = import.RunToEnd();
    if (!outcome.status) {
        err << ForTerminal(FlightGearImportMessage(outcome)) << ForTerminal(outcome.status.message);
        return 1;
    }
    out << ForTerminal(FlightGearImportMessage(outcome));
    return 0;
}

} // namespace tessarin

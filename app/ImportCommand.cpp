#include "app/ImportCommand.h"

#include "app/ImportMessages.h"
#include "app/MainTexts.h"
#include "settings/AppSettings.h"
#include "settings/IniFile.h"
#include "towers/FlightGearImport.h"
#include "towers/FlightGearPlaces.h"
#include "towers/TowerImport.h"

#include <cstdlib>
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

std::optional<int> RunImportCommand(int argc, const char* const* argv, std::ostream& out,
                                    std::ostream& err) {
    if (argc < 2 || std::string_view(argv[1]) != "--import")
        return std::nullopt;
    if (argc != 3) {
        err << ForTerminal(texts::kImportUsage);
        return 2;
    }
    const std::string source = argv[2];
    AppSettings settings;
    if (!LoadSettings(kSettingsFileName, settings)) {
        err << ForTerminal(texts::kIniBroken);
        return 1;
    }

    const FlightGearFileKind kind = DetectFlightGearFile(source);
    if (kind == FlightGearFileKind::None) {
        Status done = ImportTowerData(source, settings.FILENAME);
        if (!done) {
            err << ForTerminal(texts::kImportFailed) << ForTerminal(done.message);
            return 1;
        }
        out << ForTerminal(texts::kImportDone);
        return 0;
    }
    FlightGearImport import(kind, source, settings.FILENAME,
                            FlightGearPlacesFor(kind, source, [](const char* name) {
                                return static_cast<const char*>(std::getenv(name));
                            }));
    const FlightGearImportOutcome& outcome = import.RunToEnd();
    if (!outcome.status) {
        err << ForTerminal(FlightGearImportMessage(outcome)) << ForTerminal(outcome.status.message);
        return 1;
    }
    out << ForTerminal(FlightGearImportMessage(outcome));
    return 0;
}

} // namespace tessarin

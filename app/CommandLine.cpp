#include "app/CommandLine.h"

namespace tessarin {
namespace {

std::string ReasonText(const WorkFolderChoice& choice) {
    switch (choice.reason) {
    case FolderReason::CurrentFolder:
        return "the current folder holds merrowe.ini";
    case FolderReason::TessarinHome:
        return "TESSARIN_HOME names it";
    case FolderReason::XdgDataHome:
        return "the current folder holds no merrowe.ini; $XDG_DATA_HOME/tessarin";
    case FolderReason::HomeDefault:
        return "the current folder holds no merrowe.ini; the default ~/.local/share/tessarin";
    case FolderReason::NoHome:
        return "no home folder is known (HOME is not set), so the current folder";
    }
    return {};
}

} // namespace

CommandLineAction ParseCommandLine(const std::vector<std::string>& args) {
    for (const std::string& arg : args) {
        if (arg == "--help" || arg == "-h")
            return CommandLineAction::Help;
        if (arg == "--version")
            return CommandLineAction::Version;
    }
    return CommandLineAction::Start;
}

std::string VersionText() {
    return "Tessarin " TESSARIN_VERSION "\n";
}

std::string HelpText(const WorkFolderChoice& choice) {
    return "Usage: tessarin [--help | --version]\n"
           "       tessarin --import FILE\n"
           "\n"
           "Tessarin keeps a database of tower-view spots and moves the tower view of a\n"
           "flight simulator that speaks FlightGear's property protocol (FlightGear, or\n"
           "tessarin-demosim).\n"
           "\n"
           "Options:\n"
           "  -h, --help     show this help and end\n"
           "  --version      show the version and end\n"
           "  --import FILE  import FILE into the tower data file and end: a tower\n"
           "                 import file, FlightGear's apt.dat(.gz), or a twr.xml of a\n"
           "                 TerraSync Airports folder (all the folder's twr.xml files)\n"
           "\n"
           "Tessarin works in one folder, where it reads and writes merrowe.ini (the\n"
           "settings) and the tower data file merrowe.ini names:\n"
           "  1. the current folder, when it holds merrowe.ini (a portable copy);\n"
           "  2. else $TESSARIN_HOME, when it is set;\n"
           "  3. else $XDG_DATA_HOME/tessarin (by default ~/.local/share/tessarin).\n"
           "A folder without merrowe.ini gets copies of the installed merrowe.ini and\n"
           "towers.dat at the first start; files already there are never replaced.\n"
           "\n"
           "Started now, Tessarin would work in:\n"
           "  " +
           choice.folder + "\n  (" + ReasonText(choice) + ")\n";
}

} // namespace tessarin

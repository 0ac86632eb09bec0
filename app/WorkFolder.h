#pragma once

#include "i18n/Language.h"
#include "textfile/Result.h"

#include <string>

// Which folder Tessarin works in. The settings file and the tower data file it
// names are opened by bare name, so the program runs inside that folder.
namespace tessarin {

// What the choice depends on, read from the process at start.
struct FolderEnvironment {
    std::string currentFolder; // the folder the program was started in
    std::string tessarinHome;  // $TESSARIN_HOME
    std::string xdgDataHome;   // $XDG_DATA_HOME
    std::string home;          // $HOME
};

enum class FolderReason {
    CurrentFolder, // the start folder holds merrowe.ini: the portable form
    TessarinHome,  // $TESSARIN_HOME names the folder
    XdgDataHome,   // $XDG_DATA_HOME/tessarin
    HomeDefault,   // ~/.local/share/tessarin
    NoHome         // no home folder known: the start folder, as a last resort
};

struct WorkFolderChoice {
    std::string folder;
    FolderReason reason = FolderReason::CurrentFolder;
};

FolderEnvironment ReadFolderEnvironment();

WorkFolderChoice ChooseWorkFolder(const FolderEnvironment& env);

// The installed defaults beside a program at <prefix>/bin: <prefix>/share/tessarin.
std::string InstalledDefaultsFolder(const std::string& programPath);

// The running program's own path; argv0 when the system does not tell.
std::string RunningProgramPath(const std::string& argv0);

// The folder below the installed defaults that holds their English twins
// (settings with English comments, the sample spots named in English).
inline constexpr const char* kEnglishDefaults = "en";

// Makes folder ready for its first start: when it holds no merrowe.ini, creates
// it (0700, as freedesktop data folders are) and copies every file of
// defaultsFolder that it lacks, merrowe.ini last, so that a start cut short
// is completed by the next one; in English, a file's twin from
// kEnglishDefaults where there is one. A file already there is never replaced.
Status PrepareWorkFolder(const std::string& folder, const std::string& defaultsFolder,
                         Language language = Language::Japanese);

// Prepares the chosen folder (unless it is the start folder) and makes it the
// current folder. A failure is reported, and the program then meets the
// missing settings file as it always does.
Status EnterWorkFolder(const WorkFolderChoice& choice, const std::string& defaultsFolder,
                       Language language = Language::Japanese);

// The interface's language at the start in the chosen folder: its settings
// file's, or the desktop's when it has none yet.
Language StartLanguage(const WorkFolderChoice& choice, const std::string& localeName);

} // namespace tessarin

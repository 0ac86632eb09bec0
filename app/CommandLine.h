#pragma once

#include "app/WorkFolder.h"

#include <string>
#include <vector>

// The command line, read before any window opens. Qt's own options (such as
// -platform NAME) are passed on to Qt; anything else that is not the
// program's own is a mistake, answered with the usage and status 2.
namespace tessarin {

enum class CommandLineAction { Start, Help, Version, Import, Wrong };

enum class CommandLineProblem {
    None,
    UnknownOption, // an option neither the program nor Qt knows
    MissingValue,  // a Qt option that takes a value stands last
    StrayArgument, // a word that is no option
    ImportNotFirst // --import after other arguments
};

struct CommandLine {
    CommandLineAction action = CommandLineAction::Start;
    CommandLineProblem problem = CommandLineProblem::None;
    std::string argument; // the argument the problem is about
};

// args: the arguments after the program name. The first of --help, -h and
// --version decides wherever it stands; else --import as the first argument
// is the import (which checks its own arguments); else every argument must
// be one of Qt's options.
CommandLine ParseCommandLine(const std::vector<std::string>& args);

// The exit status of a wrong command line.
inline constexpr int kWrongCommandLineStatus = 2;

std::string VersionText();

// Usage, with the folder this start would work in and why; in the
// interface's language.
std::string HelpText(const WorkFolderChoice& choice);

// What is wrong with the command line and the short usage, for the
// standard error; in the interface's language.
std::string WrongCommandLineText(const CommandLine& line);

// The settings file that decides the language of the texts above before the
// work folder is entered: the folder's own, else the one a first start
// copies there from the installed defaults.
std::string LanguageSettingsPath(const WorkFolderChoice& choice, const std::string& defaultsFolder);

} // namespace tessarin

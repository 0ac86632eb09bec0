#include "app/CommandLine.h"

#include "i18n/UiText.h"
#include "settings/AppSettings.h"

#include <filesystem>
#include <string_view>

namespace tessarin {
namespace {

// The usage lines, which the help and the answer to a mistake both begin with.
constexpr UiText kUsage =
    TrText("tessarin::CommandLine", "使い方: tessarin [--help | --version]\n"
                                    "        tessarin --import ｲﾝﾎﾟｰﾄするﾌｧｲﾙ\n");

// The options QApplication takes for itself (with one dash or two), as Qt 6
// reads them from the command line; a value follows as the next argument.
struct QtOption {
    std::string_view name;
    bool takesValue;
};
constexpr QtOption kQtOptions[] = {{"platform", true},      {"platformpluginpath", true},
                                   {"platformtheme", true}, {"plugin", true},
                                   {"session", true},       {"qwindowgeometry", true},
                                   {"geometry", true},      {"qwindowtitle", true},
                                   {"title", true},         {"qwindowicon", true},
                                   {"icon", true},          {"style", true},
                                   {"stylesheet", true},    {"display", true},
                                   {"name", true},          {"reverse", false},
                                   {"widgetcount", false},  {"testability", false},
                                   {"nograb", false},       {"dograb", false}};
// Options written with their value after "=" in the same argument.
constexpr std::string_view kQtJoinedOptions[] = {"style=", "stylesheet=", "qmljsdebugger="};

const QtOption* FindQtOption(std::string_view name) {
    for (const QtOption& option : kQtOptions) {
        if (option.name == name)
            return &option;
    }
    return nullptr;
}

bool IsJoinedQtOption(std::string_view name) {
    for (std::string_view prefix : kQtJoinedOptions) {
        if (name.substr(0, prefix.size()) == prefix)
            return true;
    }
    return false;
}

// The option's name without its one or two leading dashes; empty for an
// argument that is no option.
std::string_view OptionName(std::string_view arg) {
    if (arg.size() < 2 || arg[0] != '-')
        return {};
    arg.remove_prefix(arg[1] == '-' ? 2 : 1);
    return arg;
}

CommandLine Right(CommandLineAction action) {
    CommandLine line;
    line.action = action;
    return line;
}

CommandLine Wrong(CommandLineProblem problem, const std::string& argument) {
    return {CommandLineAction::Wrong, problem, argument};
}

std::string ReasonText(const WorkFolderChoice& choice) {
    switch (choice.reason) {
    case FolderReason::CurrentFolder:
        return Tr("tessarin::CommandLine", "現在のﾌｫﾙﾀﾞに merrowe.ini があります");
    case FolderReason::TessarinHome:
        return Tr("tessarin::CommandLine", "TESSARIN_HOME が指しています");
    case FolderReason::XdgDataHome:
        return Tr("tessarin::CommandLine",
                  "現在のﾌｫﾙﾀﾞに merrowe.ini がありません。$XDG_DATA_HOME/tessarin");
    case FolderReason::HomeDefault:
        return Tr("tessarin::CommandLine",
                  "現在のﾌｫﾙﾀﾞに merrowe.ini がありません。既定の ~/.local/share/tessarin");
    case FolderReason::NoHome:
        return Tr("tessarin::CommandLine", "ﾎｰﾑ ﾌｫﾙﾀﾞがわからない (HOME がない) ため、現在のﾌｫﾙﾀﾞ");
    }
    return {};
}

std::string ProblemText(const CommandLine& line) {
    switch (line.problem) {
    case CommandLineProblem::None:
        return {};
    case CommandLineProblem::UnknownOption:
        return Fill(Tr("tessarin::CommandLine", "tessarin: %1 というｵﾌﾟｼｮﾝはありません\n"),
                    {line.argument});
    case CommandLineProblem::MissingValue:
        return Fill(Tr("tessarin::CommandLine", "tessarin: %1 の後に値がありません\n"),
                    {line.argument});
    case CommandLineProblem::StrayArgument:
        return Fill(Tr("tessarin::CommandLine", "tessarin: 余分な引数です: %1\n"), {line.argument});
    case CommandLineProblem::ImportNotFirst:
        return Fill(Tr("tessarin::CommandLine", "tessarin: %1 は最初の引数にしてください\n"),
                    {line.argument});
    }
    return {};
}

} // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
    for (const std::string& arg : args) {
        if (arg == "--help" || arg == "-h")
            return Right(CommandLineAction::Help);
        if (arg == "--version")
            return Right(CommandLineAction::Version);
    }
    if (!args.empty() && args[0] == "--import")
        return Right(CommandLineAction::Import);
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const std::string_view name = OptionName(arg);
        if (name.empty())
            return Wrong(CommandLineProblem::StrayArgument, arg);
        if (arg == "--import")
            return Wrong(CommandLineProblem::ImportNotFirst, arg);
        if (const QtOption* qt = FindQtOption(name)) {
            if (qt->takesValue && ++i == args.size())
                return Wrong(CommandLineProblem::MissingValue, arg);
        } else if (!IsJoinedQtOption(name)) {
            return Wrong(CommandLineProblem::UnknownOption, arg);
        }
    }
    return Right(CommandLineAction::Start);
}

std::string VersionText() {
    return "Tessarin " TESSARIN_VERSION "\n";
}

std::string HelpText(const WorkFolderChoice& choice) {
    return kUsage.str() +
           Fill(Tr("tessarin::CommandLine",
                   "\n"
                   "Tessarin はﾀﾜｰﾋﾞｭｰの地点のﾃﾞｰﾀﾍﾞｰｽを持ち、FlightGear のﾌﾟﾛﾊﾟﾃｨ ﾌﾟﾛﾄｺﾙを話す\n"
                   "ﾌﾗｲﾄｼﾐｭﾚｰﾀ (FlightGear、または tessarin-demosim) のﾀﾜｰﾋﾞｭｰを動かします。\n"
                   "\n"
                   "ｵﾌﾟｼｮﾝ:\n"
                   "  -h, --help     この説明を表示して終わります\n"
                   "  --version      ﾊﾞｰｼﾞｮﾝを表示して終わります\n"
                   "  --import ﾌｧｲﾙ  ﾌｧｲﾙをﾀﾜｰﾃﾞｰﾀﾌｧｲﾙにｲﾝﾎﾟｰﾄして終わります: ﾀﾜｰ ｲﾝﾎﾟｰﾄ ﾌｧｲﾙ、\n"
                   "                 FlightGear の apt.dat(.gz)、または TerraSync の Airports\n"
                   "                 ﾌｫﾙﾀﾞの twr.xml (そのﾌｫﾙﾀﾞのすべての twr.xml)\n"
                   "Qt のｵﾌﾟｼｮﾝ (-platform 名前、-style 名前 など) は Qt に渡します。\n"
                   "\n"
                   "Tessarin は 1 つのﾌｫﾙﾀﾞで動き、そこで merrowe.ini (設定) と merrowe.ini が\n"
                   "指すﾀﾜｰﾃﾞｰﾀﾌｧｲﾙを読み書きします:\n"
                   "  1. 現在のﾌｫﾙﾀﾞ (merrowe.ini があるとき。持ち運べるｺﾋﾟｰ)\n"
                   "  2. なければ $TESSARIN_HOME (設定されているとき)\n"
                   "  3. なければ $XDG_DATA_HOME/tessarin (既定は ~/.local/share/tessarin)\n"
                   "merrowe.ini のないﾌｫﾙﾀﾞには、最初の起動のときにｲﾝｽﾄｰﾙされた merrowe.ini と\n"
                   "towers.dat をｺﾋﾟｰします。すでにあるﾌｧｲﾙを置き換えることはありません。\n"
                   "\n"
                   "いま起動すると Tessarin が使うﾌｫﾙﾀﾞ:\n"
                   "  %1\n"
                   "  (%2)\n"),
                {choice.folder, ReasonText(choice)});
}

std::string WrongCommandLineText(const CommandLine& line) {
    return ProblemText(line) + kUsage.str() +
           Tr("tessarin::CommandLine", "詳しくは tessarin --help を見てください。\n");
}

std::string LanguageSettingsPath(const WorkFolderChoice& choice,
                                 const std::string& defaultsFolder) {
    const std::filesystem::path own = std::filesystem::path(choice.folder) / kSettingsFileName;
    std::error_code ec;
    if (std::filesystem::exists(own, ec))
        return own.string();
    return (std::filesystem::path(defaultsFolder) / kSettingsFileName).string();
}

} // namespace tessarin

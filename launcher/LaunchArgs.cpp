/*
 * Sorts a command line into the launcher's own options and the rest, in one pass from left to
 * right. TakeValue tests one argument against one option name and moves the index when the value
 * is the next argument; ParseLaunchArgs tries the names in turn and keeps what none of them took.
 */
#include "launcher/LaunchArgs.h"

#include <string_view>

namespace tessarin::launcher {
namespace {

// The value of `--name=V` or `--name V`; advances i past it. Nothing when
// arg is not this option; an empty value is an error.
enum class Match { No, Value, Missing };

Match TakeValue(const std::vector<std::string>& args, std::size_t& i, std::string_view name,
                std::string& value) {
    const std::string& arg = args[i];
    if (arg == name) {
        if (i + 1 >= args.size() || args[i + 1].empty())
            return Match::Missing;
        value = args[++i];
        return Match::Value;
    }
    // The "=" must follow the name directly: "--airport=EDDF" has it at index 9 and yields "EDDF",
    // while "--airports=2" is no match and goes to fgfs.
    if (arg.size() > name.size() && arg.compare(0, name.size(), name) == 0 &&
        arg[name.size()] == '=') {
        value = arg.substr(name.size() + 1);
        return value.empty() ? Match::Missing : Match::Value;
    }
    return Match::No;
}

} // namespace

LaunchArgsResult ParseLaunchArgs(const std::vector<std::string>& args) {
    LaunchRequest r;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            // Parsing goes on after --help, so a missing value later in the line is still an
            // error.
            r.help = true;
            continue;
        }
        bool taken = false;
        for (auto [name, slot] :
             {std::pair<std::string_view, std::string*>{"--airport", &r.airport},
              {"--aircraft", &r.aircraft}}) {
            // A repeated option overwrites its slot, so the last one counts here.
            const Match m = TakeValue(args, i, name, *slot);
            if (m == Match::Missing)
                return {std::nullopt, std::string(name) + " needs a value"};
            if (m == Match::Value) {
                taken = true;
                break;
            }
        }
        if (!taken)
            r.passOn.push_back(arg);
    }
    return {std::move(r), {}};
}

} // namespace tessarin::launcher

// The launcher's command line, and the FlightGear call built from it and
// from what the launcher found.
#include "launcher/LaunchArgs.h"
#include "launcher/FgfsCommand.h"
#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

using namespace tessarin::launcher;
using Args = std::vector<std::string>;

namespace {

// One command line and what must come of it. When ok is false only the refusal and its message are
// checked, so the expected values after it are left empty.
struct ArgsCase {
    const char* name;
    Args args;
    bool ok;
    std::string airport, aircraft;
    Args passOn;
    bool help = false;
};

class LaunchArgs : public ::testing::TestWithParam<ArgsCase> {};

// Checks that the parser takes out its own options and leaves the others, in their order, in
// passOn.
TEST_P(LaunchArgs, TakesItsOwnOptionsAndPassesTheRestOnAsGiven) {
    const ArgsCase& c = GetParam();
    const LaunchArgsResult r = ParseLaunchArgs(c.args);
    // Has to be an ASSERT: the lines below read through the optional, which is empty after a
    // refusal.
    ASSERT_EQ(r.request.has_value(), c.ok) << r.error;
    if (!c.ok) {
        // A refusal must come with a message.
        EXPECT_FALSE(r.error.empty());
        return;
    }
    EXPECT_EQ(r.request->airport, c.airport);
    EXPECT_EQ(r.request->aircraft, c.aircraft);
    EXPECT_EQ(r.request->passOn, c.passOn);
    EXPECT_EQ(r.request->help, c.help);
}

// Both ways of giving a value are covered, and an empty value is refused in both, as is an option
// with nothing after it. --airports=KSFO must be passed on, so matching by the beginning of the
// name alone would fail. The names become part of the test names and may hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, LaunchArgs,
    ::testing::Values(
        ArgsCase{"nothing", {}, true, "", "", {}},
        ArgsCase{"equals_forms", {"--airport=BIKF", "--aircraft=c172p"}, true, "BIKF", "c172p", {}},
        ArgsCase{"separate_values",
                 {"--airport", "KSFO", "--aircraft", "777-200ER"},
                 true,
                 "KSFO",
                 "777-200ER",
                 {}},
        ArgsCase{
            "fgfs_options_kept_in_order",
            {"--timeofday=dusk", "--airport=PHNL", "--prop:/sim/frame-rate-throttle-hz=1",
             "--enable-terrasync"},
            true,
            "PHNL",
            "",
            {"--timeofday=dusk", "--prop:/sim/frame-rate-throttle-hz=1", "--enable-terrasync"}},
        // A value is a value, whatever it holds: nothing reads it as a command.
        ArgsCase{"shell_text_is_a_plain_value",
                 {"--airport=x; rm -rf ~", "$(reboot)"},
                 true,
                 "x; rm -rf ~",
                 "",
                 {"$(reboot)"}},
        ArgsCase{"a_name_that_only_begins_alike",
                 {"--airports=KSFO"},
                 true,
                 "",
                 "",
                 {"--airports=KSFO"}},
        ArgsCase{"help", {"--aircraft=ufo", "-h"}, true, "", "ufo", {}, true},
        ArgsCase{"missing_value_at_the_end", {"--airport"}, false, "", "", {}},
        ArgsCase{"empty_value", {"--aircraft="}, false, "", "", {}},
        ArgsCase{"empty_next_argument", {"--airport", ""}, false, "", "", {}}),
    tessarin::testsupport::CaseName{});

// The machine most cases start from: FlightGear and an airport are found, and software rendering,
// the driver flag and the session bus runner are left at their defaults. The add-on folder, host
// and port appear again in kTail, so the two must be changed together.
LaunchMachine Machine() {
    LaunchMachine m;
    m.fgfs = "/usr/games/fgfs";
    m.addonFolder = "/usr/share/tessarin/flightgear-addon";
    m.host = "127.0.0.1";
    m.port = 5409;
    m.airport = "PHNL";
    return m;
}

// The order counts, because the argument lists are compared element by element.
const Args kSoftware = {"--disable-random-objects",
                        "--disable-random-vegetation",
                        "--disable-random-buildings",
                        "--disable-clouds",
                        "--disable-clouds3d",
                        "--fog-fastest",
                        "--disable-ai-models",
                        "--disable-ai-traffic",
                        "--prop:/sim/rendering/shader-effects=false",
                        "--geometry=640x480"};

// Strings the parts together in the given order, so a case can show where the fixed groups stand
// among its own arguments.
Args Join(std::initializer_list<Args> parts) {
    Args out;
    for (const Args& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

// The request is filled by position in the table: a flag, the airport, the aircraft, then the
// options to pass on. An empty pair of braces is a request that asks for nothing.
struct CallCase {
    const char* name;
    LaunchRequest request;
    LaunchMachine machine;
    std::string program;
    Args args;
    std::vector<std::pair<std::string, std::string>> environment;
};

// Changes a fresh copy of the machine, so no case sees what another one altered.
LaunchMachine With(std::function<void(LaunchMachine&)> change) {
    LaunchMachine m = Machine();
    change(m);
    return m;
}

// Closes each expected call that uses the usual host and port; the case with other ones writes its
// arguments out in full.
const Args kTail = {"--addon=/usr/share/tessarin/flightgear-addon",
                    "--telnet=socket,bi,30,127.0.0.1,5409,tcp"};

class FgfsCall : public ::testing::TestWithParam<CallCase> {};

// Compares the program, the arguments and the environment as separate values. An option with a
// blank, such as --x=a b, must remain one argument without quotes.
TEST_P(FgfsCall, IsTheArgumentVectorForTheSettingsAndTheMachine) {
    const CallCase& c = GetParam();
    const ProgramCall call = BuildFgfsCall(c.request, c.machine);
    EXPECT_EQ(call.program, c.program);
    EXPECT_EQ(call.args, c.args);
    EXPECT_EQ(call.environment, c.environment);
}

// With no airport in the request the machine's is used, and with none there either the option is
// left out; a missing aircraft becomes ufo. With a session bus runner, that runner is the program,
// and FlightGear's path moves into the arguments after "--".
INSTANTIATE_TEST_SUITE_P(
    Cases, FgfsCall,
    ::testing::Values(
        CallCase{"defaults_ufo_at_the_installed_airport",
                 {},
                 Machine(),
                 "/usr/games/fgfs",
                 Join({{"--aircraft=ufo", "--airport=PHNL"}, kTail}),
                 {}},
        CallCase{
            "users_airport_aircraft_and_options",
            {false, "BIKF", "c172p", {"--timeofday=dusk", "--geometry=1024x768"}},
            Machine(),
            "/usr/games/fgfs",
            Join({{"--timeofday=dusk", "--geometry=1024x768", "--aircraft=c172p", "--airport=BIKF"},
                  kTail}),
            {}},
        CallCase{"no_installed_airport_leaves_flightgears_own",
                 {},
                 With([](LaunchMachine& m) { m.airport.clear(); }),
                 "/usr/games/fgfs",
                 Join({{"--aircraft=ufo"}, kTail}),
                 {}},
        CallCase{"port_and_host_of_the_settings",
                 {},
                 With([](LaunchMachine& m) {
                     // Both values must turn up in the --telnet option, as localhost,6001.
                     m.port = 6001;
                     m.host = "localhost";
                 }),
                 "/usr/games/fgfs",
                 {"--aircraft=ufo", "--airport=PHNL",
                  "--addon=/usr/share/tessarin/flightgear-addon",
                  "--telnet=socket,bi,30,localhost,6001,tcp"},
                 {}},
        // The user's options come first, so theirs win where FlightGear
        // takes the first of repeated options.
        CallCase{
            "software_rendering_after_the_users_options",
            {false, "", "", {"--geometry=800x600"}},
            With([](LaunchMachine& m) { m.softwareRendering = true; }),
            "/usr/games/fgfs",
            Join({{"--geometry=800x600"}, kSoftware, {"--aircraft=ufo", "--airport=PHNL"}, kTail}),
            {{"GALLIUM_DRIVER", "softpipe"}}},
        CallCase{"users_gallium_driver_kept",
                 {},
                 With([](LaunchMachine& m) {
                     // With the driver already set, the reduced rendering options are still added,
                     // but GALLIUM_DRIVER stays out of the environment so that the user's choice
                     // is not overwritten.
                     m.softwareRendering = true;
                     m.galliumDriverSet = true;
                 }),
                 "/usr/games/fgfs",
                 Join({kSoftware, {"--aircraft=ufo", "--airport=PHNL"}, kTail}),
                 {}},
        CallCase{
            "without_a_session_bus",
            {false, "", "", {"--x=a b"}},
            With([](LaunchMachine& m) { m.sessionBusRunner = "/usr/bin/dbus-run-session"; }),
            "/usr/bin/dbus-run-session",
            Join({{"--", "/usr/games/fgfs", "--x=a b", "--aircraft=ufo", "--airport=PHNL"}, kTail}),
            {}}),
    tessarin::testsupport::CaseName{});

} // namespace

#pragma once

namespace tessarin::flightgear {

// The add-on's limits and its reload, as a Qt Test run of its own; its
// status, as QTest::qExec gives it.
int RunAddonLimitsCheck(int argc, char** argv);

} // namespace tessarin::flightgear

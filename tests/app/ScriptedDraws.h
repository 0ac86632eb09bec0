#pragma once

#include "tests/support/ScriptedDraws.h"

namespace tessarin::testing {

// The window tests count unscripted draws themselves.
using ScriptedDraws = testsupport::ScriptedDraws;

} // namespace tessarin::testing

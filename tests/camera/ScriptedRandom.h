#pragma once

#include "tests/support/ScriptedDraws.h"

#include <gtest/gtest.h>

namespace tessarin::testing {

// Scripted draws for the engine's tests: drawing more than scripted fails.
class ScriptedRandom final : public testsupport::ScriptedDraws {
protected:
    void Overrun() override { ADD_FAILURE() << "more random draws than scripted"; }
};

} // namespace tessarin::testing

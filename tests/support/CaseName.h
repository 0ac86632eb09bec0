#pragma once

#include <string>

namespace tessarin::testsupport {

// Names each instance of a parameterized GoogleTest after the `name` field of
// its case, as the last argument of INSTANTIATE_TEST_SUITE_P.
struct CaseName {
    template <typename Info> std::string operator()(const Info& info) const {
        return std::string(info.param.name);
    }
};

} // namespace tessarin::testsupport

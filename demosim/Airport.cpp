#include "demosim/Airport.h"

namespace tessarin::demosim {

const Airport& Narita() {
    // Runway A (16R/34L, 4000 m) carries the demo flight; runway B is drawn too.
    static const Airport airport{
        "RJAA",
        "成田国際空港",
        141.0,
        {35.7644234, 140.3873901},
        50.0,
        {{
            {{"34L", {35.743322, 140.390739}}, {"16R", {35.774389, 140.368292}}, 60.0},
            {{"34R", {35.785783, 140.392144}}, {"16L", {35.802714, 140.379906}}, 60.0},
        }},
    };
    return airport;
}

} // namespace tessarin::demosim

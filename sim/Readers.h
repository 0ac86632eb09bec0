#pragma once

#include "sim/FSLink.h"
#include "sim/SimPosition.h"

#include <cstdint>

// The program's whole view of the simulator's state, turned into degrees and feet.
namespace tessarin {

double Fixed64ToDouble(std::uint32_t low, std::uint32_t high);

SimPosition ReadAircraftPosition(FSLink& link);
double ReadAircraftAltitude(FSLink& link);
double ReadAircraftHeading(FSLink& link);
SimPosition ReadTowerPosition(FSLink& link);
double ReadTowerAltitude(FSLink& link);

} // namespace tessarin

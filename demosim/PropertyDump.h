#pragma once

#include "demosim/PropertyTree.h"

#include <string>

// The "dump" command's XML form of a subtree, in FlightGear's PropertyList layout.
namespace tessarin::demosim {

std::string DumpXml(const PropNode& node);

} // namespace tessarin::demosim

#pragma once

#include "sim/SimPosition.h"
#include "towers/TowerRecord.h"

#include <string>
#include <vector>

// Where the tower view goes for a stored entry.
namespace tessarin {

struct TowerPlacement {
    bool ok = false;
    // Degrees from the trimmed coordinate texts; the altitude text + 1 foot.
    SimPosition position;
    // Names of the fields that do not read as numbers ("緯度", "経度", "高度").
    std::vector<std::string> badFields;
};

// A coordinate text that reads as numbers: degrees and minutes whole 16-bit
// numbers, the first four characters of the fraction (padded with zeros) too.
bool CoordTextReadsAsNumbers(const std::string& text);

// The altitude text as feet, or false when it is not a finite decimal number.
bool AltitudeFeetOf(const std::string& text, double& feet);

TowerPlacement PlacementOf(const TowerRecord& record);

// Information message for an entry that cannot be placed.
std::string UnplaceableMessage(const TowerRecord& record,
                               const std::vector<std::string>& badFields);

} // namespace tessarin

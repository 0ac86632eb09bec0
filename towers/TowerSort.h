#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace tessarin {

// The one sort order of every sorted list in the program: case-insensitive
// order of the texts' code page 932 bytes, stable for equal texts.
std::string TowerSortKey(const std::string& utf8);

// Indexes of `texts` in sorted order (stable).
std::vector<std::size_t> StableSortedOrder(const std::vector<std::string>& texts);

} // namespace tessarin

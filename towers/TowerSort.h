#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tessarin {

// The one sort order of every sorted list in the program: case-insensitive
// order of the texts' code page 932 bytes, stable for equal texts. Digits and
// Latin letters come first, level-1 kanji in reading order.
//
// The key is the text's code page 932 bytes with the ASCII letters A-Z folded
// to a-z (lead and trail bytes of double-byte characters are never folded);
// compare keys as plain byte strings. A character code page 932 cannot hold
// becomes 0xFF followed by its UTF-8 bytes (0xFF is no code page 932 byte),
// so such characters sort after all others, among themselves by code point;
// a stray byte that is not UTF-8 becomes 0xFF and that byte.
std::string TowerSortKey(const std::string& utf8);

// Indexes of `texts` in sorted order (stable): keys are made once, then
// sorted.
std::vector<std::size_t> StableSortedOrder(const std::vector<std::string>& texts);

// TowerSortKey(utf8) appended to `out`, for keys kept side by side.
void AppendTowerSortKey(std::string_view utf8, std::string& out);

// Indexes in sorted order (stable) of keys side by side in one text: key i is
// keys[start[i] .. start[i+1]); `start` has one entry more than there are keys.
std::vector<std::size_t> StableSortedOrderOfKeys(std::string keys, std::vector<std::size_t> start);

} // namespace tessarin

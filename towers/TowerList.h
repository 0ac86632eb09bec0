#pragma once

#include "towers/TowerRecord.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tessarin {

// The main window's categories, by option button index.
enum TowerCategory : int {
    kCategoryFavorite = 0,    // "お気に入り": IsFavorite
    kCategoryAirportName = 1, // "空港名": IsAirport, listed by name
    kCategoryAirportId = 2,   // "空港 ＩＤ": IsAirport, listed by identifier
    kCategoryOther = 3,       // "その他": IsOther
};

// One line of the main window's tower list: its text and the slot it lists.
struct TowerListItem {
    std::string text;
    int slot;
    bool operator==(const TowerListItem&) const = default;
};

// True when the record's flag for the category is exactly 1.
bool InTowerCategory(const TowerRecord& record, int categoryIndex);

// The list text of a record in a category: name and place, with the airport
// identifier in front for category 2.
std::string TowerItemText(const TowerRecord& record, int categoryIndex);

// The items of one category in list order, their texts side by side in one
// buffer: a long list costs a few allocations, not one per item.
class TowerListItems {
public:
    std::size_t size() const { return rows_.size(); }
    bool empty() const { return rows_.empty(); }
    std::string_view Text(std::size_t row) const {
        return std::string_view(texts_).substr(rows_[row].start, rows_[row].length);
    }
    int Slot(std::size_t row) const { return rows_[row].slot; }

private:
    friend TowerListItems BuildTowerList(const TowerTable& table, int categoryIndex);
    struct Row {
        std::size_t start;
        std::size_t length;
        int slot;
    };
    std::string texts_;
    std::vector<Row> rows_;
};

// The items of one category for slots 0..TowerLastIndex (never beyond the
// table), sorted by text in the program's one sort order, equal texts in slot
// order. An unknown category lists nothing.
TowerListItems BuildTowerList(const TowerTable& table, int categoryIndex);

// The same items one by one.
std::vector<TowerListItem> BuildTowerListItems(const TowerTable& table, int categoryIndex);

} // namespace tessarin

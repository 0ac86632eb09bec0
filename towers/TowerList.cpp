#include "towers/TowerList.h"

#include "towers/TowerSort.h"

#include <algorithm>

namespace tessarin {

bool InTowerCategory(const TowerRecord& record, int categoryIndex) {
    switch (categoryIndex) {
    case kCategoryFavorite:
        return record.IsFavorite == 1;
    case kCategoryAirportName:
    case kCategoryAirportId:
        return record.IsAirport == 1;
    case kCategoryOther:
        return record.IsOther == 1;
    default:
        return false;
    }
}

namespace {

void AppendItemText(std::string& out, const TowerRecord& record, int categoryIndex) {
    if (categoryIndex == kCategoryAirportId) {
        out += record.AirportId;
        out += ' ';
    }
    out += record.AirportName;
    out += ' ';
    out += record.Place;
}

} // namespace

std::string TowerItemText(const TowerRecord& record, int categoryIndex) {
    std::string text;
    text.reserve(record.AirportId.size() + record.AirportName.size() + record.Place.size() + 2);
    AppendItemText(text, record, categoryIndex);
    return text;
}

TowerListItems BuildTowerList(const TowerTable& table, int categoryIndex) {
    const long last = std::min<long>({static_cast<long>(table.TowerLastIndex),
                                      static_cast<long>(table.slots.size()) - 1,
                                      static_cast<long>(kMaxTowerIndex)});
    TowerListItems items;
    std::vector<std::size_t> start; // of each text in slot order, and the end
    std::vector<int> slots;
    std::string keys;
    std::vector<std::size_t> keyStart;
    // Room for typical texts, so that the buffers seldom move while they grow.
    const auto slotCount = static_cast<std::size_t>(std::max<long>(last + 1, 0));
    items.texts_.reserve(slotCount * 48);
    keys.reserve(slotCount * 40);
    for (long i = 0; i <= last; ++i) {
        const TowerRecord& r = table.slots[static_cast<std::size_t>(i)];
        if (!InTowerCategory(r, categoryIndex))
            continue;
        start.push_back(items.texts_.size());
        AppendItemText(items.texts_, r, categoryIndex);
        slots.push_back(static_cast<int>(i));
        keyStart.push_back(keys.size());
        AppendTowerSortKey(std::string_view(items.texts_).substr(start.back()), keys);
    }
    start.push_back(items.texts_.size());
    keyStart.push_back(keys.size());
    // Texts were gathered in slot order; the stable sort keeps equal texts so.
    const std::vector<std::size_t> order =
        StableSortedOrderOfKeys(std::move(keys), std::move(keyStart));
    items.rows_.reserve(order.size());
    for (std::size_t k : order)
        items.rows_.push_back({start[k], start[k + 1] - start[k], slots[k]});
    return items;
}

std::vector<TowerListItem> BuildTowerListItems(const TowerTable& table, int categoryIndex) {
    const TowerListItems list = BuildTowerList(table, categoryIndex);
    std::vector<TowerListItem> items;
    items.reserve(list.size());
    for (std::size_t row = 0; row < list.size(); ++row)
        items.push_back({std::string(list.Text(row)), list.Slot(row)});
    return items;
}

} // namespace tessarin

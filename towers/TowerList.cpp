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

std::string TowerItemText(const TowerRecord& record, int categoryIndex) {
    std::string text;
    text.reserve(record.AirportId.size() + record.AirportName.size() + record.Place.size() + 2);
    if (categoryIndex == kCategoryAirportId) {
        text += record.AirportId;
        text += ' ';
    }
    text += record.AirportName;
    text += ' ';
    text += record.Place;
    return text;
}

std::vector<TowerListItem> BuildTowerListItems(const TowerTable& table, int categoryIndex) {
    const long last = std::min<long>({static_cast<long>(table.TowerLastIndex),
                                      static_cast<long>(table.slots.size()) - 1,
                                      static_cast<long>(kMaxTowerIndex)});
    std::vector<std::string> texts;
    std::vector<int> slots;
    for (long i = 0; i <= last; ++i) {
        const TowerRecord& r = table.slots[static_cast<std::size_t>(i)];
        if (!InTowerCategory(r, categoryIndex))
            continue;
        texts.push_back(TowerItemText(r, categoryIndex));
        slots.push_back(static_cast<int>(i));
    }
    // Texts were gathered in slot order; the stable sort keeps equal texts so.
    std::vector<std::size_t> order = StableSortedOrder(texts);
    std::vector<TowerListItem> items;
    items.reserve(order.size());
    for (std::size_t k : order)
        items.push_back({std::move(texts[k]), slots[k]});
    return items;
}

} // namespace tessarin

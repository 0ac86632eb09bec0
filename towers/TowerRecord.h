#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tessarin {

// One tower entry; fields in the order of the data file.
struct TowerRecord {
    std::string Reserved1;
    std::string Reserved2;
    std::string Latitude;
    std::string Longitude;
    std::string Altitude;
    std::int16_t IsFavorite = 0;
    std::int16_t IsAirport = 0;
    std::int16_t IsOther = 0;
    std::int16_t Reserved3 = 0;
    std::int16_t Reserved4 = 0;
    std::string AirportId;
    std::string AirportName;
    std::string Place;

    // An entry is present when latitude, longitude and altitude are all set.
    bool IsPresent() const { return !Latitude.empty() && !Longitude.empty() && !Altitude.empty(); }
    bool operator==(const TowerRecord&) const = default;

    // Makes this a newly created slot: empty texts, zero numbers.
    void Clear() {
        if (IsEmptySlot())
            return;
        *this = TowerRecord{};
    }
    bool IsEmptySlot() const {
        return Reserved1.empty() && Reserved2.empty() && Latitude.empty() && Longitude.empty() &&
               Altitude.empty() && IsFavorite == 0 && IsAirport == 0 && IsOther == 0 &&
               Reserved3 == 0 && Reserved4 == 0 && AirportId.empty() && AirportName.empty() &&
               Place.empty();
    }
};

inline constexpr int kStartupTowerSlots = 10001; // slots 0..10000 before the first load
inline constexpr int kTowerSlots = 30001;        // slots 0..30000 from the first load on
inline constexpr std::int16_t kMaxTowerIndex = 30000;

// The tower table: slots numbered from 0, and the index of the last slot in use.
struct TowerTable {
    std::vector<TowerRecord> slots = std::vector<TowerRecord>(kStartupTowerSlots);
    // Number of records read minus 1, never below 0 (0 for an empty table and
    // for a table of one record).
    std::int16_t TowerLastIndex = 0;
    // False when the last load stopped before the end of the file: the table
    // then holds only part of the file and must not be saved over it.
    bool LoadComplete = true;

    // Discards every slot and creates `count` empty ones.
    void Recreate(int count) {
        slots.assign(static_cast<std::size_t>(count), TowerRecord{});
        TowerLastIndex = 0;
    }
};

// Hand-off from the main window to the data manager for registering the
// aircraft's current position.
struct PendingAddPosition {
    std::string LatText;
    std::string LonText;
    std::string AltText;
    std::int16_t Requested = 0; // 1: the data manager opens in add-current-position mode
};

} // namespace tessarin

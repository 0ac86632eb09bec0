#pragma once

#include "towers/TowerRecord.h"

#include <optional>
#include <string>

namespace tessarin {

// What the data manager's input fields hold.
struct EntryFields {
    std::string Id;
    std::string Name;
    std::string Place;
    std::string Lat;
    std::string Lon;
    std::string Alt;
    bool Airport = false;
    bool Favorite = false;
    bool Other = false;
};

// The record the dialog writes for a new entry and for a change alike: the
// field texts, the ticks as 1 or 0, "0" and empty text in the first two
// reserved fields and 0 in the other two.
TowerRecord RecordFromFields(const EntryFields& fields);

// The fields showing a stored record; a category is ticked only when its
// flag is exactly 1.
EntryFields FieldsFromRecord(const TowerRecord& record);

// True when name, latitude, longitude and altitude are all non-empty, taken
// as they stand (the boxes trim on leaving).
bool HasRequiredData(const TowerRecord& record);

// The entry's line in the dialog's list: name, one space, place.
std::string ListItemText(const TowerRecord& record);

// The confirmations, naming the entry as it is stored.
std::string ChangeQuestionText(const TowerRecord& stored);
std::string DeleteQuestionText(const TowerRecord& stored);

// Why the record's texts cannot go into the data file unchanged, or nothing
// when they can: a "," or ";" (field separator and comment mark of the file)
// or a character that code page 932 cannot hold. The message names the field
// and the character.
std::optional<std::string> UnstorableTextReason(const TowerRecord& record);

} // namespace tessarin

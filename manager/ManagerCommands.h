#pragma once

#include "towers/TowerRecord.h"

#include <optional>
#include <string>

namespace tessarin {

// How a store, change or delete ended.
enum class CommandStatus {
    Done,       // the table and the data file hold the change
    Refused,    // checked and refused; nothing was written
    SaveFailed, // the data file could not be written; the table is as before
    NoEntry,    // the slot holds no listed entry; nothing to do
};

struct CommandOutcome {
    CommandStatus status = CommandStatus::Done;
    // Information message for the user (title "Tessarin"); empty when none.
    std::string message;
    // The slot the new entry or the change went into.
    int slot = -1;
    // After a delete: the loader's bad-line message (error icon), if any.
    std::string reloadMessage;

    bool done() const { return status == CommandStatus::Done; }
};

// True when `slot` lies within 0..TowerLastIndex and holds an entry.
bool IsListedSlot(const TowerTable& table, int slot);

// The refusal of every change while the table holds only part of the data
// file: saving it would drop the records that were not read.
std::optional<std::string> ModifyRefusal(const TowerTable& table);

// Stores `candidate` as a new entry in slot TowerLastIndex + 1 and writes the
// data file. Refused when the last load was incomplete, the table is full,
// required data is missing or a text cannot go into the file.
CommandOutcome StoreNewEntry(const std::string& path, TowerTable& table,
                             const TowerRecord& candidate);

// Overwrites the entry in `slot` with `candidate` and writes the data file.
// The caller has asked the change question first.
CommandOutcome ChangeEntry(const std::string& path, TowerTable& table, int slot,
                           const TowerRecord& candidate);

// Clears the entry in `slot`, writes the data file and reloads the table from
// it, so the remaining entries close up. The caller has asked first.
CommandOutcome DeleteEntry(const std::string& path, TowerTable& table, int slot);

} // namespace tessarin

#include "manager/ManagerCommands.h"

#include "manager/EntryFields.h"
#include "manager/ManagerTexts.h"
#include "towers/TowerFile.h"

#include <algorithm>
#include <utility>

namespace tessarin {
namespace {

CommandOutcome Refused(std::string message) {
    return {CommandStatus::Refused, std::move(message), -1, {}};
}

CommandOutcome SaveFailed(const Status& saved) {
    std::string text = manager_text::kSaveFailed.str();
    if (!saved.message.empty()) {
        text += "\r" + saved.message;
    }
    text += "\r";
    text += manager_text::kSaveFailedKept.str();
    return {CommandStatus::SaveFailed, std::move(text), -1, {}};
}

// Checks shared by the new entry and the change, in the order the user meets
// them: the required data first, then what the file cannot hold.
std::optional<std::string> CandidateRefusal(const TowerRecord& candidate) {
    if (!HasRequiredData(candidate)) {
        return manager_text::kMissingData.str();
    }
    return UnstorableTextReason(candidate);
}

} // namespace

bool IsListedSlot(const TowerTable& table, int slot) {
    const int last = std::min<int>(table.TowerLastIndex, kMaxTowerIndex);
    return slot >= 0 && slot <= last && static_cast<std::size_t>(slot) < table.slots.size() &&
           table.slots[static_cast<std::size_t>(slot)].IsPresent();
}

std::optional<std::string> ModifyRefusal(const TowerTable& table) {
    if (!table.LoadComplete) {
        return std::string(manager_text::kLoadIncomplete);
    }
    return std::nullopt;
}

CommandOutcome StoreNewEntry(const std::string& path, TowerTable& table,
                             const TowerRecord& candidate) {
    if (auto refusal = ModifyRefusal(table)) {
        return Refused(std::move(*refusal));
    }
    if (table.TowerLastIndex >= kMaxTowerIndex) {
        return Refused(manager_text::kTableFull);
    }
    if (auto refusal = CandidateRefusal(candidate)) {
        return Refused(std::move(*refusal));
    }

    const int slot = table.TowerLastIndex + 1;
    const std::size_t oldSize = table.slots.size();
    if (static_cast<std::size_t>(slot) >= oldSize) {
        // A table still at its start-up size grows to the full one.
        table.slots.resize(std::max<std::size_t>(kTowerSlots, static_cast<std::size_t>(slot) + 1));
    }
    TowerRecord& target = table.slots[static_cast<std::size_t>(slot)];
    const TowerRecord previous = target;
    target = candidate;
    table.TowerLastIndex = static_cast<std::int16_t>(slot);

    const Status saved = SaveTowerFile(path, table, table.TowerLastIndex);
    if (!saved) {
        table.slots[static_cast<std::size_t>(slot)] = previous;
        table.slots.resize(oldSize);
        table.TowerLastIndex = static_cast<std::int16_t>(slot - 1);
        return SaveFailed(saved);
    }
    return {CommandStatus::Done, manager_text::kStored, slot, {}};
}

CommandOutcome ChangeEntry(const std::string& path, TowerTable& table, int slot,
                           const TowerRecord& candidate) {
    if (auto refusal = ModifyRefusal(table)) {
        return Refused(std::move(*refusal));
    }
    if (!IsListedSlot(table, slot)) {
        return {CommandStatus::NoEntry, {}, -1, {}};
    }
    if (auto refusal = CandidateRefusal(candidate)) {
        return Refused(std::move(*refusal));
    }

    TowerRecord& target = table.slots[static_cast<std::size_t>(slot)];
    const TowerRecord previous = target;
    target = candidate;
    const Status saved = SaveTowerFile(path, table, table.TowerLastIndex);
    if (!saved) {
        table.slots[static_cast<std::size_t>(slot)] = previous;
        return SaveFailed(saved);
    }
    return {CommandStatus::Done, manager_text::kUpdated, slot, {}};
}

CommandOutcome DeleteEntry(const std::string& path, TowerTable& table, int slot) {
    if (auto refusal = ModifyRefusal(table)) {
        return Refused(std::move(*refusal));
    }
    if (!IsListedSlot(table, slot)) {
        return {CommandStatus::NoEntry, {}, -1, {}};
    }

    TowerRecord& target = table.slots[static_cast<std::size_t>(slot)];
    const TowerRecord previous = target;
    target = TowerRecord{};
    const Status saved = SaveTowerFile(path, table, table.TowerLastIndex);
    if (!saved) {
        table.slots[static_cast<std::size_t>(slot)] = previous;
        return SaveFailed(saved);
    }

    const TowerLoadResult loaded = LoadTowerTable(path, table);
    CommandOutcome outcome{CommandStatus::Done, {}, slot, {}};
    outcome.reloadMessage = loaded.badLineMessage;
    return outcome;
}

} // namespace tessarin

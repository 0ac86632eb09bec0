#include "app/ImportMessages.h"

#include "app/MainTexts.h"
#include "i18n/UiText.h"
#include "towers/FlightGearImport.h"
#include "towers/TowerRecord.h"

#include <string>

namespace tessarin {

std::string FlightGearImportMessage(const FlightGearImportOutcome& outcome) {
    if (outcome.overLimit)
        return Fill(texts::kImportTooMany,
                    {std::to_string(kTowerSlots), std::to_string(outcome.recordsAfter)});
    if (!outcome.status)
        return ImportFailureMessage(outcome.reason, outcome.failedFile);
    std::string text =
        Fill(texts::kImportCounts, {std::to_string(outcome.added), std::to_string(outcome.known)});
    if (outcome.unplaceable > 0) {
        text += '\r';
        text += Fill(texts::kImportUnplaceable, {std::to_string(outcome.unplaceable)});
    }
    return text;
}

std::string ImportFailureMessage(const std::string& reason, const std::string& file) {
    std::string text = texts::kImportFailed;
    if (!reason.empty())
        text += '\r' + reason;
    if (!file.empty())
        text += '\r' + Fill(Tr("tessarin::frmMain", "ﾌｧｲﾙ: %1"), {file});
    return text;
}

std::string ImportProgressText(std::size_t records) {
    return Fill(texts::kImportProgress, {std::to_string(records)});
}

} // namespace tessarin

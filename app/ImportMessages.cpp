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
        return texts::kImportFailed;
    return Fill(texts::kImportCounts,
                {std::to_string(outcome.added), std::to_string(outcome.known)});
}

std::string ImportProgressText(std::size_t records) {
    return Fill(texts::kImportProgress, {std::to_string(records)});
}

} // namespace tessarin

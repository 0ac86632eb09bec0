#include "app/ImportMessages.h"

#include "app/MainTexts.h"
#include "i18n/UiText.h"
#include "towers/FlightGearImport.h"
#include "towers/TowerRecord.h"

#include <string>

namespace tessarin {

namespace {

// One line for each reason records were left out.
std::string LeftOutLines(const ImportOutcome& outcome) {
    std::string text;
    auto add = [&](const UiText& what, int count) {
        if (count > 0)
            text += '\r' + Fill(what, {std::to_string(count)});
    };
    add(texts::kImportTooLong, outcome.tooLong);
    add(texts::kImportUnreadable, outcome.unreadable);
    add(texts::kImportMalformed, outcome.malformed);
    return text;
}

// The ending both imports share: the record limit passed, a failure, or
// `done` with the records left out.
std::string EndMessage(const ImportOutcome& outcome, const std::string& done) {
    if (outcome.overLimit)
        return Fill(texts::kImportTooMany,
                    {std::to_string(kTowerSlots), std::to_string(outcome.recordsAfter)});
    // The user can mend the file only when told what is wrong with which
    // (the notice, a character named, is that reason).
    if (!outcome.status)
        return ImportFailureMessage(outcome.reason, outcome.failedFile);
    return done + LeftOutLines(outcome);
}

} // namespace

std::string TowerImportMessage(const ImportOutcome& outcome) {
    return EndMessage(outcome, texts::kImportDone);
}

std::string FlightGearImportMessage(const ImportOutcome& outcome) {
    return EndMessage(outcome, Fill(texts::kImportCounts, {std::to_string(outcome.added),
                                                           std::to_string(outcome.known)}));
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

#include "app/ImportMessages.h"

#include "app/MainTexts.h"
#include "towers/FlightGearImport.h"
#include "towers/TowerRecord.h"

#include <initializer_list>
#include <vector>

namespace tessarin {

std::string FillNumbers(std::string text, std::initializer_list<long long> values) {
    const std::vector<long long> numbers(values);
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char next = i + 1 < text.size() ? text[i + 1] : '\0';
        const std::size_t k = static_cast<std::size_t>(next - '1');
        if (text[i] == '%' && next >= '1' && next <= '9' && k < numbers.size()) {
            out += std::to_string(numbers[k]);
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string FlightGearImportMessage(const FlightGearImportOutcome& outcome) {
    if (outcome.overLimit)
        return FillNumbers(texts::kImportTooMany, {kTowerSlots, outcome.recordsAfter});
    if (!outcome.status)
        return texts::kImportFailed;
    std::string text = FillNumbers(texts::kImportCounts, {outcome.added, outcome.known});
    if (outcome.unplaceable > 0) {
        text += '\r';
        text += FillNumbers(texts::kImportUnplaceable, {outcome.unplaceable});
    }
    return text;
}

std::string ImportProgressText(std::size_t records) {
    return FillNumbers(texts::kImportProgress, {static_cast<long long>(records)});
}

} // namespace tessarin

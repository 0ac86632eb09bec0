#include "settings/ConfigRules.h"

#include "settings/IniNumber.h"

#include <limits>

namespace tessarin::config {

const std::array<Choice, 9> kAngleChoices{{
    {TrText("tessarin::frmConfig", "40feet"), 40},
    {TrText("tessarin::frmConfig", "60feet"), 60},
    {TrText("tessarin::frmConfig", "100feet（小型機）"), 100},
    {TrText("tessarin::frmConfig", "150feet "), 150},
    {TrText("tessarin::frmConfig", "200feet (中型機）"), 200},
    {TrText("tessarin::frmConfig", "250feet"), 250},
    {TrText("tessarin::frmConfig", "300feet（大型機）"), 300},
    {TrText("tessarin::frmConfig", "400feet "), 400},
    {TrText("tessarin::frmConfig", "500feet "), 500},
}};

const std::array<Choice, 5> kLongViewChoices{{
    {TrText("tessarin::frmConfig", "使用しない"), 0},
    {TrText("tessarin::frmConfig", "ときどき"), 2},
    {TrText("tessarin::frmConfig", "50％の確率で"), 4},
    {TrText("tessarin::frmConfig", "頻繁に"), 6},
    {TrText("tessarin::frmConfig", "すべて長距離ビューとする"), 8},
}};

namespace {

// Seconds typed in a box as milliseconds for the record, if they fit.
std::optional<std::int32_t> Milliseconds(const std::string& digits) {
    auto seconds = ParseWholeNumberAs<std::int32_t>(digits);
    if (!seconds || *seconds > std::numeric_limits<std::int32_t>::max() / 1000) {
        return std::nullopt;
    }
    return *seconds * 1000;
}

bool ValidIndex(int index, std::size_t count) {
    return index >= 0 && static_cast<std::size_t>(index) < count;
}

} // namespace

std::string SecondsText(std::int32_t milliseconds) {
    const std::int64_t ms = milliseconds;
    const std::int64_t magnitude = ms < 0 ? -ms : ms;
    std::string text;
    if (ms < 0)
        text.push_back('-');
    text += std::to_string(magnitude / 1000);
    int fraction = static_cast<int>(magnitude % 1000);
    if (fraction != 0) {
        text.push_back('.');
        for (int unit = 100; fraction != 0; unit /= 10) {
            text.push_back(static_cast<char>('0' + fraction / unit));
            fraction %= unit;
        }
    }
    return text;
}

int ChoiceIndex(std::span<const Choice> choices, int value, int fallback) {
    for (std::size_t i = 0; i < choices.size(); ++i) {
        if (choices[i].data == value)
            return static_cast<int>(i);
    }
    return fallback;
}

ConfigForm FormFromSettings(const AppSettings& s) {
    ConfigForm f;
    f.interval = s.VIEWINT != 0 ? SecondsText(s.VIEWINT) : "10";
    f.minDist = std::to_string(s.VIEWCUTDIST);
    f.minAlt = std::to_string(s.VIEWCUTALT);
    f.longInterval = s.LONGVIEWINT != 0 ? SecondsText(s.LONGVIEWINT) : "30";
    f.fsActive = s.FSSETFOCUS == 1;
    f.autoZoom = s.AUTOZOOM != 0;
    f.angleIndex = ChoiceIndex(kAngleChoices, s.OFFSETDIST, kAngleFallback);
    f.longViewIndex = ChoiceIndex(kLongViewChoices, s.LONGVIEWRATE, kLongViewFallback);
    return f;
}

ConfigForm DefaultForm() {
    return ConfigForm{true, "14", kAngleFallback, "0", "0", kLongViewFallback, "30"};
}

bool KeyPasses(char32_t c) {
    return (c >= U'0' && c <= U'9') || c == 8;
}

bool TypedCharacterFits(int length, int selectedLength, int maxTyped) {
    return length - selectedLength + 1 <= maxTyped;
}

FocusLoss IntervalLostFocus(const std::string& text) {
    if (text.empty())
        return {std::to_string(kIntervalMin), false};
    FocusLoss r{text, !IsAllDigits(text)};
    if (auto whole = ParseWholeNumber(text)) {
        if (*whole < kIntervalMin)
            r.text = std::to_string(kIntervalMin);
        if (*whole > kIntervalMax)
            r.text = std::to_string(kIntervalMax);
    } else if (!r.invalid) {
        // Digits too many for any number: far above the range.
        r.text = std::to_string(kIntervalMax);
    }
    return r;
}

FocusLoss AmountLostFocus(const std::string& text) {
    if (text.empty())
        return {"0", false};
    return {text, !IsAllDigits(text)};
}

// The comparison uses the whole-number value, so that a fraction such as
// 5.4 or 59.7 never steps out of 5..60.
std::string StepUp(const std::string& text) {
    auto whole = ParseWholeNumber(text);
    if (!whole || *whole >= kIntervalMax)
        return text;
    return std::to_string(*whole + 1);
}

std::string StepDown(const std::string& text) {
    auto whole = ParseWholeNumber(text);
    if (!whole || *whole <= kIntervalMin)
        return text;
    return std::to_string(*whole - 1);
}

bool InputsAreValid(const ConfigForm& f) {
    // In this order; a number that does not fit its field cannot be read
    // from its box and fails as well.
    return f.interval != "0" && IsAllDigits(f.interval) && Milliseconds(f.interval) &&
           ValidIndex(f.angleIndex, kAngleChoices.size()) &&
           ValidIndex(f.longViewIndex, kLongViewChoices.size()) && IsAllDigits(f.longInterval) &&
           Milliseconds(f.longInterval) && IsAllDigits(f.minDist) &&
           ParseWholeNumberAs<std::int16_t>(f.minDist) && IsAllDigits(f.minAlt) &&
           ParseWholeNumberAs<std::int32_t>(f.minAlt);
}

bool StoreForm(const ConfigForm& f, AppSettings& settings) {
    if (!InputsAreValid(f))
        return false;
    // Built on a copy and assigned at once: a camera step reading the record
    // sees either all old or all new values.
    AppSettings s = settings;
    s.VIEWINT = *Milliseconds(f.interval);
    s.OFFSETDIST = kAngleChoices[static_cast<std::size_t>(f.angleIndex)].data;
    s.LONGVIEWRATE = kLongViewChoices[static_cast<std::size_t>(f.longViewIndex)].data;
    s.LONGVIEWINT = *Milliseconds(f.longInterval);
    s.VIEWCUTDIST = *ParseWholeNumberAs<std::int16_t>(f.minDist);
    s.VIEWCUTALT = *ParseWholeNumberAs<std::int32_t>(f.minAlt);
    s.FSSETFOCUS = f.fsActive ? 1 : 0;
    s.AUTOZOOM = f.autoZoom ? 1 : 0;
    settings = s;
    return true;
}

} // namespace tessarin::config

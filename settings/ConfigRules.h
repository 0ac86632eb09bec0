#pragma once

#include "i18n/UiText.h"
#include "settings/AppSettings.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

// The value rules of the options dialog, apart from its window: what the
// controls show for a record, how typed text is filtered, checked and
// clamped, and what OK stores.
namespace tessarin::config {

// One drop-down entry: its text and the value stored for it.
struct Choice {
    UiText text;
    std::int16_t data;
};

// CmbAngle: aircraft-to-camera distances in feet (OFFSETDIST).
extern const std::array<Choice, 9> kAngleChoices;
// CmbLongView: long-distance view chance in eighths (LONGVIEWRATE).
extern const std::array<Choice, 5> kLongViewChoices;
inline constexpr int kAngleFallback = 4;    // "200feet (中型機）"
inline constexpr int kLongViewFallback = 1; // "ときどき"

inline constexpr int kIntervalMin = 5; // seconds
inline constexpr int kIntervalMax = 60;

inline constexpr const char* kTitle = "Tessarin";
inline constexpr UiText kBadFieldMessage = TrText("tessarin::frmConfig", "ﾃﾞｰﾀが不正です。");
inline constexpr UiText kBadInputMessage = TrText("tessarin::frmConfig", "入力ﾃﾞｰﾀが不正です。");

// The contents of the dialog's controls.
struct ConfigForm {
    bool fsActive = false;    // ChkFSActive
    std::string interval;     // TxtInterval, seconds
    int angleIndex = -1;      // CmbAngle, -1 when nothing is selected
    std::string minDist;      // TxtMinDist, nautical miles
    std::string minAlt;       // TxtMinAlt, feet
    int longViewIndex = -1;   // CmbLongView
    std::string longInterval; // TxtLongInt, seconds
    bool autoZoom = true;     // ChkAutoZoom

    bool operator==(const ConfigForm&) const = default;
};

// Milliseconds as seconds in plain decimal without trailing zeros: 14000 is
// "14", 14500 "14.5", 1 "0.001".
std::string SecondsText(std::int32_t milliseconds);

// The index of the entry whose data equals value, or fallback.
int ChoiceIndex(std::span<const Choice> choices, int value, int fallback);

// What the controls show for the record when the dialog opens.
ConfigForm FormFromSettings(const AppSettings& settings);

// The controls after "ﾃﾞﾌｫﾙﾄ".
ConfigForm DefaultForm();

// The key filter of the four boxes: the digits and backspace pass.
bool KeyPasses(char32_t c);

// Whether a typed character fits a box that takes at most maxTyped characters
// (text already set by the program may be longer; it then takes none).
bool TypedCharacterFits(int length, int selectedLength, int maxTyped);

// What a box holds after it loses the focus, and whether its text must be
// reported with kBadFieldMessage (the focus then goes back to it).
struct FocusLoss {
    std::string text;
    bool invalid = false;
};
// TxtInterval and TxtLongInt: empty gives "5"; otherwise non-digits are
// reported, and a number is clamped to 5..60 by its whole-number value.
FocusLoss IntervalLostFocus(const std::string& text);
// TxtMinDist and TxtMinAlt: empty gives "0"; non-digits are reported.
FocusLoss AmountLostFocus(const std::string& text);

// The step buttons: the box's text after one step, within 5..60. A box that
// does not hold a number is left as it is.
std::string StepUp(const std::string& text);
std::string StepDown(const std::string& text);

// The check made before OK stores anything.
bool InputsAreValid(const ConfigForm& form);

// OK: stores the seven fields into the record in one step and returns true,
// or leaves the record untouched and returns false when the inputs are not
// valid.
bool StoreForm(const ConfigForm& form, AppSettings& settings);

} // namespace tessarin::config

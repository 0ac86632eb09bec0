#include "manager/EntryFields.h"
#include "i18n/UiText.h"

#include "manager/ManagerTexts.h"
#include "textfile/Cp932.h"
#include "textfile/Utf8.h"

#include <algorithm>
#include <string_view>
#include <utility>

namespace tessarin {
namespace {

constexpr const char* kQuoteOpen = "’";
constexpr const char* kQuoteClose = "’";

std::string QuotedEntry(const TowerRecord& r) {
    std::string text;
    text.append(kQuoteOpen).append(r.AirportName).append(" ").append(r.Place).append(kQuoteClose);
    return text;
}

std::optional<std::string> FieldReason(const std::string& fieldName, std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t len = utf8::LenientLength(text, i);
        const std::string_view ch = text.substr(i, len);
        if (ch == "," || ch == ";") {
            return Fill(Tr("tessarin::frmManager",
                           "%1の文字 ’%2’ はﾃﾞｰﾀﾌｧｲﾙの区切りに使われるため使用できません。"),
                        {fieldName, ch});
        }
        if (!cp932::CanEncode(ch)) {
            return Fill(Tr("tessarin::frmManager", "%1の文字 ’%2’ はﾃﾞｰﾀﾌｧｲﾙに保存できません。"),
                        {fieldName, ch});
        }
        i += len;
    }
    return std::nullopt;
}

} // namespace

TowerRecord RecordFromFields(const EntryFields& f) {
    TowerRecord r;
    r.Reserved1 = std::string(1, '0');
    r.Reserved2.clear();
    r.Latitude = f.Lat;
    r.Longitude = f.Lon;
    r.Altitude = f.Alt;
    r.IsFavorite = f.Favorite ? 1 : 0;
    r.IsAirport = f.Airport ? 1 : 0;
    r.IsOther = f.Other ? 1 : 0;
    r.Reserved3 = 0;
    r.Reserved4 = 0;
    r.AirportId = f.Id;
    r.AirportName = f.Name;
    r.Place = f.Place;
    return r;
}

EntryFields FieldsFromRecord(const TowerRecord& r) {
    EntryFields f;
    f.Id = r.AirportId;
    f.Name = r.AirportName;
    f.Place = r.Place;
    f.Lat = r.Latitude;
    f.Lon = r.Longitude;
    f.Alt = r.Altitude;
    f.Airport = r.IsAirport == 1;
    f.Favorite = r.IsFavorite == 1;
    f.Other = r.IsOther == 1;
    return f;
}

bool HasRequiredData(const TowerRecord& r) {
    return !r.Latitude.empty() && !r.Longitude.empty() && !r.Altitude.empty() &&
           !r.AirportName.empty();
}

std::string ListItemText(const TowerRecord& r) {
    std::string text;
    text.append(r.AirportName).append(" ").append(r.Place);
    return text;
}

std::string ChangeQuestionText(const TowerRecord& stored) {
    return Fill(Tr("tessarin::frmManager", "%1のﾃﾞｰﾀを書換えます。\rよろしいですか？"),
                {QuotedEntry(stored)});
}

std::string DeleteQuestionText(const TowerRecord& stored) {
    return Fill(Tr("tessarin::frmManager", "%1のﾃﾞｰﾀを削除します。\r\rよろしいですか？"),
                {QuotedEntry(stored)});
}

std::optional<std::string> UnstorableTextReason(const TowerRecord& r) {
    using namespace manager_text;
    const std::pair<UiText, const std::string*> fields[] = {
        {kFieldId, &r.AirportId}, {kFieldName, &r.AirportName}, {kFieldPlace, &r.Place},
        {kFieldLat, &r.Latitude}, {kFieldLon, &r.Longitude},    {kFieldAlt, &r.Altitude},
    };
    for (const auto& [name, text] : fields) {
        if (auto reason = FieldReason(name.str(), *text)) {
            return reason;
        }
    }
    return std::nullopt;
}

} // namespace tessarin

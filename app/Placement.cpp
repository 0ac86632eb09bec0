#include "app/Placement.h"
#include "i18n/UiText.h"

#include "geo/CoordText.h"
#include "towers/SpaceTrim.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string_view>

namespace tessarin {
namespace {

std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

// A field of a coordinate text as the coordinate reader takes it.
bool IsWholeField(std::string_view field) {
    field = TrimBlanks(field);
    if (!field.empty() && field.front() == '+')
        field.remove_prefix(1);
    if (field.empty())
        return false;
    std::int16_t value = 0;
    const auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), value);
    return ec == std::errc() && end == field.data() + field.size();
}

} // namespace

bool CoordTextReadsAsNumbers(const std::string& text) {
    const std::string_view t(text);
    const auto first = t.find(':');
    if (first == std::string_view::npos)
        return false;
    const std::string_view rest = t.substr(first + 1);
    const auto second = rest.find(':');
    if (second == std::string_view::npos)
        return false;
    const std::string fraction = (std::string(rest.substr(second + 1)) + "0000").substr(0, 4);
    return IsWholeField(t.substr(0, first)) && IsWholeField(rest.substr(0, second)) &&
           IsWholeField(fraction);
}

bool AltitudeFeetOf(const std::string& text, double& feet) {
    std::string_view t = spaces::Trim(text);
    if (!t.empty() && t.front() == '+')
        t.remove_prefix(1);
    if (t.empty())
        return false;
    double value = 0;
    const auto [end, ec] =
        std::from_chars(t.data(), t.data() + t.size(), value, std::chars_format::fixed);
    if (ec != std::errc() || end != t.data() + t.size() || !std::isfinite(value))
        return false;
    feet = value;
    return true;
}

TowerPlacement PlacementOf(const TowerRecord& record) {
    TowerPlacement p;
    const std::string lat(spaces::Trim(record.Latitude));
    const std::string lon(spaces::Trim(record.Longitude));
    if (!CoordTextReadsAsNumbers(lat))
        p.badFields.push_back(Tr("tessarin::Placement", "緯度"));
    if (!CoordTextReadsAsNumbers(lon))
        p.badFields.push_back(Tr("tessarin::Placement", "経度"));
    double feet = 0;
    if (!AltitudeFeetOf(record.Altitude, feet))
        p.badFields.push_back(Tr("tessarin::Placement", "高度"));
    if (!p.badFields.empty())
        return p;
    p.position = CoordTextToPosition(lat, lon);
    p.position.AltFeet = feet + 1;
    p.ok = true;
    return p;
}

std::string UnplaceableMessage(const TowerRecord& record,
                               const std::vector<std::string>& badFields) {
    std::string fields;
    for (const std::string& f : badFields) {
        if (!fields.empty())
            fields += Tr("tessarin::Placement", "、");
        fields += f;
    }
    return Fill(Tr("tessarin::Placement",
                   "ﾀﾜｰを移動できません。\r%1 %2\rこの地点の%3が数値として読めません。\r"
                   "’ﾂｰﾙ’→’ﾃﾞｰﾀ管理’で修正して下さい。"),
                {record.AirportName, record.Place, fields});
}

} // namespace tessarin

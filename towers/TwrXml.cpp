#include "towers/TwrXml.h"

#include <QByteArray>
#include <QString>
#include <QXmlStreamReader>

#include <charconv>
#include <cmath>
#include <vector>

namespace tessarin {
namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// A finite number within [low, high], with blanks around it and one optional
// "+" (FlightGear writes one before positive values); nothing else counts.
std::optional<double> Number(const QString& element, double low, double high) {
    const std::string bytes = element.toStdString();
    std::string_view text(bytes);
    while (!text.empty() && IsSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back()))
        text.remove_suffix(1);
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-')
            return std::nullopt;
    }
    double value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end)
        return std::nullopt;
    // from_chars takes "nan" and "inf"; no tower stands there.
    if (!std::isfinite(value) || value < low || value > high)
        return std::nullopt;
    return value;
}

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace

std::optional<TwrTower> ReadTwrXml(std::string_view text) {
    if (text.size() > kTwrXmlLimit)
        return std::nullopt;
    QXmlStreamReader xml(QByteArray::fromRawData(text.data(), static_cast<qsizetype>(text.size())));
    std::vector<QString> open; // element names from the root down
    int towers = 0;            // <tower> elements seen under the root
    int twrs = 0;              // <twr> elements seen in the first tower
    std::optional<double> lat, lon, elev;

    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::EndElement) {
            open.pop_back();
            continue;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        const QString name = xml.name().toString();
        if (open.empty()) {
            if (name != QLatin1String("PropertyList"))
                return std::nullopt;
        } else if (open.size() == 1 && name == QLatin1String("tower")) {
            ++towers;
        } else if (open.size() == 2 && towers == 1 && open[1] == QLatin1String("tower") &&
                   name == QLatin1String("twr")) {
            ++twrs;
        } else if (open.size() == 3 && towers == 1 && twrs == 1 &&
                   open[1] == QLatin1String("tower") && open[2] == QLatin1String("twr")) {
            // A value of the first twr of the first tower: the first of each.
            std::optional<double>* value = nullptr;
            double low = 0;
            double high = 0;
            if (name == QLatin1String("lat") && !lat) {
                value = &lat;
                low = -90;
                high = 90;
            } else if (name == QLatin1String("lon") && !lon) {
                value = &lon;
                low = -180;
                high = 180;
            } else if (name == QLatin1String("elev-m") && !elev) {
                // Above the field: no tower is taller, none stands deeper.
                value = &elev;
                low = -kTwrHeightLimitM;
                high = kTwrHeightLimitM;
            }
            if (value) {
                const QString element =
                    xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
                if (xml.hasError())
                    break;
                *value = Number(element, low, high);
                if (!*value)
                    return std::nullopt; // FlightGear would not place a tower from it
                continue;                // the element's end is read
            }
        }
        open.push_back(name);
    }
    if (xml.hasError() || !lat || !lon)
        return std::nullopt;
    return TwrTower{*lat, *lon, elev.value_or(0.0)};
}

std::string TwrFileIcao(std::string_view fileName) {
    constexpr std::string_view kEnd = ".twr.xml";
    if (fileName.size() <= kEnd.size())
        return {};
    const std::string_view tail = fileName.substr(fileName.size() - kEnd.size());
    for (std::size_t k = 0; k < kEnd.size(); ++k) {
        if (Lower(tail[k]) != kEnd[k])
            return {};
    }
    return std::string(fileName.substr(0, fileName.size() - kEnd.size()));
}

} // namespace tessarin

#include "towers/TwrXml.h"

#include "i18n/UiText.h"
#include "textfile/Utf8.h"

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

enum class NumberFault { None, NotFinite, OutOfRange };

// A finite number within [low, high], with blanks around it and one optional
// "+" (FlightGear writes one before positive values); nothing else counts.
// `text` receives the element's text without its blanks.
NumberFault Number(const QString& element, double low, double high, double& value,
                   std::string& text) {
    const std::string bytes = element.toStdString();
    std::string_view t(bytes);
    while (!t.empty() && IsSpace(t.front()))
        t.remove_prefix(1);
    while (!t.empty() && IsSpace(t.back()))
        t.remove_suffix(1);
    text.assign(t);
    if (!t.empty() && t.front() == '+') {
        t.remove_prefix(1);
        if (!t.empty() && t.front() == '-')
            return NumberFault::NotFinite;
    }
    const char* end = t.data() + t.size();
    const auto [ptr, ec] = std::from_chars(t.data(), end, value);
    if (t.empty() || ec != std::errc() || ptr != end)
        return NumberFault::NotFinite;
    // from_chars takes "nan" and "inf"; no tower stands there.
    if (!std::isfinite(value))
        return NumberFault::NotFinite;
    return value < low || value > high ? NumberFault::OutOfRange : NumberFault::None;
}

// An element's text as the user is shown it: a long one cut short.
std::string Shown(const std::string& text) {
    constexpr std::size_t kShown = 40;
    return utf8::CountLenient(text) <= kShown
               ? text
               : text.substr(0, utf8::OffsetAfter(text, kShown)) + "...";
}

std::string Line(qint64 line) {
    return std::to_string(line);
}

std::string Limit(double value) {
    return std::to_string(static_cast<long>(value));
}

TwrXmlReading Refused(std::string reason) {
    return TwrXmlReading{std::nullopt, std::move(reason)};
}

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace

TwrXmlReading ReadTwrXmlWithReason(std::string_view text) {
    if (text.size() > kTwrXmlLimit)
        return Refused(TwrXmlTooLarge());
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
                return Refused(Fill(
                    Tr("tessarin::TwrXml", "%1 行目: 最上位の要素が PropertyList ではありません。"),
                    {Line(xml.lineNumber())}));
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
                const qint64 line = xml.lineNumber();
                const QString element =
                    xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
                if (xml.hasError())
                    break;
                double number = 0;
                std::string shown;
                // FlightGear would not place a tower from it.
                switch (Number(element, low, high, number, shown)) {
                case NumberFault::NotFinite:
                    return Refused(Fill(
                        Tr("tessarin::TwrXml", "%1 行目: %2 の値「%3」が有限の数ではありません。"),
                        {Line(line), name.toStdString(), Shown(shown)}));
                case NumberFault::OutOfRange:
                    return Refused(Fill(
                        Tr("tessarin::TwrXml",
                           "%1 行目: %2 の値「%3」が %4 から %5 の範囲の外です。"),
                        {Line(line), name.toStdString(), Shown(shown), Limit(low), Limit(high)}));
                case NumberFault::None:
                    *value = number;
                    break;
                }
                continue; // the element's end is read
            }
        }
        open.push_back(name);
    }
    if (xml.hasError()) {
        return Refused(Fill(Tr("tessarin::TwrXml", "%1 行目: XML として読めません (%2)。"),
                            {Line(xml.lineNumber()), xml.errorString().toStdString()}));
    }
    if (!lat || !lon) {
        return Refused(
            Fill(Tr("tessarin::TwrXml", "最初の tower の最初の twr に %1 がありません。"),
                 {lat ? "lon" : "lat"}));
    }
    return TwrXmlReading{TwrTower{*lat, *lon, elev.value_or(0.0)}, {}};
}

std::optional<TwrTower> ReadTwrXml(std::string_view text) {
    return ReadTwrXmlWithReason(text).tower;
}

std::string TwrXmlTooLarge() {
    return Fill(Tr("tessarin::TwrXml", "twr.xml が %1 ﾊﾞｲﾄを超えています。"),
                {std::to_string(kTwrXmlLimit)});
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

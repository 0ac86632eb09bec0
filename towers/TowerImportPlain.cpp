#include "towers/TowerImport.h"

#include "towers/TowerFormat.h"

namespace tessarin {
namespace {

// Step by step as the merge is defined, on copies; no shared helpers with
// the fast merge, so that the two check each other.
std::string Trim(const std::string& s) {
    auto b = s.find_first_not_of(' ');
    if (b == std::string::npos)
        return {};
    auto e = s.find_last_not_of(' ');
    return s.substr(b, e - b + 1);
}

bool Starts(const std::string& s) {
    return s.rfind("\r\n", 0) == 0;
}
bool Ends(const std::string& s) {
    return s.size() >= 2 && s.compare(s.size() - 2, 2, "\r\n") == 0;
}

} // namespace

std::string MergeNewTowerLinesPlain(std::string_view dataText, std::string_view importText) {
    // Cut the header's length in characters (UTF-8 sequences count one).
    std::string searched(dataText);
    std::size_t chars = 0, i = 0;
    while (i < searched.size() && chars < kTowerHeaderChars) {
        unsigned char c = static_cast<unsigned char>(searched[i]);
        i += c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        ++chars;
    }
    searched = i < searched.size() ? searched.substr(i) : std::string();

    std::string text = Trim(std::string(importText));
    while (Starts(text))
        text = Trim(text.substr(2));
    std::string result;
    while (!text.empty()) {
        auto p = text.find("\r\n");
        std::string line = p == std::string::npos ? text : text.substr(0, p);
        int commas = 0;
        std::size_t second = 0, fifth = 0;
        for (std::size_t k = 0; k < line.size(); ++k) {
            if (line[k] != ',')
                continue;
            ++commas;
            if (commas == 2)
                second = k;
            if (commas == 5)
                fifth = k;
        }
        if (commas >= 5) {
            std::string position = line.substr(second + 1, fifth - second - 1);
            if (searched.find(position) == std::string::npos)
                result += line + "\r\n";
        }
        if (p == std::string::npos)
            break;
        text = Trim(text.substr(p + 2));
        while (Starts(text))
            text = Trim(text.substr(2));
        while (Ends(text))
            text = Trim(text.substr(0, text.size() - 2));
    }
    return result;
}

} // namespace tessarin

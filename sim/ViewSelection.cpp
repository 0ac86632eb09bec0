#include "sim/ViewSelection.h"

namespace tessarin::props {

const std::vector<int>& ViewIndices() {
    static const std::vector<int> indices = [] {
        std::vector<int> v;
        for (int n = 0; n < 32; ++n)
            v.push_back(n);
        for (int n = 100; n < 116; ++n)
            v.push_back(n);
        return v;
    }();
    return indices;
}

std::string ViewNameBatch() {
    std::string out;
    for (int n : ViewIndices()) {
        out += "get /sim/view[";
        out += std::to_string(n);
        out += "]/name\r\n";
    }
    return out;
}

std::optional<int> TowerViewNumber(const std::vector<std::string>& names) {
    int number = 0;
    for (const std::string& name : names) {
        if (name.empty())
            continue;
        if (name == kTowerViewName)
            return number;
        ++number;
    }
    return std::nullopt;
}

std::optional<int> TowerViewIndex(const std::vector<std::string>& names) {
    const std::vector<int>& indices = ViewIndices();
    for (std::size_t i = 0; i < names.size() && i < indices.size(); ++i) {
        if (names[i] == kTowerViewName)
            return indices[i];
    }
    return std::nullopt;
}

std::string DefaultFieldOfViewGet(int viewIndex) {
    return "get /sim/view[" + std::to_string(viewIndex) + "]/config/default-field-of-view-deg\r\n";
}

std::string SelectViewCommand(int viewNumber) {
    std::string out = "set ";
    out += kCurrentViewPath;
    out += ' ';
    out += std::to_string(viewNumber);
    out += "\r\n";
    return out;
}

} // namespace tessarin::props

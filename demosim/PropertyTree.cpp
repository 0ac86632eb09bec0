#include "demosim/PropertyTree.h"

#include <clocale>
#include <cstdlib>
#include <iomanip>
#include <locale.h>
#include <locale>
#include <sstream>

namespace tessarin::demosim {

namespace {

// Numbers are read and written in the C locale whatever the desktop's locale
// is, as the protocol always uses a decimal point.
locale_t CLocale() {
    static locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return loc;
}

double ParseDouble(const std::string& text) {
    return strtod_l(text.c_str(), nullptr, CLocale());
}

long ParseLong(const std::string& text, int base) {
    return strtol_l(text.c_str(), nullptr, base, CLocale());
}

bool IsAsciiAlpha(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsNameChar(char c) {
    return IsAsciiAlpha(c) || IsAsciiDigit(c) || c == '_' || c == '-' || c == '.';
}

struct Component {
    std::string name;
    int index = 0;
};

// Parses "name" or "name[index]"; returns the error message or empty.
std::string ParseComponent(std::string_view text, Component& out) {
    if (!IsAsciiAlpha(text[0]) && text[0] != '_') {
        return "name must begin with alpha or '_'";
    }
    std::size_t i = 0;
    while (i < text.size() && IsNameChar(text[i])) {
        ++i;
    }
    out.name.assign(text.substr(0, i));
    out.index = 0;
    if (i == text.size()) {
        return {};
    }
    if (text[i] != '[') {
        return "name may contain only ._- and alphanumeric characters";
    }
    ++i;
    long index = 0;
    std::size_t digits = 0;
    while (i < text.size() && IsAsciiDigit(text[i])) {
        index = index * 10 + (text[i] - '0');
        if (index > 1000000) {
            return "index too large";
        }
        ++i;
        ++digits;
    }
    if (i == text.size() || text[i] != ']' || digits == 0) {
        return "unterminated index (looking for ']')";
    }
    if (i + 1 != text.size()) {
        return "expected '/' after index";
    }
    out.index = static_cast<int>(index);
    return {};
}

} // namespace

const char* TypeName(PropType type) {
    switch (type) {
    case PropType::None:
        return "none";
    case PropType::Unspecified:
        return "unspecified";
    case PropType::Bool:
        return "bool";
    case PropType::Int:
        return "int";
    case PropType::Double:
        return "double";
    case PropType::String:
        return "string";
    }
    return "unknown";
}

std::string FormatDouble(double value) {
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << std::setprecision(10) << value;
    return out.str();
}

PropNode::PropNode(std::string name, int index, PropNode* parent)
    : name_(std::move(name)), index_(index), parent_(parent) {}

std::string PropNode::DisplayName() const {
    if (index_ == 0) {
        return name_;
    }
    return name_ + "[" + std::to_string(index_) + "]";
}

std::string PropNode::Path() const {
    if (parent_ == nullptr) {
        return {};
    }
    return parent_->Path() + "/" + DisplayName();
}

std::string PropNode::IndexedPath() const {
    if (parent_ == nullptr) {
        return {};
    }
    return parent_->IndexedPath() + "/" + name_ + "[" + std::to_string(index_) + "]";
}

std::string PropNode::StringValue() const {
    switch (type_) {
    case PropType::None:
        return {};
    case PropType::Bool:
        return bool_ ? "true" : "false";
    case PropType::Int:
        return std::to_string(int_);
    case PropType::Double:
        return FormatDouble(double_);
    case PropType::Unspecified:
    case PropType::String:
        return string_;
    }
    return {};
}

double PropNode::DoubleValue() const {
    switch (type_) {
    case PropType::Bool:
        return bool_ ? 1.0 : 0.0;
    case PropType::Int:
        return int_;
    case PropType::Double:
        return double_;
    case PropType::Unspecified:
    case PropType::String:
        return ParseDouble(string_);
    case PropType::None:
        break;
    }
    return 0.0;
}

bool PropNode::BoolValue() const {
    switch (type_) {
    case PropType::Bool:
        return bool_;
    case PropType::Int:
        return int_ != 0;
    case PropType::Double:
        return double_ != 0.0;
    case PropType::Unspecified:
    case PropType::String:
        return string_ == "true" || ParseLong(string_, 10) != 0;
    case PropType::None:
        break;
    }
    return false;
}

int PropNode::IntValue() const {
    switch (type_) {
    case PropType::Bool:
        return bool_ ? 1 : 0;
    case PropType::Int:
        return int_;
    case PropType::Double:
        return static_cast<int>(double_);
    case PropType::Unspecified:
    case PropType::String:
        return static_cast<int>(ParseLong(string_, 0));
    case PropType::None:
        break;
    }
    return 0;
}

void PropNode::SetStringValue(std::string_view text) {
    std::string value(text);
    switch (type_) {
    case PropType::None:
        // A node without a type takes the text as a string, as FlightGear's does.
        type_ = PropType::String;
        string_ = std::move(value);
        break;
    case PropType::Unspecified:
        string_ = std::move(value);
        break;
    case PropType::Bool:
        bool_ = value == "true" || ParseLong(value, 10) != 0;
        break;
    case PropType::Int:
        // Wraps like the original's int(strtol(...)).
        int_ = static_cast<int>(ParseLong(value, 0));
        break;
    case PropType::Double:
        double_ = ParseDouble(value);
        break;
    case PropType::String:
        string_ = std::move(value);
        break;
    }
    if (listener_)
        listener_();
}

void PropNode::SetDouble(double value) {
    type_ = PropType::Double;
    double_ = value;
}

void PropNode::SetBool(bool value) {
    type_ = PropType::Bool;
    bool_ = value;
}

void PropNode::SetInt(int value) {
    type_ = PropType::Int;
    int_ = value;
}

void PropNode::SetString(std::string value) {
    type_ = PropType::String;
    string_ = std::move(value);
}

PropNode* PropNode::FindChild(std::string_view name, int index) const {
    for (const auto& child : children_) {
        if (child->index_ == index && child->name_ == name) {
            return child.get();
        }
    }
    return nullptr;
}

PropNode* PropNode::AddChild(std::string name, int index) {
    children_.push_back(std::make_unique<PropNode>(std::move(name), index, this));
    return children_.back().get();
}

PropertyTree::PropertyTree() : root_(std::make_unique<PropNode>("", 0, nullptr)) {}

Lookup PropertyTree::Find(PropNode& from, std::string_view path, bool create) {
    PropNode* node = &from;
    if (!path.empty() && path.front() == '/') {
        node = root_.get();
    }
    std::size_t pos = 0;
    while (pos <= path.size()) {
        std::size_t slash = path.find('/', pos);
        if (slash == std::string_view::npos) {
            slash = path.size();
        }
        std::string_view part = path.substr(pos, slash - pos);
        pos = slash + 1;
        if (part.empty() || part == ".") {
            continue;
        }
        if (part == "..") {
            if (node->Parent() == nullptr) {
                return {nullptr, "attempt to move past root with '..'"};
            }
            node = node->Parent();
            continue;
        }
        Component component;
        if (std::string error = ParseComponent(part, component); !error.empty()) {
            return {nullptr, error};
        }
        PropNode* child = node->FindChild(component.name, component.index);
        if (child == nullptr) {
            if (!create) {
                return {};
            }
            if (count_ >= kMaxNodes) {
                return {nullptr, "too many properties"};
            }
            child = node->AddChild(component.name, component.index);
            ++count_;
        }
        node = child;
    }
    return {node, {}};
}

PropNode& PropertyTree::Define(std::string_view path) {
    Lookup found = Find(*root_, path, true);
    // Simulator paths are fixed, well-formed literals.
    return found.node != nullptr ? *found.node : *root_;
}

PropNode& PropertyTree::DefineDouble(std::string_view path, double value) {
    PropNode& node = Define(path);
    node.SetDouble(value);
    return node;
}

PropNode& PropertyTree::DefineBool(std::string_view path, bool value) {
    PropNode& node = Define(path);
    node.SetBool(value);
    return node;
}

PropNode& PropertyTree::DefineInt(std::string_view path, int value) {
    PropNode& node = Define(path);
    node.SetInt(value);
    return node;
}

PropNode& PropertyTree::DefineString(std::string_view path, std::string value) {
    PropNode& node = Define(path);
    node.SetString(std::move(value));
    return node;
}

PropNode* PropertyTree::Get(std::string_view path) {
    return Find(*root_, path, false).node;
}

double PropertyTree::GetDouble(std::string_view path, double fallback) {
    PropNode* node = Get(path);
    return node != nullptr ? node->DoubleValue() : fallback;
}

bool PropertyTree::GetBool(std::string_view path, bool fallback) {
    PropNode* node = Get(path);
    return node != nullptr ? node->BoolValue() : fallback;
}

} // namespace tessarin::demosim

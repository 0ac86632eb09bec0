#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// A small property tree with FlightGear's node types, value conversions and
// path syntax, so that clients of the property protocol see the same texts.
namespace tessarin::demosim {

enum class PropType { None, Unspecified, Bool, Int, Double, String };

// The type name the protocol prints in parentheses ("double", "bool", ...).
const char* TypeName(PropType type);

class PropNode {
public:
    PropNode(std::string name, int index, PropNode* parent);

    const std::string& Name() const { return name_; }
    int Index() const { return index_; }
    PropNode* Parent() const { return parent_; }

    // "name" for index 0, "name[3]" otherwise.
    std::string DisplayName() const;
    // "/a/b[1]"; the root's path is empty.
    std::string Path() const;
    // "/a[0]/b[1]", every index written, as FlightGear's prompt and pwd show
    // it; the root's is empty.
    std::string IndexedPath() const;

    PropType Type() const { return type_; }
    std::string StringValue() const;
    double DoubleValue() const;
    bool BoolValue() const;
    int IntValue() const;

    // A client's text, converted to the node's type as FlightGear converts it
    // (a non-number into a number stores 0). Untyped nodes become strings.
    void SetStringValue(std::string_view text);
    void SetDouble(double value);
    void SetBool(bool value);
    void SetInt(int value);
    void SetString(std::string value);
    // Called after each SetStringValue (a client's set), as a listener of
    // FlightGear's is.
    void OnClientSet(std::function<void()> listener) { listener_ = std::move(listener); }

    std::size_t ChildCount() const { return children_.size(); }
    PropNode* Child(std::size_t i) const { return children_[i].get(); }
    PropNode* FindChild(std::string_view name, int index) const;
    PropNode* AddChild(std::string name, int index);

private:
    std::string name_;
    int index_;
    PropNode* parent_;
    PropType type_ = PropType::None;
    bool bool_ = false;
    int int_ = 0;
    double double_ = 0.0;
    std::string string_;
    std::function<void()> listener_;
    std::vector<std::unique_ptr<PropNode>> children_;
};

// The outcome of resolving a path: the node (null when absent) or the
// message of a malformed path.
struct Lookup {
    PropNode* node = nullptr;
    std::string error;
};

class PropertyTree {
public:
    // Clients may create nodes with `set`; this bounds how many in all.
    static constexpr std::size_t kMaxNodes = 10000;

    PropertyTree();

    PropNode& Root() { return *root_; }
    const PropNode& Root() const { return *root_; }

    // Resolves an absolute ("/a/b") or relative ("b", "../c") path from `from`.
    // With `create`, missing nodes are added (untyped).
    Lookup Find(PropNode& from, std::string_view path, bool create = false);

    // Adds (or retypes) a node the simulator owns, with its initial value.
    PropNode& DefineDouble(std::string_view path, double value);
    PropNode& DefineBool(std::string_view path, bool value);
    PropNode& DefineInt(std::string_view path, int value);
    PropNode& DefineString(std::string_view path, std::string value);

    // The node at an absolute path the simulator defined, or null.
    PropNode* Get(std::string_view path);
    double GetDouble(std::string_view path, double fallback = 0.0);
    bool GetBool(std::string_view path, bool fallback = false);

    std::size_t NodeCount() const { return count_; }

private:
    PropNode& Define(std::string_view path);

    std::unique_ptr<PropNode> root_;
    std::size_t count_ = 1;
};

// FlightGear's text of a double: ten significant digits, shortest form.
std::string FormatDouble(double value);

} // namespace tessarin::demosim

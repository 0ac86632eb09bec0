#include "demosim/PropertyDump.h"

namespace tessarin::demosim {

namespace {

std::string Escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '&':
            out += "&amp;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

void WriteNode(std::string& out, const PropNode& node, int depth) {
    std::string indent(static_cast<std::size_t>(depth) * 2, ' ');
    out += indent;
    out += '<';
    out += node.Name();
    if (node.Index() != 0) {
        out += " n=\"" + std::to_string(node.Index()) + "\"";
    }
    if (node.Type() != PropType::None && node.Type() != PropType::Unspecified) {
        out += std::string(" type=\"") + TypeName(node.Type()) + "\"";
    }
    if (node.ChildCount() == 0) {
        out += '>';
        out += Escaped(node.StringValue());
        out += "</";
        out += node.Name();
        out += ">\n";
        return;
    }
    out += ">\n";
    for (std::size_t i = 0; i < node.ChildCount(); ++i) {
        WriteNode(out, *node.Child(i), depth + 1);
    }
    out += indent;
    out += "</";
    out += node.Name();
    out += ">\n";
}

} // namespace

std::string DumpXml(const PropNode& node) {
    std::string out = "<?xml version=\"1.0\"?>\n\n<PropertyList>\n";
    for (std::size_t i = 0; i < node.ChildCount(); ++i) {
        WriteNode(out, *node.Child(i), 1);
    }
    out += "</PropertyList>\n";
    return out;
}

} // namespace tessarin::demosim

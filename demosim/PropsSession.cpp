#include "demosim/PropsSession.h"

#include "demosim/PropertyDump.h"

#include <algorithm>

namespace tessarin::demosim {

// FlightGear 2020.3's list as it prints it; commands listed here that the
// demo does not serve (setb, setd, seti, del, nasal, ...) get this list too.
const char* const kHelpText =
    "Valid commands are:\r\n"
    "\r\n"
    "cd <dir>           cd to a directory, '..' to move back\r\n"
    "data               switch to raw data mode\r\n"
    "dump               dump current state (in xml)\r\n"
    "get <var>          show the value of a parameter\r\n"
    "help               show this help message\r\n"
    "ls [<dir>]         list directory\r\n"
    "prompt             switch to interactive mode (default)\r\n"
    "pwd                display your current path\r\n"
    "quit               terminate connection\r\n"
    "run <command>      run built in command\r\n"
    "set <var> <val>    set String <var> to a new <val>\r\n"
    "setb <var> <val>   set Bool <var> to a new <val> only work with the foling value 0, 1, true, "
    "false\r\n"
    "setd <var> <val>   set Double <var> to a new <val>\r\n"
    "setf <var> <val>   alias for setd\r\n"
    "seti <var> <val>   set Int <var> to a new <val>\r\n"
    "del <var> <nod>    delete <nod> in <var>\r\n"
    "subscribe <var>\t   subscribe to property changes \r\n"
    "unsubscribe <var>  unscubscribe from property changes (var must be the property name/path "
    "used by subscribe)\r\n"
    "nasal [EOF <marker>]  execute arbitrary Nasal code (simulator must be running with Nasal "
    "allowed from sockets)\r\n";

namespace {

constexpr std::string_view kEnd = "\r\n";

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

std::vector<std::string> Split(std::string_view line) {
    std::vector<std::string> tokens;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && IsSpace(line[i])) {
            ++i;
        }
        std::size_t start = i;
        while (i < line.size() && !IsSpace(line[i])) {
            ++i;
        }
        if (i > start) {
            tokens.emplace_back(line.substr(start, i - start));
        }
    }
    return tokens;
}

} // namespace

PropsSession::PropsSession(PropertyTree& tree, SetObserver onSet)
    : tree_(tree), on_set_(std::move(onSet)), cwd_(&tree.Root()) {}

void PropsSession::Receive(std::string_view bytes) {
    if (closed_) {
        return;
    }
    pending_.append(bytes);
    std::size_t start = 0;
    while (!closed_) {
        std::size_t end = pending_.find(kEnd, start);
        if (end == std::string::npos) {
            break;
        }
        std::string_view line(pending_.data() + start, end - start);
        if (!discarding_ && line.size() <= kMaxLine) {
            RunLine(line);
        }
        discarding_ = false;
        start = end + kEnd.size();
    }
    pending_.erase(0, start);
    if (closed_) {
        pending_.clear();
        return;
    }
    // An unfinished line that is already too long is dropped as it comes;
    // a final CR is kept, as it may begin the line end.
    bool endsInCr = !pending_.empty() && pending_.back() == '\r';
    if (pending_.size() - (endsInCr ? 1 : 0) > kMaxLine) {
        bool keepCr = endsInCr;
        pending_.clear();
        if (keepCr) {
            pending_.push_back('\r');
        }
        discarding_ = true;
    }
}

std::string PropsSession::TakeOutput() {
    std::string out;
    out.swap(output_);
    return out;
}

void PropsSession::NotifySet(const PropNode& node) {
    if (closed_ ||
        std::find(subscriptions_.begin(), subscriptions_.end(), &node) == subscriptions_.end()) {
        return;
    }
    output_ += node.Path() + "=" + node.StringValue();
    output_ += kEnd;
}

void PropsSession::RunLine(std::string_view line) {
    // The original reads its buffer as a C string: a NUL ends the command.
    if (std::size_t nul = line.find('\0'); nul != std::string_view::npos) {
        line = line.substr(0, nul);
    }
    std::vector<std::string> tokens = Split(line);
    if (!tokens.empty()) {
        RunCommand(tokens);
    }
    if (!closed_ && !data_mode_) {
        std::string path = cwd_->IndexedPath();
        output_ += path.empty() ? std::string_view("/") : std::string_view(path);
        output_ += "> ";
    }
}

void PropsSession::RunCommand(const std::vector<std::string>& tokens) {
    const std::string& command = tokens[0];
    if (command == "ls") {
        List(tokens);
    } else if (command == "dump") {
        Dump(tokens);
    } else if (command == "cd") {
        ChangeDir(tokens);
    } else if (command == "pwd") {
        std::string path = cwd_->IndexedPath();
        Line(path.empty() ? "/" : path);
    } else if (command == "get" || command == "show") {
        Get(tokens);
    } else if (command == "set") {
        Set(tokens);
    } else if (command == "run") {
        // No built-in commands are offered; nothing to report.
    } else if (command == "quit" || command == "exit") {
        closed_ = true;
    } else if (command == "data") {
        data_mode_ = true;
    } else if (command == "prompt") {
        data_mode_ = false;
    } else if (command == "subscribe" || command == "unsubscribe") {
        Subscribe(tokens, command == "subscribe");
    } else {
        output_ += kHelpText;
    }
}

std::string PropsSession::Described(const std::string& shown, const PropNode* node) const {
    std::string value = node != nullptr ? node->StringValue() : std::string();
    const char* type = node != nullptr ? TypeName(node->Type()) : "unknown";
    return shown + " = '" + value + "' (" + type + ")";
}

void PropsSession::Get(const std::vector<std::string>& tokens) {
    if (tokens.size() != 2) {
        return;
    }
    Lookup found = tree_.Find(*cwd_, tokens[1]);
    if (!found.error.empty()) {
        Error(found.error);
        return;
    }
    if (data_mode_) {
        Line(found.node != nullptr ? found.node->StringValue() : std::string());
    } else {
        Line(Described(tokens[1], found.node));
    }
}

void PropsSession::Set(const std::vector<std::string>& tokens) {
    if (tokens.size() < 2) {
        return;
    }
    std::string value;
    for (std::size_t i = 2; i < tokens.size(); ++i) {
        if (i > 2) {
            value += ' ';
        }
        value += tokens[i];
    }
    Lookup found = tree_.Find(*cwd_, tokens[1], true);
    if (!found.error.empty()) {
        Error(found.error);
        return;
    }
    found.node->SetStringValue(value);
    if (on_set_) {
        on_set_(*found.node);
    }
    if (!data_mode_) {
        Line(Described(tokens[1], found.node));
    }
}

PropNode* PropsSession::ExistingNode(const std::string& path) {
    Lookup found = tree_.Find(*cwd_, path);
    if (!found.error.empty()) {
        Error(found.error);
        return nullptr;
    }
    if (found.node == nullptr) {
        Error("node '" + path + "' not found");
    }
    return found.node;
}

void PropsSession::List(const std::vector<std::string>& tokens) {
    PropNode* dir = cwd_;
    if (tokens.size() == 2) {
        PropNode* found = ExistingNode(tokens[1]);
        if (found == nullptr) {
            return;
        }
        dir = found;
    }
    for (std::size_t i = 0; i < dir->ChildCount(); ++i) {
        const PropNode* child = dir->Child(i);
        std::string line = child->DisplayName();
        if (child->ChildCount() > 0) {
            line += "/";
        } else if (!data_mode_) {
            line += " =\t'" + child->StringValue() + "'\t(" + TypeName(child->Type()) + ")";
        }
        Line(line);
    }
}

void PropsSession::ChangeDir(const std::vector<std::string>& tokens) {
    if (tokens.size() != 2) {
        return;
    }
    if (PropNode* found = ExistingNode(tokens[1])) {
        cwd_ = found;
    }
}

void PropsSession::Dump(const std::vector<std::string>& tokens) {
    const PropNode* node = cwd_;
    if (tokens.size() > 1) {
        PropNode* found = ExistingNode(tokens[1]);
        if (found == nullptr) {
            return;
        }
        node = found;
    }
    output_ += DumpXml(*node);
}

void PropsSession::Subscribe(const std::vector<std::string>& tokens, bool on) {
    if (tokens.size() != 2) {
        return;
    }
    Lookup found = tree_.Find(*cwd_, tokens[1], on);
    if (!found.error.empty()) {
        Error(found.error);
        return;
    }
    if (found.node == nullptr) {
        return;
    }
    auto it = std::find(subscriptions_.begin(), subscriptions_.end(), found.node);
    if (on && it == subscriptions_.end()) {
        subscriptions_.push_back(found.node);
    } else if (!on && it != subscriptions_.end()) {
        subscriptions_.erase(it);
    }
}

void PropsSession::Error(const std::string& message) {
    Line("-ERR \"" + message + "\"");
}

void PropsSession::Line(const std::string& text) {
    output_ += text;
    output_ += kEnd;
}

} // namespace tessarin::demosim

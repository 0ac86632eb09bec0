#include "demosim/PropsSession.h"

#include "demosim/PropertyDump.h"

#include <algorithm>
#include <charconv>
#include <regex>

namespace tessarin::demosim {

// FlightGear 2020.3's list as it prints it; commands listed here that the
// demo does not serve (setb, setd, seti, del, ...) get this list too.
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
constexpr const char* kDefaultNasalMarker = "##EOF##";
// Longest Nasal source kept; FlightGear's own buffer is smaller.
constexpr std::size_t kMaxNasal = 64 * 1024;

// FlightGear 2020.3's replies to the "nasal" command in data mode.
constexpr const char* kNasalBlocked = "Simulator running in secure mode, Nasal execution blocked.";
constexpr const char* kNasalParseError =
    "Nasal errorNasal parse error: parse error in FGNasalSys::parseAndRun(), line 1";
// A run that worked: written with no line end, so that the next reply
// follows on the same line.
constexpr const char* kNasalDone = "1";

// Tessarin's terrain probe, the one piece of Nasal the demo understands.
const std::regex& TerrainProbe() {
    static const std::regex probe(
        R"re(\s*var g = geodinfo\((-?[0-9]+(?:\.[0-9]+)?), (-?[0-9]+(?:\.[0-9]+)?)\); )re"
        R"re(setprop\("(/[A-Za-z0-9_/-]+)", g == nil \? "terrain nil" : )re"
        R"re(sprintf\("terrain %\.3f", g\[0\]\)\);\s*)re");
    return probe;
}

double Number(const std::string& text) {
    double v = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), v);
    return v;
}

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

void PropsSession::AllowNasal(TerrainLookup terrain) {
    nasal_allowed_ = true;
    terrain_ = std::move(terrain);
}

void PropsSession::Receive(std::string_view bytes) {
    if (closed_) {
        return;
    }
    pending_.append(bytes);
    std::size_t start = 0;
    while (!closed_) {
        if (nasal_marker_) {
            // Code runs to the marker, line ends and all.
            std::size_t end = pending_.find(*nasal_marker_, start);
            if (end == std::string::npos) {
                break;
            }
            std::string code = pending_.substr(start, end - start);
            start = end + nasal_marker_->size();
            nasal_marker_.reset();
            RunNasal(code);
            continue;
        }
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
    if (nasal_marker_) {
        if (pending_.size() > kMaxNasal) {
            // Whatever it was, it will not run.
            pending_.erase(0, pending_.size() - nasal_marker_->size());
        }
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
    } else if (command == "nasal") {
        // "nasal" alone ends at "##EOF##"; "nasal eof MARK" at MARK.
        nasal_marker_ = tokens.size() >= 3 && tokens[1] == "eof" ? tokens[2] : kDefaultNasalMarker;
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

void PropsSession::RunNasal(const std::string& code) {
    if (!nasal_allowed_) {
        Line(kNasalBlocked);
        return;
    }
    std::smatch m;
    if (!terrain_ || !std::regex_match(code, m, TerrainProbe())) {
        Line(kNasalParseError);
        return;
    }
    const std::optional<double> metres = terrain_(Number(m[1].str()), Number(m[2].str()));
    std::string answer = "terrain nil";
    if (metres) {
        char buf[64];
        // to_chars ignores the locale, as Nasal's sprintf does.
        const auto r = std::to_chars(buf, buf + sizeof buf, *metres, std::chars_format::fixed, 3);
        answer = "terrain " + std::string(buf, r.ptr);
    }
    Lookup found = tree_.Find(tree_.Root(), m[3].str(), true);
    if (found.node == nullptr) {
        Line(kNasalParseError);
        return;
    }
    found.node->SetString(answer);
    output_ += kNasalDone;
}

void PropsSession::Error(const std::string& message) {
    Line("-ERR \"" + message + "\"");
}

void PropsSession::Line(const std::string& text) {
    output_ += text;
    output_ += kEnd;
}

} // namespace tessarin::demosim

#pragma once

#include "demosim/PropertyTree.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One client of the property protocol: FlightGear's "telnet" command set,
// in prompt mode (replies with types and a prompt) or data mode (bare values).
namespace tessarin::demosim {

class PropsSession {
public:
    // FlightGear collects a command in a 512-byte buffer; longer lines are
    // dropped whole here.
    static constexpr std::size_t kMaxLine = 512;

    // Called after a client set a property, so that subscribers can be told.
    using SetObserver = std::function<void(PropNode&)>;

    explicit PropsSession(PropertyTree& tree, SetObserver onSet = {});

    // The height of the terrain in metres at a latitude and longitude, or
    // nothing where no scenery is loaded: what geodinfo() gives.
    using TerrainLookup = std::function<std::optional<double>(double latDeg, double lonDeg)>;
    // As FlightGear with --allow-nasal-from-sockets: the "nasal" command runs
    // code instead of being refused. Only the terrain probe Tessarin sends
    // is understood; any other code gets a Nasal error.
    void AllowNasal(TerrainLookup terrain);

    // Takes received bytes; every command ended by CR LF is run in order and
    // its reply appended to the output. A bare LF does not end a command.
    void Receive(std::string_view bytes);

    // The reply bytes gathered so far, which the caller sends.
    std::string TakeOutput();
    bool HasOutput() const { return !output_.empty(); }

    // True after "quit": the caller sends what is left and hangs up.
    bool Closed() const { return closed_; }
    bool DataMode() const { return data_mode_; }

    // Another client (or this one) set `node`; subscribers hear of it.
    void NotifySet(const PropNode& node);

private:
    void RunLine(std::string_view line);
    void RunNasal(const std::string& code);
    void RunCommand(const std::vector<std::string>& tokens);
    void Get(const std::vector<std::string>& tokens);
    void Set(const std::vector<std::string>& tokens);
    // The node at path, or null after answering with the error FlightGear gives.
    PropNode* ExistingNode(const std::string& path);
    void List(const std::vector<std::string>& tokens);
    void ChangeDir(const std::vector<std::string>& tokens);
    void Dump(const std::vector<std::string>& tokens);
    void Subscribe(const std::vector<std::string>& tokens, bool on);
    void Error(const std::string& message);
    void Line(const std::string& text);
    std::string Described(const std::string& shown, const PropNode* node) const;

    PropertyTree& tree_;
    SetObserver on_set_;
    PropNode* cwd_;
    std::string pending_;
    bool discarding_ = false;
    // While set, input is Nasal code up to this marker.
    std::optional<std::string> nasal_marker_;
    bool nasal_allowed_ = false;
    TerrainLookup terrain_;
    bool data_mode_ = false;
    bool closed_ = false;
    std::string output_;
    std::vector<const PropNode*> subscriptions_;
};

// The help list FlightGear prints for "help" and any unknown command.
extern const char* const kHelpText;

} // namespace tessarin::demosim

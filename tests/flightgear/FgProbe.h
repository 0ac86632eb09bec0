#pragma once

#include <QTcpSocket>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace tessarin::flightgear {

// The end marker of the checks' own Nasal: FlightGear logs each command it
// reads, so its log tells the checks' Nasal runs from everyone else's.
inline constexpr const char* kCheckNasalEof = "##TESSARIN-CHECK-EOF##";

// A plain second connection to FlightGear's property server, in data mode,
// beside the link under test: what the simulator itself holds. Waits keep the
// event loop running, so the link goes on polling meanwhile.
class FgProbe {
public:
    using Deadline = std::chrono::milliseconds;

    bool Connect(const std::string& host, int port, Deadline deadline);
    // The reply lines to a get of each path, in order; nothing unless all came
    // by the deadline.
    std::optional<std::vector<std::string>> Get(const std::vector<std::string>& paths,
                                                Deadline deadline);
    std::optional<std::string> Get(const std::string& path, Deadline deadline);
    // A reply that reads as a number.
    std::optional<double> Number(const std::string& path, Deadline deadline);
    // Data mode sends no reply to a set; a later get sees it, as replies keep order.
    void Set(const std::string& path, const std::string& value);
    // n requests answered one after the other; each takes at least one frame.
    bool Frames(int n, Deadline deadline);
    // Terrain, models and clouds drawn or not; the aircraft is always drawn.
    // Without the scenery FlightGear answers about ten times as often.
    void DrawScenery(bool on);
    // Runs Nasal inside FlightGear (which must allow Nasal from sockets);
    // the code's result, when it is text, comes back as it is: end it with
    // CR LF to read it as a line.
    void RunNasal(const std::string& code);
    // The first line that came back, with any reply lines before it skipped.
    std::optional<std::string> NextReplyLine(Deadline deadline) { return NextLine(deadline); }

private:
    std::optional<std::string> NextLine(Deadline deadline);

    // A reply that came too late would be read as the next get's: a new
    // connection leaves it behind.
    void Reconnect();

    QTcpSocket socket_;
    std::string buffer_;
    std::string host_;
    int port_ = 0;
};

} // namespace tessarin::flightgear

#pragma once

#include "sim/FSLink.h"
#include "sim/PropertyProtocol.h"
#include "sim/SimLinkConfig.h"
#include "sim/SimWindow.h"

#include <QObject>
#include <QTimer>

#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

class QTcpSocket;

namespace tessarin {

// The simulator reached over FlightGear's property protocol.
//
// Everything runs on the thread that owns the link, driven by its event loop:
// the socket is asynchronous and nothing here ever waits for the simulator.
// The link keeps one connection in data mode and polls every served property
// in one pipelined write as soon as the previous batch is answered (at most
// every kPollInterval). The four operations answer at once from the latest
// complete snapshot; PutTower writes its sets without waiting for anything.
//
// The simulator counts as present while the connection is up and the last
// poll was answered within the configured timeout. While it is absent reads
// give 0, PutTower does nothing and a new connection is tried once a second.
//
// Once per connection the link looks up which view is FlightGear's "Tower
// View" and, when the tower is moved while another view is shown, selects it
// (unless the settings say not to). Terrain heights are asked for with the
// "nasal" command; whether the simulator allows it is found out by the first
// probe of each connection.
class PropertyLink : public QObject, public FSLink, public SimWindow {
    Q_OBJECT
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds kPollInterval{50};
    static constexpr std::chrono::milliseconds kRetryInterval{1000};

    explicit PropertyLink(SimLinkConfig config, QObject* parent = nullptr);
    ~PropertyLink() override;
    PropertyLink(const PropertyLink&) = delete;
    PropertyLink& operator=(const PropertyLink&) = delete;

    // Makes the first connection attempt; the link keeps itself connected
    // from then on.
    void start();

    void PutTower(double latDeg, double lonDeg, double altFeet) override;
    dbdword GetdbDWORD(std::uint32_t offset) override;
    std::uint32_t GetDW(std::uint32_t offset) override;
    std::uint16_t GetWORD(std::uint32_t offset) override;

    std::optional<Clock::time_point> SnapshotTime() override;
    std::optional<double> AircraftGroundFeet() override;
    bool ProbeTerrain(double latDeg, double lonDeg, TerrainAnswer answer) override;

    std::int16_t GetSimStatus() override;
    bool AwaitingFirstAnswer() override;
    void RaiseSimulatorWindow() override;

    // For status displays, tests and measurements.
    const SimLinkConfig& config() const { return config_; }
    bool isConnected() const { return connected_; }
    std::uint64_t completedPolls() const { return completedPolls_; }
    std::uint64_t connectionsMade() const { return connectionsMade_; }
    // When the batch behind the current snapshot was written and answered.
    Clock::time_point snapshotRequestedAt() const { return snapshotRequestedAt_; }
    Clock::time_point snapshotAnsweredAt() const { return snapshotAnsweredAt_; }
    // The view-number of "Tower View" on this connection, once looked up.
    std::optional<int> towerViewNumber() const { return towerView_; }
    // Whether this connection's simulator ran a terrain probe; nothing
    // until one was answered.
    std::optional<bool> terrainProbeAllowed() const;

Q_SIGNALS:
    void presenceChanged(bool present);

private:
    void connectNow();
    void onConnected();
    void onReadyRead();
    void drop();
    void sendPoll();
    void completeBatch();
    void onStale();
    void updatePresence();
    void flushTower();
    void encodePendingTower();
    // One reply line, matched to the oldest request still unanswered; false
    // when it cannot be a reply to it.
    bool takeLine(const std::string& line);
    bool takePollLine(const std::string& line);
    bool takeTerrainLine(const std::string& line);
    void viewNamesComplete();
    void selectTowerViewIfNeeded();
    void answerProbe(std::uint64_t id, std::optional<double> groundFeet);
    void failProbes();

    SimLinkConfig config_;
    QTcpSocket* socket_ = nullptr;
    QTimer retryTimer_;
    QTimer connectTimer_;
    QTimer pollTimer_;
    QTimer staleTimer_;
    const std::string pollBatch_;

    bool started_ = false;
    bool connected_ = false;
    bool fresh_ = false;
    bool present_ = false;

    props::LineSplitter lines_;
    props::Values batch_{};
    std::size_t received_ = 0;
    bool batchOutstanding_ = false;
    std::uint64_t batchSeq_ = 0;
    std::uint64_t nextSeq_ = 1;
    // Batches older than this were asked before the last PutTower and still
    // carry the old tower values, which must not overwrite the new ones.
    std::uint64_t towerHeldBefore_ = 0;
    Clock::time_point batchSentAt_{};

    // The last PutTower not yet written; written when the thread's event loop
    // is next about to wait (right after the caller's handler returns), so
    // that PutTower itself only stores it.
    bool towerPending_ = false;
    double pendingLat_ = 0, pendingLon_ = 0, pendingAlt_ = 0;
    // The snapshot's tower fields lag the last PutTower until a read needs
    // them; a camera step moves the tower without reading it back.
    bool towerEncodePending_ = false;
    bool flushHooked_ = false;

    // The replies still to come, in the order their requests were written.
    enum class Reply { Poll, ViewNames, Terrain, TerrainTail };
    struct Expected {
        Reply kind;
        std::uint64_t probe = 0;
    };
    std::deque<Expected> expected_;

    bool answeredSinceConnect_ = false;
    bool firstAnswerOverdue_ = false;

    // The view-number of "Tower View", once the names have come.
    std::vector<std::string> viewNames_;
    std::optional<int> towerView_;
    bool towerMovedSinceConnect_ = false;

    enum class Nasal { Untried, Allowed, Refused };
    Nasal nasal_ = Nasal::Untried;
    // A simulator that answered a probe with something else is not asked
    // again on any later connection.
    bool probesBroke_ = false;
    std::map<std::uint64_t, TerrainAnswer> probes_;
    std::uint64_t nextProbe_ = 1;

    props::RawState raw_{};
    double groundFeet_ = 0.0;
    double currentView_ = 0.0;
    std::uint64_t completedPolls_ = 0;
    std::uint64_t connectionsMade_ = 0;
    Clock::time_point snapshotRequestedAt_{};
    Clock::time_point snapshotAnsweredAt_{};
};

} // namespace tessarin

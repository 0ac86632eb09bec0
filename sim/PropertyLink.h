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
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <random>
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
// complete snapshot; what the handlers ask for (tower moves, field of view,
// terrain probes) is stored and written in one go when the thread's event
// loop is next about to wait.
//
// The simulator counts as present while the connection is up and the last
// poll was answered within the configured timeout. While it is absent reads
// give 0, PutTower does nothing and a new connection is tried once a second.
//
// Once per connection the link looks up which view is FlightGear's "Tower
// View" and, when the tower is moved while another view is shown, selects it
// (unless the settings say not to), and whether Tessarin's own FlightGear
// add-on runs there. The add-on answers terrain probes and takes every field
// of view, eased or at once; without it terrain heights are asked for with
// the "nasal" command (whether the simulator allows it is found out by the
// first probe of each connection) and the field of view is set at once.
class PropertyLink : public QObject, public FSLink, public SimWindow {
    Q_OBJECT
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds kPollInterval{50};
    static constexpr std::chrono::milliseconds kRetryInterval{1000};
    // A move counts as drawn this long after it landed even while the
    // simulator's clock stands still (paused, it still draws).
    static constexpr std::chrono::milliseconds kPausedFrameLimit{5000};
    // Probes waiting for their answer at most; more are refused. Tessarin's
    // add-on takes as many in one frame.
    static constexpr std::size_t kMaxProbesWaiting = kMaxProbesAtOnce;

    // Brings a window with this WM_CLASS to the front; false when none.
    using WindowRaiser = std::function<bool(const std::string& windowClass)>;

    explicit PropertyLink(SimLinkConfig config, WindowRaiser raise = {}, QObject* parent = nullptr);
    ~PropertyLink() override;
    PropertyLink(const PropertyLink&) = delete;
    PropertyLink& operator=(const PropertyLink&) = delete;

    // Makes the first connection attempt; the link keeps itself connected
    // from then on.
    void start();
    // Takes new settings: a new place (or view selection) starts a new
    // connection, a new timeout counts from the next wait.
    void Reconfigure(const SimLinkConfig& config);

    void PutTower(double latDeg, double lonDeg, double altFeet) override;
    dbdword GetdbDWORD(std::uint32_t offset) override;
    std::uint32_t GetDW(std::uint32_t offset) override;
    std::uint16_t GetWORD(std::uint32_t offset) override;

    std::optional<Clock::time_point> SnapshotTime() override;
    std::optional<double> AircraftGroundFeet() override;
    std::optional<double> AircraftLengthFeet() override;
    bool ProbeTerrain(double latDeg, double lonDeg, TerrainAnswer answer) override;
    std::optional<double> FieldOfViewDeg() override;
    std::optional<double> DefaultFieldOfViewDeg() override;
    bool SetFieldOfView(double deg, double seconds) override;
    std::optional<double> TowerViewDefaultFieldOfViewDeg() override;
    std::optional<bool> TowerViewShown() override;
    bool FollowAircraft(double lengthMetres, double share, double narrowestDeg,
                        double widestDeg) override;
    void StopFollowing() override;
    std::optional<double> SimTimeSeconds() override;
    std::optional<GroundVelocity> AircraftVelocity() override;
    bool TowerMoveDrawn() override;
    void CancelProbes() override;

    std::int16_t GetSimStatus() override;
    bool AwaitingFirstAnswer() override;
    void RaiseSimulatorWindow() override;

    // For status displays, tests and measurements.
    const SimLinkConfig& config() const { return config_; }
    bool isConnected() const { return conn_.connected; }
    std::uint64_t completedPolls() const { return completedPolls_; }
    std::uint64_t connectionsMade() const { return connectionsMade_; }
    // When the batch behind the current snapshot was written and answered.
    Clock::time_point snapshotRequestedAt() const { return snapshotRequestedAt_; }
    Clock::time_point snapshotAnsweredAt() const { return snapshotAnsweredAt_; }
    // The view-number of "Tower View" on this connection, once looked up.
    std::optional<int> towerViewNumber() const { return conn_.towerView; }
    // Whether this connection's simulator ran a terrain probe; nothing
    // until one was answered.
    std::optional<bool> terrainProbeAllowed() const;
    // Whether Tessarin's add-on answers on this connection; nothing until
    // the simulator said.
    std::optional<bool> addonFound() const;
    // Replies refused as not what the simulator can mean (a number out of
    // its range, an answer that is no answer), over all connections.
    std::uint64_t refusedReplies() const { return refusedReplies_; }
    // Terrain answers that could not be read, each of which ended its
    // connection, over all connections.
    std::uint64_t brokenTerrainAnswers() const { return brokenTerrainAnswers_; }
    // Add-on answers to an id this link did not ask for (another client's, or
    // an earlier request's), over all connections; none was taken.
    std::uint64_t strayTerrainAnswers() const { return strayTerrainAnswers_; }
    // The id the next terrain probe over the add-on gets.
    std::uint64_t nextProbeId() const { return nextProbe_; }

Q_SIGNALS:
    void presenceChanged(bool present);

private:
    enum class Reply {
        Poll,
        ViewNames,
        AddonCheck,
        Terrain,
        TerrainTail,
        AddonTerrain,
        Size,
        TowerViewFov
    };
    struct Expected {
        Reply kind;
        std::uint64_t probe = 0;
    };
    enum class Nasal { Untried, Allowed, Refused };
    enum class Addon { Unknown, Found, Absent };
    struct PendingProbe {
        std::uint64_t id;
        double lat, lon;
    };

    // Everything that belongs to one connection; a new connection (or the
    // loss of one) replaces it whole.
    struct Connection {
        bool connected = false;
        bool fresh = false;
        props::LineSplitter lines;
        props::Values batch{};
        std::size_t received = 0;
        bool batchOutstanding = false;
        std::uint64_t batchSeq = 0;
        Clock::time_point batchSentAt{};
        // The replies still to come, in the order their requests were written.
        std::deque<Expected> expected;
        bool answered = false;
        bool firstAnswerOverdue = false;

        // The view-number of "Tower View", once the names have come.
        std::vector<std::string> viewNames;
        std::optional<int> towerView;
        // The tower view's own default field of view, asked once its node is known.
        double towerViewDefaultFov = std::numeric_limits<double>::quiet_NaN();
        Nasal nasal = Nasal::Untried;
        Addon addon = Addon::Unknown;
        // What the simulator says of its aircraft's size, once asked.
        std::optional<double> chaseDistanceM;

        // The snapshot.
        props::RawState raw{};
        double groundFeet = 0.0;
        double currentView = 0.0;
        double fieldOfView = 0.0;
        double defaultFieldOfView = 0.0;
        double simTime = std::numeric_limits<double>::quiet_NaN();
        double speedNorth = std::numeric_limits<double>::quiet_NaN();
        double speedEast = std::numeric_limits<double>::quiet_NaN();

        // The last tower move written: drawn once a batch asked after it
        // was answered in one frame (the move landed by then) and a later
        // batch in a later frame.
        bool moveDrawn = true;
        std::uint64_t moveAnsweredFrom = 0;
        std::optional<double> moveLandedBy;
        Clock::time_point moveLandedAt{};

        // The follow the add-on was last asked for on this connection, and
        // what the handlers ask for now.
        struct Follow {
            double length, share, narrowest, widest;
            bool operator==(const Follow&) const = default;
        };
        std::optional<Follow> followSent;
        std::uint64_t followId = 0;
        std::optional<Follow> followWanted;
        bool stopPending = false;

        // What the handlers asked for and the next flush writes. The last
        // PutTower is written once, right after the caller's handler returns,
        // so that PutTower itself only stores it.
        bool towerPending = false;
        double pendingLat = 0, pendingLon = 0, pendingAlt = 0;
        // The snapshot's tower fields lag the last PutTower until a read
        // needs them; a camera step moves the tower without reading it back.
        bool towerEncodePending = false;
        std::optional<double> fovPending;
        double fovSeconds = 0.0;
        std::vector<PendingProbe> probesPending;
    };

    void connectNow();
    void onConnected();
    void onReadyRead();
    void drop();
    void closeSocket();
    void send(const std::string& bytes);
    void sendPoll();
    void completeBatch();
    void onStale();
    void updatePresence();
    // Writes what the handlers asked for, in one write: the tower move, the
    // view selection it needs, the field of view, then the probes.
    void flush();
    void encodePendingTower();
    // One reply line, matched to the oldest request still unanswered; false
    // when it cannot be a reply to it.
    bool takeLine(const std::string& line);
    bool takePollLine(const std::string& line);
    bool takeTerrainLine(const std::string& line);
    bool takeAddonTerrainLine(const std::string& line);
    void viewNamesComplete();
    std::string towerViewSelection();
    // The write that moves the field of view to `deg` over `seconds`: a zoom
    // request where the add-on runs (at once: and a set after it), else a
    // set at once.
    std::optional<std::string> fieldOfViewCommand(double deg, double seconds);
    std::string probeCommands(const PendingProbe& p);
    // An answer that cannot be read: nothing later on this connection can be
    // matched to its request.
    bool brokenTerrainAnswer();
    void answerProbe(std::uint64_t id, std::optional<double> groundFeet);
    // The move's landing and drawing, from the batch just completed.
    void noteMoveDrawn(Clock::time_point now);
    std::string followCommands();
    void failProbes();

    SimLinkConfig config_;
    WindowRaiser raise_;
    QTcpSocket* socket_ = nullptr;
    QTimer retryTimer_;
    QTimer connectTimer_;
    QTimer pollTimer_;
    QTimer staleTimer_;
    const std::string pollBatch_;
    bool started_ = false;
    bool present_ = false;
    bool flushHooked_ = false;

    Connection conn_;

    std::uint64_t nextSeq_ = 1;
    // Batches older than this were asked before the last PutTower and still
    // carry the old tower values, which must not overwrite the new ones.
    std::uint64_t towerHeldBefore_ = 0;
    std::map<std::uint64_t, TerrainAnswer> probes_;
    // Every client of the add-on shares its one answer property: each
    // connection's ids start at a random place of their own, far from where
    // another client's are.
    std::mt19937_64 idSource_;
    std::uint64_t nextProbe_ = 1;
    std::uint64_t nextZoom_ = 1;

    std::uint64_t completedPolls_ = 0;
    std::uint64_t connectionsMade_ = 0;
    std::uint64_t refusedReplies_ = 0;
    std::uint64_t brokenTerrainAnswers_ = 0;
    std::uint64_t strayTerrainAnswers_ = 0;
    Clock::time_point snapshotRequestedAt_{};
    Clock::time_point snapshotAnsweredAt_{};
};

} // namespace tessarin

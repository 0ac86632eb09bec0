#pragma once

#include "sim/FSLink.h"
#include "sim/PropertyProtocol.h"
#include "sim/SimLinkConfig.h"
#include "sim/SimWindow.h"

#include <QObject>
#include <QTimer>

#include <chrono>
#include <cstdint>
#include <string>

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

    std::int16_t GetSimStatus() override;
    void RaiseSimulatorWindow() override;

    // For status displays, tests and measurements.
    const SimLinkConfig& config() const { return config_; }
    bool isConnected() const { return connected_; }
    std::uint64_t completedPolls() const { return completedPolls_; }
    std::uint64_t connectionsMade() const { return connectionsMade_; }
    // When the batch behind the current snapshot was written and answered.
    Clock::time_point snapshotRequestedAt() const { return snapshotRequestedAt_; }
    Clock::time_point snapshotAnsweredAt() const { return snapshotAnsweredAt_; }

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

    props::RawState raw_{};
    std::uint64_t completedPolls_ = 0;
    std::uint64_t connectionsMade_ = 0;
    Clock::time_point snapshotRequestedAt_{};
    Clock::time_point snapshotAnsweredAt_{};
};

} // namespace tessarin

#include "sim/PropertyLink.h"

#include "sim/AddonProtocol.h"
#include "sim/AircraftSize.h"
#include "sim/TerrainProbe.h"
#include "sim/ViewSelection.h"
#include "sim/ZoomSets.h"

#include <QAbstractEventDispatcher>
#include <QAbstractSocket>
#include <QString>
#include <QTcpSocket>

#include <cmath>
#include <limits>
#include <sys/socket.h>

namespace tessarin {

PropertyLink::PropertyLink(SimLinkConfig config, WindowRaiser raise, QObject* parent)
    : QObject(parent), config_(std::move(config)), raise_(std::move(raise)),
      pollBatch_(props::PollBatch()), idSource_(std::random_device{}()) {
    retryTimer_.setSingleShot(true);
    retryTimer_.setInterval(kRetryInterval);
    connect(&retryTimer_, &QTimer::timeout, this, &PropertyLink::connectNow);

    // A connection attempt that hangs (a host that drops SYNs) is given up
    // after the timeout, and tried again like a refused one.
    connectTimer_.setSingleShot(true);
    connectTimer_.setInterval(config_.timeoutMs);
    connect(&connectTimer_, &QTimer::timeout, this, &PropertyLink::drop);

    pollTimer_.setSingleShot(true);
    pollTimer_.setTimerType(Qt::PreciseTimer);
    connect(&pollTimer_, &QTimer::timeout, this, &PropertyLink::sendPoll);

    staleTimer_.setSingleShot(true);
    staleTimer_.setInterval(config_.timeoutMs);
    connect(&staleTimer_, &QTimer::timeout, this, &PropertyLink::onStale);

    if (QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance(thread())) {
        connect(d, &QAbstractEventDispatcher::aboutToBlock, this, &PropertyLink::flush);
        flushHooked_ = true;
    }
}

namespace {

// Reads away what the simulator sent and nobody read, without waiting:
// closing a socket with unread input resets the connection, and a reset may
// discard what is still on its way out.
void DiscardUnread(qintptr fd) {
    if (fd < 0)
        return;
    char buf[4096];
    while (::recv(static_cast<int>(fd), buf, sizeof buf, MSG_DONTWAIT) > 0) {
    }
}

} // namespace

PropertyLink::~PropertyLink() {
    if (socket_ != nullptr) {
        socket_->disconnect(this);
        // The last placement (the tower put back as the program closes)
        // still goes out: into the kernel's send buffer, without waiting.
        flush();
        socket_->flush();
        DiscardUnread(socket_->socketDescriptor());
        socket_->abort();
        delete socket_;
    }
}

void PropertyLink::start() {
    if (started_)
        return;
    started_ = true;
    connectNow();
}

void PropertyLink::closeSocket() {
    if (socket_ == nullptr)
        return;
    // Nothing more may arrive from an abandoned connection.
    socket_->disconnect(this);
    socket_->abort();
    socket_->deleteLater();
    socket_ = nullptr;
}

void PropertyLink::send(const std::string& bytes) {
    if (socket_ != nullptr && !bytes.empty())
        socket_->write(bytes.data(), static_cast<qint64>(bytes.size()));
}

void PropertyLink::connectNow() {
    closeSocket();
    conn_ = Connection{};
    socket_ = new QTcpSocket(this);
    connect(socket_, &QTcpSocket::connected, this, &PropertyLink::onConnected);
    connect(socket_, &QTcpSocket::readyRead, this, &PropertyLink::onReadyRead);
    connect(socket_, &QTcpSocket::disconnected, this, &PropertyLink::drop);
    connect(socket_, &QAbstractSocket::errorOccurred, this, &PropertyLink::drop);
    connectTimer_.start();
    socket_->connectToHost(QString::fromStdString(config_.host),
                           static_cast<quint16>(config_.port));
}

void PropertyLink::onConnected() {
    connectTimer_.stop();
    // Small commands must go out at once, not wait for the previous ACK.
    socket_->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    socket_->setSocketOption(QAbstractSocket::KeepAliveOption, 1);
    conn_.connected = true;
    ++connectionsMade_;
    // Anywhere up to 2^53 - 1 (every id exact in the add-on's numbers), with
    // room for 2^32 probes before the ids wrap.
    nextProbe_ = std::uniform_int_distribution<std::uint64_t>(
        0, static_cast<std::uint64_t>(addon::kMaxId) - (std::uint64_t{1} << 32))(idSource_);
    // The first answer is waited for no longer than any later one.
    staleTimer_.start();
    // Both are answered before the first poll, so that whoever hears of the
    // simulator's presence finds them known.
    std::string greeting = props::DataModeCommand() + addon::DetectCommand();
    conn_.expected.push_back({Reply::AddonCheck});
    if (config_.selectView) {
        greeting += props::ViewNameBatch();
        conn_.expected.push_back({Reply::ViewNames});
    }
    greeting += AircraftSizeCommand();
    conn_.expected.push_back({Reply::Size});
    send(greeting);
    sendPoll();
}

void PropertyLink::sendPoll() {
    // Sets before the batch, so that its answer already holds them.
    flush();
    if (!conn_.connected || conn_.batchOutstanding)
        return;
    conn_.batchOutstanding = true;
    conn_.received = 0;
    conn_.batchSeq = nextSeq_++;
    conn_.batchSentAt = Clock::now();
    send(pollBatch_);
    conn_.expected.push_back({Reply::Poll});
}

void PropertyLink::onReadyRead() {
    const QByteArray bytes = socket_->readAll();
    conn_.lines.Append(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    while (auto line = conn_.lines.Next()) {
        // Anything but a reply we wait for means we no longer know which
        // reply belongs to which request.
        if (!takeLine(*line)) {
            drop();
            return;
        }
        if (socket_ == nullptr)
            return;
    }
    if (conn_.lines.Overlong())
        drop();
}

bool PropertyLink::takeLine(const std::string& line) {
    if (conn_.expected.empty())
        return false;
    switch (conn_.expected.front().kind) {
    case Reply::Poll:
        return takePollLine(line);
    case Reply::ViewNames:
        conn_.viewNames.push_back(line);
        if (conn_.viewNames.size() == props::ViewIndices().size()) {
            conn_.expected.pop_front();
            viewNamesComplete();
        }
        return true;
    case Reply::AddonCheck:
        conn_.expected.pop_front();
        conn_.addon = addon::SpeaksOurProtocol(line) ? Addon::Found : Addon::Absent;
        return true;
    case Reply::Terrain:
        return takeTerrainLine(line);
    case Reply::TerrainTail:
        conn_.expected.pop_front();
        return true;
    case Reply::AddonTerrain:
        return takeAddonTerrainLine(line);
    case Reply::TowerViewFov: {
        conn_.expected.pop_front();
        const auto value = props::ParseValue(line);
        if (value && props::ValidFieldOfView(*value))
            conn_.towerViewDefaultFov = *value;
        return true;
    }
    case Reply::Size:
        conn_.expected.pop_front();
        conn_.chaseDistanceM = ChaseDistanceOf(line);
        return true;
    }
    return false;
}

bool PropertyLink::takePollLine(const std::string& line) {
    if (!conn_.batchOutstanding)
        return false;
    const auto property = static_cast<props::Property>(conn_.received);
    const auto value = props::ParseValue(line);
    double& slot = conn_.batch[conn_.received];
    if (value && props::InRange(property, *value)) {
        slot = *value;
    } else if (props::MayBeEmpty(property) && (line.empty() || value)) {
        // Not served, or served with a value it cannot have: unknown.
        if (value)
            ++refusedReplies_;
        slot = std::numeric_limits<double>::quiet_NaN();
    } else {
        if (value)
            ++refusedReplies_;
        return false;
    }
    if (++conn_.received == props::kPropertyCount) {
        conn_.expected.pop_front();
        completeBatch();
    }
    return true;
}

void PropertyLink::viewNamesComplete() {
    // The names are answered before the first poll, so no tower has been
    // moved on this connection yet: the first move selects the view.
    conn_.towerView = props::TowerViewNumber(conn_.viewNames);
    if (const auto index = props::TowerViewIndex(conn_.viewNames)) {
        send(props::DefaultFieldOfViewGet(*index));
        conn_.expected.push_back({Reply::TowerViewFov});
    }
    conn_.viewNames.clear();
}

std::string PropertyLink::towerViewSelection() {
    if (!config_.selectView || !conn_.towerView || !conn_.connected)
        return {};
    if (conn_.currentView == static_cast<double>(*conn_.towerView))
        return {};
    return props::SelectViewCommand(*conn_.towerView);
}

void PropertyLink::completeBatch() {
    const auto now = Clock::now();
    conn_.batchOutstanding = false;
    conn_.received = 0;
    const props::Values& batch = conn_.batch;

    props::RawState next = props::EncodeAll(batch);
    if (conn_.batchSeq < towerHeldBefore_) {
        next.towerLat = conn_.raw.towerLat;
        next.towerLon = conn_.raw.towerLon;
        next.towerAlt = conn_.raw.towerAlt;
    } else {
        // Asked after the sets: the simulator's own values hold them.
        conn_.towerEncodePending = false;
    }
    conn_.raw = next;
    conn_.groundFeet = batch[props::AircraftGroundFeet];
    conn_.currentView = batch[props::CurrentViewNumber];
    conn_.fieldOfView = batch[props::FieldOfViewDeg];
    conn_.defaultFieldOfView = batch[props::DefaultFieldOfViewDeg];
    conn_.simTime = batch[props::SimTimeSeconds];
    conn_.speedNorth = batch[props::SpeedNorthFps];
    conn_.speedEast = batch[props::SpeedEastFps];
    noteMoveDrawn(now);
    conn_.answered = true;
    snapshotRequestedAt_ = conn_.batchSentAt;
    snapshotAnsweredAt_ = now;
    ++completedPolls_;
    conn_.fresh = true;
    staleTimer_.start();
    updatePresence();

    const auto since = now - conn_.batchSentAt;
    if (since >= kPollInterval) {
        sendPoll();
    } else {
        pollTimer_.start(std::chrono::ceil<std::chrono::milliseconds>(kPollInterval - since));
    }
}

void PropertyLink::onStale() {
    if (!conn_.answered)
        conn_.firstAnswerOverdue = true;
    conn_.fresh = false;
    updatePresence();
}

void PropertyLink::drop() {
    closeSocket();
    connectTimer_.stop();
    pollTimer_.stop();
    staleTimer_.stop();
    conn_ = Connection{};
    updatePresence();
    failProbes();
    if (started_ && !retryTimer_.isActive())
        retryTimer_.start();
}

void PropertyLink::updatePresence() {
    const bool present = conn_.connected && conn_.fresh;
    if (present == present_)
        return;
    present_ = present;
    Q_EMIT presenceChanged(present_);
}

void PropertyLink::PutTower(double latDeg, double lonDeg, double altFeet) {
    if (!present_)
        return;
    // "nan" would reach the simulator as a tower at 0/0, a point off the
    // globe as whatever the simulator makes of it.
    if (!props::OnGlobe(latDeg, lonDeg) || !props::InRange(props::TowerAltFeet, altFeet))
        return;
    conn_.pendingLat = latDeg;
    conn_.pendingLon = lonDeg;
    conn_.pendingAlt = altFeet;
    conn_.towerPending = true;
    conn_.towerEncodePending = true;
    // The next batch goes out after the write that carries the move.
    conn_.moveDrawn = false;
    conn_.moveAnsweredFrom = nextSeq_;
    conn_.moveLandedBy.reset();
    towerHeldBefore_ = nextSeq_;
    if (!flushHooked_)
        flush();
}

void PropertyLink::RaiseSimulatorWindow() {
    if (raise_)
        raise_(config_.windowClass);
}

} // namespace tessarin

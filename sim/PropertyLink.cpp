#include "sim/PropertyLink.h"

#include "sim/TerrainProbe.h"
#include "sim/Units.h"
#include "sim/ViewSelection.h"
#include "sim/X11Raise.h"

#include <QAbstractEventDispatcher>
#include <QAbstractSocket>
#include <QString>
#include <QTcpSocket>

#include <cmath>
#include <limits>
#include <sys/socket.h>

namespace tessarin {

PropertyLink::PropertyLink(SimLinkConfig config, QObject* parent)
    : QObject(parent), config_(std::move(config)), pollBatch_(props::PollBatch()) {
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
        connect(d, &QAbstractEventDispatcher::aboutToBlock, this, &PropertyLink::flushTower);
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
        flushTower();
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

void PropertyLink::connectNow() {
    if (socket_ != nullptr) {
        // Nothing more may arrive from an abandoned connection.
        socket_->disconnect(this);
        socket_->abort();
        socket_->deleteLater();
    }
    lines_.Clear();
    received_ = 0;
    batchOutstanding_ = false;
    expected_.clear();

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
    connected_ = true;
    ++connectionsMade_;
    answeredSinceConnect_ = false;
    firstAnswerOverdue_ = false;
    viewNames_.clear();
    towerView_.reset();
    towerMovedSinceConnect_ = false;
    nasal_ = Nasal::Untried;
    // The first answer is waited for no longer than any later one.
    staleTimer_.start();
    const std::string mode = props::DataModeCommand();
    socket_->write(mode.data(), static_cast<qint64>(mode.size()));
    if (config_.selectView) {
        const std::string names = props::ViewNameBatch();
        socket_->write(names.data(), static_cast<qint64>(names.size()));
        expected_.push_back({Reply::ViewNames});
    }
    sendPoll();
}

void PropertyLink::sendPoll() {
    // Sets before the batch, so that its answer already holds them.
    flushTower();
    if (!connected_ || batchOutstanding_)
        return;
    batchOutstanding_ = true;
    received_ = 0;
    batchSeq_ = nextSeq_++;
    batchSentAt_ = Clock::now();
    socket_->write(pollBatch_.data(), static_cast<qint64>(pollBatch_.size()));
    expected_.push_back({Reply::Poll});
}

void PropertyLink::onReadyRead() {
    const QByteArray bytes = socket_->readAll();
    lines_.Append(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    while (auto line = lines_.Next()) {
        // Anything but a reply we wait for means we no longer know which
        // reply belongs to which request.
        if (!takeLine(*line)) {
            drop();
            return;
        }
        if (socket_ == nullptr)
            return;
    }
    if (lines_.Overlong())
        drop();
}

bool PropertyLink::takeLine(const std::string& line) {
    if (expected_.empty())
        return false;
    switch (expected_.front().kind) {
    case Reply::Poll:
        return takePollLine(line);
    case Reply::ViewNames:
        viewNames_.push_back(line);
        if (viewNames_.size() == props::ViewIndices().size()) {
            expected_.pop_front();
            viewNamesComplete();
        }
        return true;
    case Reply::Terrain:
        return takeTerrainLine(line);
    case Reply::TerrainTail:
        expected_.pop_front();
        return true;
    }
    return false;
}

bool PropertyLink::takePollLine(const std::string& line) {
    const auto value = props::ParseValue(line);
    if (!batchOutstanding_)
        return false;
    if (value) {
        batch_[received_] = *value;
    } else if (props::MayBeEmpty(received_) && line.empty()) {
        batch_[received_] = std::numeric_limits<double>::quiet_NaN();
    } else {
        return false;
    }
    if (++received_ == props::kPropertyCount) {
        expected_.pop_front();
        completeBatch();
    }
    return true;
}

bool PropertyLink::takeTerrainLine(const std::string& line) {
    const std::uint64_t id = expected_.front().probe;
    const props::TerrainReply reply = props::ParseTerrainReply(line);
    switch (reply.kind) {
    case props::TerrainReply::Kind::Height:
        expected_.pop_front();
        nasal_ = Nasal::Allowed;
        answerProbe(id, reply.metres / kMetresPerFoot);
        return true;
    case props::TerrainReply::Kind::NoHeight:
        expected_.pop_front();
        nasal_ = Nasal::Allowed;
        answerProbe(id, std::nullopt);
        return true;
    case props::TerrainReply::Kind::Refused:
        // The get's own reply follows the error line.
        expected_.front().kind = Reply::TerrainTail;
        if (nasal_ == Nasal::Untried)
            nasal_ = Nasal::Refused;
        answerProbe(id, std::nullopt);
        return true;
    case props::TerrainReply::Kind::Unknown:
        probesBroke_ = true;
        return false;
    }
    return false;
}

void PropertyLink::viewNamesComplete() {
    towerView_ = props::TowerViewNumber(viewNames_);
    viewNames_.clear();
    if (towerMovedSinceConnect_)
        selectTowerViewIfNeeded();
}

void PropertyLink::selectTowerViewIfNeeded() {
    if (!config_.selectView || !towerView_ || !connected_)
        return;
    if (currentView_ == static_cast<double>(*towerView_))
        return;
    const std::string command = props::SelectViewCommand(*towerView_);
    socket_->write(command.data(), static_cast<qint64>(command.size()));
}

void PropertyLink::completeBatch() {
    const auto now = Clock::now();
    batchOutstanding_ = false;
    received_ = 0;

    props::RawState next = props::EncodeAll(batch_);
    if (batchSeq_ < towerHeldBefore_) {
        next.towerLat = raw_.towerLat;
        next.towerLon = raw_.towerLon;
        next.towerAlt = raw_.towerAlt;
    } else {
        // Asked after the sets: the simulator's own values hold them.
        towerEncodePending_ = false;
    }
    raw_ = next;
    groundFeet_ = batch_[props::AircraftGroundFeet];
    currentView_ = batch_[props::CurrentViewNumber];
    answeredSinceConnect_ = true;
    snapshotRequestedAt_ = batchSentAt_;
    snapshotAnsweredAt_ = now;
    ++completedPolls_;
    fresh_ = true;
    staleTimer_.start();
    updatePresence();

    const auto since = now - batchSentAt_;
    if (since >= kPollInterval) {
        sendPoll();
    } else {
        pollTimer_.start(std::chrono::ceil<std::chrono::milliseconds>(kPollInterval - since));
    }
}

void PropertyLink::onStale() {
    if (!answeredSinceConnect_)
        firstAnswerOverdue_ = true;
    fresh_ = false;
    updatePresence();
}

void PropertyLink::drop() {
    if (socket_ != nullptr) {
        socket_->disconnect(this);
        socket_->abort();
        socket_->deleteLater();
        socket_ = nullptr;
    }
    connectTimer_.stop();
    pollTimer_.stop();
    staleTimer_.stop();
    connected_ = false;
    fresh_ = false;
    batchOutstanding_ = false;
    received_ = 0;
    lines_.Clear();
    towerPending_ = false;
    towerEncodePending_ = false;
    raw_ = {};
    expected_.clear();
    answeredSinceConnect_ = false;
    firstAnswerOverdue_ = false;
    updatePresence();
    failProbes();
    if (started_ && !retryTimer_.isActive())
        retryTimer_.start();
}

void PropertyLink::updatePresence() {
    const bool present = connected_ && fresh_;
    if (present == present_)
        return;
    present_ = present;
    Q_EMIT presenceChanged(present_);
}

void PropertyLink::PutTower(double latDeg, double lonDeg, double altFeet) {
    if (!present_)
        return;
    // "nan" would reach the simulator as a tower at 0/0.
    if (!std::isfinite(latDeg) || !std::isfinite(lonDeg) || !std::isfinite(altFeet))
        return;
    pendingLat_ = latDeg;
    pendingLon_ = lonDeg;
    pendingAlt_ = altFeet;
    towerPending_ = true;
    towerEncodePending_ = true;
    towerHeldBefore_ = nextSeq_;
    if (!flushHooked_)
        flushTower();
}

void PropertyLink::flushTower() {
    if (!towerPending_)
        return;
    towerPending_ = false;
    if (!connected_)
        return;
    const std::string commands = props::TowerCommands(pendingLat_, pendingLon_, pendingAlt_);
    socket_->write(commands.data(), static_cast<qint64>(commands.size()));
    towerMovedSinceConnect_ = true;
    selectTowerViewIfNeeded();
}

void PropertyLink::encodePendingTower() {
    props::EncodeTower(raw_, pendingLat_, pendingLon_, pendingAlt_);
    towerEncodePending_ = false;
}

dbdword PropertyLink::GetdbDWORD(std::uint32_t offset) {
    if (!present_)
        return {};
    if (towerEncodePending_ && (offset == offsets::TowerLat || offset == offsets::TowerLon))
        encodePendingTower();
    return props::RawQword(raw_, offset);
}

std::uint32_t PropertyLink::GetDW(std::uint32_t offset) {
    return present_ ? props::RawDword(raw_, offset) : 0;
}

std::uint16_t PropertyLink::GetWORD(std::uint32_t offset) {
    if (!present_)
        return 0;
    if (towerEncodePending_ && offset == offsets::TowerAlt)
        encodePendingTower();
    return props::RawWord(raw_, offset);
}

std::int16_t PropertyLink::GetSimStatus() {
    return present_ ? kSimRunning : kSimAbsent;
}

bool PropertyLink::AwaitingFirstAnswer() {
    return connected_ && !answeredSinceConnect_ && !firstAnswerOverdue_;
}

std::optional<FSLink::Clock::time_point> PropertyLink::SnapshotTime() {
    if (!present_)
        return std::nullopt;
    return snapshotAnsweredAt_;
}

std::optional<double> PropertyLink::AircraftGroundFeet() {
    if (!present_ || !std::isfinite(groundFeet_))
        return std::nullopt;
    return groundFeet_;
}

std::optional<bool> PropertyLink::terrainProbeAllowed() const {
    if (nasal_ == Nasal::Untried)
        return std::nullopt;
    return nasal_ == Nasal::Allowed;
}

bool PropertyLink::ProbeTerrain(double latDeg, double lonDeg, TerrainAnswer answer) {
    if (!present_ || nasal_ == Nasal::Refused || probesBroke_ || !answer)
        return false;
    if (!std::isfinite(latDeg) || !std::isfinite(lonDeg))
        return false;
    const std::uint64_t id = nextProbe_++;
    probes_.emplace(id, std::move(answer));
    const std::string commands = props::TerrainProbeCommands(latDeg, lonDeg);
    socket_->write(commands.data(), static_cast<qint64>(commands.size()));
    expected_.push_back({Reply::Terrain, id});
    // A late answer is still read, but by then the caller has gone on.
    QTimer::singleShot(config_.timeoutMs, this, [this, id] { answerProbe(id, std::nullopt); });
    return true;
}

void PropertyLink::answerProbe(std::uint64_t id, std::optional<double> groundFeet) {
    const auto it = probes_.find(id);
    if (it == probes_.end())
        return;
    TerrainAnswer answer = std::move(it->second);
    probes_.erase(it);
    answer(groundFeet);
}

void PropertyLink::failProbes() {
    // Each waiting caller hears once; an answer may start another probe.
    while (!probes_.empty())
        answerProbe(probes_.begin()->first, std::nullopt);
}

void PropertyLink::RaiseSimulatorWindow() {
    x11::RaiseWindowByClass(config_.windowClass);
}

} // namespace tessarin

#include "sim/PropertyLink.h"

#include "sim/X11Raise.h"

#include <QAbstractEventDispatcher>
#include <QAbstractSocket>
#include <QString>
#include <QTcpSocket>

#include <cmath>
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
    const std::string mode = props::DataModeCommand();
    socket_->write(mode.data(), static_cast<qint64>(mode.size()));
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
}

void PropertyLink::onReadyRead() {
    const QByteArray bytes = socket_->readAll();
    lines_.Append(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    while (auto line = lines_.Next()) {
        const auto value = props::ParseValue(*line);
        // Anything but the value of a property we asked for means we no
        // longer know which reply belongs to which request.
        if (!batchOutstanding_ || !value) {
            drop();
            return;
        }
        batch_[received_++] = *value;
        if (received_ == props::kPropertyCount)
            completeBatch();
    }
    if (lines_.Overlong())
        drop();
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
    updatePresence();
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

void PropertyLink::RaiseSimulatorWindow() {
    x11::RaiseWindowByClass(config_.windowClass);
}

} // namespace tessarin

/*
 * Polls FlightGear's property server until the flight is ready. A single-shot timer drives
 * everything: tryConnect either opens a socket or asks again on an open one, and onReadyRead
 * gathers the replies in groups of three, tells the listener what changed and sets the timer
 * again. Any loss of the connection goes through reset, and the timer then brings a new attempt.
 */
#include "launcher/StartWatch.h"

#include "sim/PropertyProtocol.h"

#include <QString>
#include <QTcpSocket>

#include <iterator>

namespace tessarin::launcher {

StartWatch::StartWatch(std::string host, int port, Listener listener, QObject* parent)
    : QObject(parent), host_(std::move(host)), port_(port), listener_(std::move(listener)) {
    timer_.setSingleShot(true);
    timer_.setInterval(kIntervalMs);
    connect(&timer_, &QTimer::timeout, this, &StartWatch::tryConnect);
}

StartWatch::~StartWatch() {
    reset();
}

void StartWatch::start() {
    tryConnect();
}

// Disconnecting comes first because abort can emit disconnected, which would call the retry
// handler again. deleteLater is needed since this may run inside one of the socket's own signals.
// Old text and replies are dropped, or they would shift the next connection's answers.
void StartWatch::reset() {
    if (socket_ == nullptr)
        return;
    socket_->disconnect(this);
    socket_->abort();
    socket_->deleteLater();
    socket_ = nullptr;
    buffer_.clear();
    replies_.clear();
}

void StartWatch::tryConnect() {
    if (ready_)
        return;
    if (socket_ != nullptr) {
        // Connected and waiting a second between questions.
        if (socket_->state() == QAbstractSocket::ConnectedState) {
            ask();
            return;
        }
        reset();
    }
    socket_ = new QTcpSocket(this);
    connect(socket_, &QTcpSocket::connected, this, &StartWatch::onConnected);
    connect(socket_, &QTcpSocket::readyRead, this, &StartWatch::onReadyRead);
    // One failure can raise both signals below; reset cuts the connections at the first.
    const auto retry = [this] {
        reset();
        if (!ready_)
            timer_.start();
    };
    connect(socket_, &QTcpSocket::disconnected, this, retry);
    connect(socket_, &QAbstractSocket::errorOccurred, this, retry);
    socket_->connectToHost(QString::fromStdString(host_), static_cast<quint16>(port_));
}

void StartWatch::onConnected() {
    const std::string data = props::DataModeCommand();
    socket_->write(data.data(), static_cast<qint64>(data.size()));
    ask();
}

// Replies are matched by position alone, so the order of kStartPaths must stay that of
// StartProperties.
void StartWatch::ask() {
    std::string gets;
    for (std::string_view path : kStartPaths)
        gets += "get " + std::string(path) + "\r\n";
    socket_->write(gets.data(), static_cast<qint64>(gets.size()));
}

void StartWatch::onReadyRead() {
    const QByteArray bytes = socket_->readAll();
    buffer_.append(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    std::size_t lf;
    // A read may end inside a line or hold several; an unfinished tail waits in the buffer.
    while ((lf = buffer_.find('\n')) != std::string::npos) {
        std::string line = buffer_.substr(0, lf);
        buffer_.erase(0, lf + 1);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        replies_.push_back(std::move(line));
        if (replies_.size() < std::size(kStartPaths))
            continue;
        const StartProperties p{replies_[0], replies_[1], replies_[2]};
        replies_.clear();
        const StartStage stage = StageOf(p);
        // lastStage_ begins as Starting, which StageOf never returns, so the first full set is
        // always told.
        if (stage != lastStage_ || p.splashText != lastDetail_) {
            lastStage_ = stage;
            lastDetail_ = p.splashText;
            if (listener_)
                listener_(stage, p.splashText);
        }
        if (stage == StartStage::Ready) {
            ready_ = true;
            reset();
            return;
        }
        // Set only after a full set of replies, so questions do not pile up on a slow server.
        timer_.start();
    }
    // Nothing FlightGear answers to these is this long: start again.
    if (buffer_.size() > props::kMaxReplyLine) {
        reset();
        timer_.start();
    }
}

} // namespace tessarin::launcher

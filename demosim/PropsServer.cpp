#include "demosim/PropsServer.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

#include <algorithm>

namespace tessarin::demosim {

namespace {

// A client that sends faster than it reads is not read from until its
// replies drain, so that help lists for garbage cannot pile up without end.
constexpr qint64 kMaxUnsent = 1 << 20;
constexpr qint64 kReadBuffer = 64 * 1024;

} // namespace

PropsServer::PropsServer(PropertyTree& tree, int frameMs, QObject* parent)
    : QObject(parent), tree_(tree), frame_ms_(frameMs), server_(new QTcpServer(this)) {
    connect(server_, &QTcpServer::newConnection, this, &PropsServer::Accept);
    if (frame_ms_ > 0) {
        frame_timer_.setInterval(frame_ms_);
        connect(&frame_timer_, &QTimer::timeout, this, &PropsServer::ServeFrame);
    }
}

PropsServer::~PropsServer() = default;

void PropsServer::AllowNasal(PropsSession::TerrainLookup terrain) {
    nasal_allowed_ = true;
    terrain_ = std::move(terrain);
}

void PropsServer::OnClientSet(std::function<void(PropNode&)> set) {
    client_set_ = std::move(set);
}

void PropsServer::OnCommandsDone(std::function<void()> done) {
    commands_done_ = std::move(done);
}

bool PropsServer::Listen(quint16 port, QString* error) {
    if (!server_->listen(QHostAddress::LocalHost, port)) {
        if (error != nullptr) {
            *error = server_->errorString();
        }
        return false;
    }
    if (frame_ms_ > 0) {
        frame_timer_.start();
    }
    return true;
}

quint16 PropsServer::Port() const {
    return server_->serverPort();
}

QHostAddress PropsServer::Address() const {
    return server_->serverAddress();
}

qint64 PropsServer::PendingBytes() const {
    qint64 total = 0;
    for (const Client& client : clients_) {
        total += client.socket->bytesAvailable();
    }
    return total;
}

void PropsServer::Accept() {
    while (QTcpSocket* socket = server_->nextPendingConnection()) {
        socket->setReadBufferSize(kReadBuffer);
        auto session =
            std::make_unique<PropsSession>(tree_, [this](PropNode& node) { BroadcastSet(node); });
        if (nasal_allowed_) {
            session->AllowNasal(terrain_);
        }
        clients_.push_back({socket, std::move(session)});
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] { Drop(socket); });
        if (frame_ms_ == 0) {
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
                if (Client* client = Find(socket)) {
                    Serve(*client);
                    FlushAll();
                }
            });
            connect(socket, &QTcpSocket::bytesWritten, this, [this, socket] {
                if (Client* client = Find(socket); client && socket->bytesAvailable() > 0) {
                    Serve(*client);
                    FlushAll();
                }
            });
        }
        // FlightGear greets nobody: the first prompt follows the first command.
    }
}

void PropsServer::ServeFrame() {
    for (std::size_t i = 0; i < clients_.size(); ++i) {
        Serve(clients_[i]);
    }
    FlushAll();
}

void PropsServer::Serve(Client& client) {
    QTcpSocket* socket = client.socket;
    while (socket->bytesAvailable() > 0 && socket->bytesToWrite() < kMaxUnsent &&
           !client.session->Closed()) {
        QByteArray bytes = socket->read(4096);
        client.session->Receive(std::string_view(bytes.constData(), bytes.size()));
        if (client.session->HasOutput()) {
            std::string out = client.session->TakeOutput();
            socket->write(out.data(), static_cast<qint64>(out.size()));
        }
    }
    if (commands_done_) {
        commands_done_();
    }
}

void PropsServer::FlushAll() {
    // Replies (and subscription notices) go out together; a closed session
    // hangs up once its last reply is sent.
    std::vector<QTcpSocket*> closing;
    for (Client& client : clients_) {
        if (client.session->HasOutput()) {
            std::string out = client.session->TakeOutput();
            client.socket->write(out.data(), static_cast<qint64>(out.size()));
        }
        if (client.session->Closed()) {
            closing.push_back(client.socket);
        }
    }
    for (QTcpSocket* socket : closing) {
        socket->disconnectFromHost();
    }
}

void PropsServer::Drop(QTcpSocket* socket) {
    auto it = std::find_if(clients_.begin(), clients_.end(),
                           [socket](const Client& c) { return c.socket == socket; });
    if (it != clients_.end()) {
        clients_.erase(it);
    }
    socket->deleteLater();
}

void PropsServer::BroadcastSet(PropNode& node) {
    if (client_set_) {
        client_set_(node);
    }
    for (Client& client : clients_) {
        client.session->NotifySet(node);
    }
}

PropsServer::Client* PropsServer::Find(QTcpSocket* socket) {
    for (Client& client : clients_) {
        if (client.socket == socket) {
            return &client;
        }
    }
    return nullptr;
}

} // namespace tessarin::demosim

#pragma once

#include "demosim/PropertyTree.h"
#include "demosim/PropsSession.h"

#include <QHostAddress>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

class QTcpServer;
class QTcpSocket;

// Serves the property protocol on the loopback interface to any number of
// clients. With a frame time, input is read and answered only once per frame,
// as a simulator drawing slowly does.
namespace tessarin::demosim {

class PropsServer : public QObject {
    Q_OBJECT
public:
    PropsServer(PropertyTree& tree, int frameMs, QObject* parent = nullptr);
    ~PropsServer() override;

    // Every later client may run the terrain probe over "nasal" (FlightGear's
    // --allow-nasal-from-sockets); without it the command is refused.
    void AllowNasal(PropsSession::TerrainLookup terrain);
    // Called after any client set a property, before its next command runs.
    void OnClientSet(std::function<void(PropNode&)> set);
    // Called once a client's commands received so far have all been run.
    void OnCommandsDone(std::function<void()> done);

    // Listens on 127.0.0.1 only; port 0 takes a free port. Returns false with
    // the reason when the port cannot be had.
    bool Listen(quint16 port, QString* error);
    quint16 Port() const;
    QHostAddress Address() const;
    int ClientCount() const { return static_cast<int>(clients_.size()); }

    // Answers everything received so far (the frame timer calls it).
    void ServeFrame();

    // Bytes received from clients and not yet answered.
    qint64 PendingBytes() const;

private:
    struct Client {
        QTcpSocket* socket;
        std::unique_ptr<PropsSession> session;
    };

    void Accept();
    void Serve(Client& client);
    void FlushAll();
    void Drop(QTcpSocket* socket);
    void BroadcastSet(PropNode& node);
    Client* Find(QTcpSocket* socket);

    PropertyTree& tree_;
    int frame_ms_;
    bool nasal_allowed_ = false;
    PropsSession::TerrainLookup terrain_;
    std::function<void()> commands_done_;
    std::function<void(PropNode&)> client_set_;
    QTcpServer* server_;
    QTimer frame_timer_;
    std::vector<Client> clients_;
};

} // namespace tessarin::demosim

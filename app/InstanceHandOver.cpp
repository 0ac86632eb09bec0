#include "app/InstanceHandOver.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <QWidget>

namespace tessarin {
namespace {

constexpr char kShow[] = "show\n";
constexpr char kShown[] = "shown\n";
constexpr int kRetryMs = 25;

QString Local(const std::string& path) {
    return QString::fromLocal8Bit(path.data(), static_cast<qsizetype>(path.size()));
}

} // namespace

InstanceHandOver::InstanceHandOver(const std::string& path, std::function<void()> onShow,
                                   QObject* parent)
    : QObject(parent), server_(new QLocalServer(this)), onShow_(std::move(onShow)) {
    // Only this user may connect, as only this user may read the folder.
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    QLocalServer::removeServer(Local(path));
    server_->listen(Local(path));
    connect(server_, &QLocalServer::newConnection, this, &InstanceHandOver::TakeConnection);
}

InstanceHandOver::~InstanceHandOver() {
    server_->close();
}

bool InstanceHandOver::Listening() const {
    return server_->isListening();
}

std::string InstanceHandOver::Error() const {
    return server_->errorString().toStdString();
}

void InstanceHandOver::TakeConnection() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (!socket->canReadLine())
                return;
            const QByteArray line = socket->readLine();
            if (line == kShow) {
                onShow_();
                socket->write(kShown);
                socket->flush();
            }
            socket->disconnectFromServer();
        });
    }
}

bool AskRunningInstanceToShow(const std::string& path, int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    QLocalSocket socket;
    for (;;) {
        socket.connectToServer(Local(path));
        if (socket.waitForConnected(static_cast<int>(deadline.remainingTime())))
            break;
        socket.abort();
        if (deadline.hasExpired())
            return false;
        QThread::msleep(kRetryMs);
    }
    socket.write(kShow);
    if (!socket.waitForBytesWritten(static_cast<int>(deadline.remainingTime())))
        return false;
    while (!socket.canReadLine()) {
        if (deadline.hasExpired() ||
            !socket.waitForReadyRead(static_cast<int>(deadline.remainingTime())))
            return false;
    }
    return socket.readLine() == kShown;
}

std::string HandOverPath(const std::string& lockPath) {
    const std::string suffix = ".lock";
    const bool locked =
        lockPath.size() >= suffix.size() &&
        lockPath.compare(lockPath.size() - suffix.size(), suffix.size(), suffix) == 0;
    return (locked ? lockPath.substr(0, lockPath.size() - suffix.size()) : lockPath) + ".socket";
}

void ShowAndRaise(QWidget& window) {
    window.setWindowState((window.windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    window.show();
    window.raise();
    window.activateWindow();
}

} // namespace tessarin

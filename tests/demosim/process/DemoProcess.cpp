#include "DemoProcess.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcessEnvironment>
#include <QRegularExpression>

namespace {

void EnsureApp() {
    if (QCoreApplication::instance() == nullptr) {
        static int argc = 1;
        static char name[] = "demosim_process_tests";
        static char* argv[] = {name, nullptr};
        new QCoreApplication(argc, argv); // lives for the whole test run
    }
}

QProcessEnvironment Offscreen() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    return env;
}

} // namespace

DemoProcess::DemoProcess(const QStringList& extraArgs) {
    EnsureApp();
    process_.setProcessEnvironment(Offscreen());
    process_.setProcessChannelMode(QProcess::SeparateChannels);
    process_.start(TESSARIN_DEMOSIM_EXE, QStringList{"--port", "0"} + extraArgs);
    if (!process_.waitForStarted(20000)) {
        return;
    }
    static const QRegularExpression listening("listening on 127\\.0\\.0\\.1:(\\d+)");
    QByteArray out;
    QDeadlineTimer deadline(30000);
    while (!deadline.hasExpired() && process_.state() == QProcess::Running) {
        process_.waitForReadyRead(200);
        out += process_.readAllStandardOutput();
        QRegularExpressionMatch m = listening.match(QString::fromUtf8(out));
        if (m.hasMatch()) {
            port_ = static_cast<quint16>(m.captured(1).toUInt());
            return;
        }
    }
}

DemoProcess::~DemoProcess() {
    if (process_.state() != QProcess::NotRunning) {
        process_.kill();
        process_.waitForFinished(10000);
    }
}

Client::Client(quint16 port) : socket_(std::make_unique<QTcpSocket>()) {
    socket_->connectToHost(QHostAddress::LocalHost, port);
    socket_->waitForConnected(10000);
}

bool Client::Connected() const {
    return socket_->state() == QAbstractSocket::ConnectedState;
}

void Client::Send(const QByteArray& bytes) {
    socket_->write(bytes);
    socket_->waitForBytesWritten(10000);
}

QByteArray Client::Read(qsizetype bytes, int deadlineMs) {
    QDeadlineTimer deadline(deadlineMs);
    while (buffer_.size() < bytes && !deadline.hasExpired()) {
        if (socket_->bytesAvailable() == 0 && !socket_->waitForReadyRead(100) &&
            socket_->state() != QAbstractSocket::ConnectedState) {
            break;
        }
        buffer_ += socket_->readAll();
    }
    QByteArray out = buffer_.left(bytes);
    buffer_.remove(0, out.size());
    return out;
}

QByteArray Client::ReadUntil(const QByteArray& suffix, int deadlineMs) {
    QDeadlineTimer deadline(deadlineMs);
    while (!buffer_.endsWith(suffix) && !deadline.hasExpired()) {
        if (socket_->bytesAvailable() == 0 && !socket_->waitForReadyRead(100) &&
            socket_->state() != QAbstractSocket::ConnectedState) {
            break;
        }
        buffer_ += socket_->readAll();
    }
    QByteArray out;
    out.swap(buffer_);
    return out;
}

QByteArray Client::Ask(const QByteArray& request, const QByteArray& expected) {
    Send(request);
    return Read(expected.size());
}

QList<QByteArray> Client::AskLines(const QByteArray& request, int lines, int deadlineMs) {
    Send(request);
    QList<QByteArray> out;
    QDeadlineTimer deadline(deadlineMs);
    while (out.size() < lines && !deadline.hasExpired()) {
        qsizetype end = buffer_.indexOf("\r\n");
        if (end >= 0) {
            out << buffer_.left(end);
            buffer_.remove(0, end + 2);
            continue;
        }
        if (!socket_->waitForReadyRead(100) &&
            socket_->state() != QAbstractSocket::ConnectedState) {
            break;
        }
        buffer_ += socket_->readAll();
    }
    return out;
}

int RunToEnd(const QStringList& args, QByteArray* out, QByteArray* err) {
    EnsureApp();
    QProcess process;
    process.setProcessEnvironment(Offscreen());
    process.start(TESSARIN_DEMOSIM_EXE, args);
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished(10000);
        return -1;
    }
    *out = process.readAllStandardOutput();
    *err = process.readAllStandardError();
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

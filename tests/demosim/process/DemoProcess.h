#pragma once

#include <QByteArray>
#include <QProcess>
#include <QStringList>
#include <QTcpSocket>

#include <memory>

// The real tessarin-demosim, started on a free loopback port with the
// offscreen platform, and blocking clients that talk to it.
class DemoProcess {
public:
    explicit DemoProcess(const QStringList& extraArgs = {});
    ~DemoProcess();

    bool Started() const { return port_ != 0; }
    quint16 Port() const { return port_; }
    QProcess& Process() { return process_; }

private:
    QProcess process_;
    quint16 port_ = 0;
};

class Client {
public:
    explicit Client(quint16 port);
    bool Connected() const;
    void Send(const QByteArray& bytes);
    // Reads until `bytes` bytes have come (or the deadline passes).
    QByteArray Read(qsizetype bytes, int deadlineMs = 20000);
    // Reads until what came ends with `suffix` (or the deadline passes).
    QByteArray ReadUntil(const QByteArray& suffix, int deadlineMs = 20000);
    // Sends and reads a reply as long as `expected`.
    QByteArray Ask(const QByteArray& request, const QByteArray& expected);
    // Sends and reads `lines` CR LF ended lines.
    QList<QByteArray> AskLines(const QByteArray& request, int lines, int deadlineMs = 20000);
    QTcpSocket& Socket() { return *socket_; }

private:
    std::unique_ptr<QTcpSocket> socket_;
    QByteArray buffer_;
};

// Runs the program to the end with `args`; gives its exit code and output.
int RunToEnd(const QStringList& args, QByteArray* out, QByteArray* err);

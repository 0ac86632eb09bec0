#pragma once

#include <QObject>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Helpers for driving the property link from tests and benchmarks: a Qt
// application object, condition waits that keep the event loop running, a
// scriptable property server living on the test's own thread, and a plain
// client for talking to a simulator beside the link.
namespace tessarin {
class PropertyLink;
struct SimLinkConfig;
} // namespace tessarin

namespace tessarin::testing {

void EnsureCoreApplication();

// Runs the event loop until pred() holds or the deadline passes; pred()'s
// final value.
bool WaitUntil(const std::function<bool()>& pred, std::chrono::milliseconds deadline);

// A property link on c, already started.
std::unique_ptr<PropertyLink> StartLink(const SimLinkConfig& c);

// The polled values of an aircraft standing at Keflavik with the tower near
// it, for the server to hold; fixtures add what their case needs.
std::map<std::string, std::string> KeflavikValues();
// Waits until the link reports the simulator running.
bool WaitSimRunning(PropertyLink& link, std::chrono::milliseconds deadline);

// A loopback port kept bound but not listening: connections to it are
// refused, and no other socket on the machine can take it meanwhile, as it
// could take a port given up to be listened on later.
class HeldLoopbackPort {
public:
    HeldLoopbackPort();
    ~HeldLoopbackPort();
    HeldLoopbackPort(const HeldLoopbackPort&) = delete;
    HeldLoopbackPort& operator=(const HeldLoopbackPort&) = delete;

    // 0 when no port could be bound.
    quint16 port() const { return port_; }
    // Starts listening on it and gives the socket away; -1 when that fails.
    qintptr TakeListening();

private:
    int fd_ = -1;
    quint16 port_ = 0;
};

// A property server on 127.0.0.1 in FlightGear's reply forms. Because it
// answers from this thread's event loop, a link call that waited for an
// answer would never return: the tests run into their deadline instead.
class FakePropertyServer : public QObject {
public:
    using Clock = std::chrono::steady_clock;

    FakePropertyServer();
    ~FakePropertyServer() override;

    bool listen(quint16 port = 0);
    // Listens on the held port, which nobody could take before.
    bool listen(HeldLoopbackPort& held);
    quint16 port() const { return server_.serverPort(); }
    // Stops listening and drops every client, as a simulator that quits.
    void shutDown();
    // Drops the clients but keeps listening.
    void dropClients();

    // Property values as the server holds them, by path.
    std::map<std::string, std::string> values;
    // While set, replies are queued instead of sent.
    bool hold = false;
    void release();
    // Like release(), but hands the replies to the kernel before returning.
    void releaseNow();
    // Raw bytes that replace the reply to the next get.
    std::optional<std::string> replaceNextReply;
    // Raw bytes sent once right after the next reply.
    std::optional<std::string> appendAfterNextReply;
    // Called after each set with its path, as a simulator's listener runs.
    std::function<void(const std::string& path)> afterSet;

    // Every command line received (without CR LF), and when each first poll
    // line ("get " + firstPollPath) arrived.
    std::vector<std::string> received;
    std::string firstPollPath = "/position/latitude-deg";
    std::vector<Clock::time_point> pollStarts;
    int connections = 0;
    int disconnections = 0;
    int clientCount() const { return static_cast<int>(clients_.size()); }
    std::size_t countReceived(const std::string& prefix) const;

private:
    struct Client {
        QTcpSocket* socket;
        std::string buffer;
        bool dataMode = false;
        std::string queued;
    };
    void onNewConnection();
    void onReadyRead(QTcpSocket* s);
    void handleLine(Client& c, const std::string& line);
    void send(Client& c, const std::string& bytes);
    Client* find(QTcpSocket* s);

    QTcpServer server_;
    std::vector<Client> clients_;
};

// A plain data-mode client, the way a second program would talk to the
// simulator.
class PlainClient {
public:
    bool connectTo(quint16 port, std::chrono::milliseconds deadline);
    void set(const std::string& path, const std::string& value);
    // The value line answering "get path", or nothing by the deadline.
    std::optional<std::string> get(const std::string& path, std::chrono::milliseconds deadline);
    std::optional<double> getNumber(const std::string& path, std::chrono::milliseconds deadline);

private:
    QTcpSocket socket_;
    std::string buffer_;
};

// The demo simulator as a child process, on the offscreen platform.
class DemoSimProcess {
public:
    explicit DemoSimProcess(std::string program) : program_(std::move(program)) {}
    ~DemoSimProcess();
    DemoSimProcess(const DemoSimProcess&) = delete;
    DemoSimProcess& operator=(const DemoSimProcess&) = delete;

    // Starts it on `port` (0: a free one it picks) and waits until it says
    // where it listens.
    bool start(quint16 port, const std::vector<std::string>& extraArgs = {});
    quint16 port() const { return port_; }
    qint64 pid() const;
    void kill();
    void pause();  // SIGSTOP
    void resume(); // SIGCONT

private:
    std::string program_;
    QProcess* process_ = nullptr;
    quint16 port_ = 0;
};

} // namespace tessarin::testing

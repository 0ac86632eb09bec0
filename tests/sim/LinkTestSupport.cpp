/*
 * Gives link tests a TCP server they can script, a second client and a child simulator, all driven
 * from the calling thread's event loop. The server cuts incoming bytes into lines, records each
 * one, answers gets from its value map and stores sets in it, so a test steers its peer by editing
 * that map or by holding or replacing replies. Sockets and timers make progress only while an
 * event loop runs, so waiting here means spinning one, not sleeping. EnsureCoreApplication has to
 * run before any of those waits.
 */
#include "tests/sim/LinkTestSupport.h"

#include "sim/PropertyLink.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QHostAddress>
#include <QTimer>

#include <QProcessEnvironment>
#include <QStringList>

#include <algorithm>
#include <charconv>
#include <csignal>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>

namespace tessarin::testing {

void EnsureCoreApplication() {
    if (QCoreApplication::instance() != nullptr)
        return;
    // QCoreApplication keeps references to argc and argv, so they must live as long as it does;
    // hence the statics.
    static int argc = 1;
    static char name[] = "tessarin-sim-tests";
    static char* argv[] = {name, nullptr};
    // Lives until the process ends; tearing it down during static
    // destruction would outlive the sockets' event dispatcher.
    new QCoreApplication(argc, argv);
}

// A condition that already holds returns without processing any events. Otherwise pred runs about
// every 2 ms, so it has to bear being called many times.
bool WaitUntil(const std::function<bool()>& pred, std::chrono::milliseconds deadline) {
    if (pred())
        return true;
    QEventLoop loop;
    QTimer tick;
    const auto end = std::chrono::steady_clock::now() + deadline;
    bool ok = false;
    QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
        // The condition is checked before the clock, so one that comes true on the last tick still
        // counts. Even a deadline of 0 lets the loop run until the first tick.
        ok = pred();
        if (ok || std::chrono::steady_clock::now() >= end)
            loop.quit();
    });
    tick.start(2);
    loop.exec();
    return ok || pred();
}

std::map<std::string, std::string> KeflavikValues() {
    return {
        {"/position/latitude-deg", "63.985"},   {"/position/longitude-deg", "-22.605"},
        {"/position/altitude-ft", "150"},       {"/orientation/heading-deg", "90"},
        {"/sim/tower/latitude-deg", "63.98"},   {"/sim/tower/longitude-deg", "-22.6"},
        {"/sim/tower/altitude-ft", "200"},      {"/velocities/groundspeed-kt", "0"},
        {"/position/ground-elev-ft", "141.81"},
    };
}

std::unique_ptr<PropertyLink> StartLink(const SimLinkConfig& c) {
    auto link = std::make_unique<PropertyLink>(c);
    link->start();
    return link;
}

bool WaitSimRunning(PropertyLink& link, std::chrono::milliseconds deadline) {
    return WaitUntil([&] { return link.GetSimStatus() == kSimRunning; }, deadline);
}

HeldLoopbackPort::HeldLoopbackPort() {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd_ < 0)
        return;
    // The zeroed port lets the kernel choose a free one. getsockname then writes the choice back
    // into address, in network byte order. If either call fails, port_ stays 0 and the destructor
    // still closes the socket.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port_ = ntohs(address.sin_port);
}

HeldLoopbackPort::~HeldLoopbackPort() {
    if (fd_ >= 0)
        ::close(fd_);
}

qintptr HeldLoopbackPort::TakeListening() {
    if (fd_ < 0 || port_ == 0 || ::listen(fd_, SOMAXCONN) != 0)
        return -1;
    const int fd = fd_;
    // Ownership passes to the caller, so the destructor must no longer close it. port_ keeps its
    // number, but a second call returns -1.
    fd_ = -1;
    return fd;
}

FakePropertyServer::FakePropertyServer() {
    connect(&server_, &QTcpServer::newConnection, this, &FakePropertyServer::onNewConnection);
}

FakePropertyServer::~FakePropertyServer() {
    // The accepted sockets are children of server_, which is destroyed after clients_. Dropping
    // them here keeps their disconnected handlers from running on a list that is already gone.
    shutDown();
}

bool FakePropertyServer::listen(quint16 port) {
    return server_.listen(QHostAddress::LocalHost, port);
}

bool FakePropertyServer::listen(HeldLoopbackPort& held) {
    const qintptr fd = held.TakeListening();
    if (fd < 0)
        return false;
    // On success server_ owns the descriptor. On failure it has to be closed here, because held
    // has already given it up.
    if (server_.setSocketDescriptor(fd))
        return true;
    ::close(static_cast<int>(fd));
    return false;
}

void FakePropertyServer::shutDown() {
    server_.close();
    dropClients();
}

void FakePropertyServer::dropClients() {
    // abort() emits disconnected, and the handler for it erases from clients_. Working on a
    // moved-out list with the handlers cut off keeps this loop valid and counts each client once.
    auto clients = std::move(clients_);
    clients_.clear();
    for (Client& c : clients) {
        c.socket->disconnect(this);
        c.socket->abort();
        c.socket->deleteLater();
        ++disconnections;
    }
}

// A plain starts-with test over the lines of all connections so far: "set /a" also counts "set /ab
// 1".
std::size_t FakePropertyServer::countReceived(const std::string& prefix) const {
    return static_cast<std::size_t>(
        std::count_if(received.begin(), received.end(),
                      [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
}

void FakePropertyServer::release() {
    // Cleared first, so replies made from now on are written directly, behind the queued ones.
    hold = false;
    for (Client& c : clients_) {
        if (!c.queued.empty()) {
            c.socket->write(c.queued.data(), static_cast<qint64>(c.queued.size()));
            c.queued.clear();
        }
    }
}

void FakePropertyServer::releaseNow() {
    release();
    for (Client& c : clients_)
        c.socket->flush();
}

void FakePropertyServer::onNewConnection() {
    while (QTcpSocket* s = server_.nextPendingConnection()) {
        ++connections;
        clients_.push_back(Client{s, {}, false, {}});
        // The handlers capture the socket and not its Client, since clients_ moves its elements
        // when it grows.
        connect(s, &QTcpSocket::readyRead, this, [this, s] { onReadyRead(s); });
        connect(s, &QTcpSocket::disconnected, this, [this, s] {
            auto it = std::find_if(clients_.begin(), clients_.end(),
                                   [s](const Client& c) { return c.socket == s; });
            if (it == clients_.end())
                return;
            clients_.erase(it);
            ++disconnections;
            // The socket is still emitting this signal, so it may only be deleted once control is
            // back in the event loop.
            s->deleteLater();
        });
    }
}

FakePropertyServer::Client* FakePropertyServer::find(QTcpSocket* s) {
    for (Client& c : clients_) {
        if (c.socket == s)
            return &c;
    }
    return nullptr;
}

void FakePropertyServer::onReadyRead(QTcpSocket* s) {
    Client* c = find(s);
    if (c == nullptr)
        return;
    const QByteArray bytes = s->readAll();
    // TCP keeps no line boundaries: "get /a\r\nget /b\r" yields one command, and "get /b\r" stays
    // here until its "\n" arrives.
    c->buffer.append(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    // Like FlightGear, only CR LF ends a command.
    std::size_t pos;
    while (c != nullptr && (pos = c->buffer.find("\r\n")) != std::string::npos) {
        const std::string line = c->buffer.substr(0, pos);
        c->buffer.erase(0, pos + 2);
        handleLine(*c, line);
        // A pointer into clients_ holds only until the list changes, so the client is looked up
        // afresh for each line.
        c = find(s);
    }
}

void FakePropertyServer::send(Client& c, const std::string& bytes) {
    // A held reply was built from the values at the time of its get; changing them before
    // release() does not alter it.
    if (hold) {
        c.queued += bytes;
    } else {
        c.socket->write(bytes.data(), static_cast<qint64>(bytes.size()));
    }
}

void FakePropertyServer::handleLine(Client& c, const std::string& line) {
    // Every line is recorded, also those of other commands, such as "nasal", which get no reply
    // here.
    received.push_back(line);
    if (line == "data") {
        c.dataMode = true;
        return;
    }
    if (line.rfind("get ", 0) == 0) {
        const std::string path = line.substr(4);
        if (path == firstPollPath)
            pollStarts.push_back(Clock::now());
        const auto it = values.find(path);
        // With altitude 150, data mode answers "150\r\n" and the other mode "/position/altitude-ft
        // = '150' (double)\r\n/> ". An unknown path gives an empty value.
        std::string reply;
        if (c.dataMode) {
            reply = (it == values.end() ? std::string() : it->second) + "\r\n";
        } else {
            reply = path + " = '" + (it == values.end() ? std::string() : it->second) + "' (" +
                    (it == values.end() ? "unknown" : "double") + ")\r\n/> ";
        }
        // Both one-shot texts go to whichever client's get comes next, and both can apply to the
        // same one. They are sent as they are, so they must bring their own line ends.
        if (replaceNextReply) {
            reply = *replaceNextReply;
            replaceNextReply.reset();
        }
        if (appendAfterNextReply) {
            reply += *appendAfterNextReply;
            appendAfterNextReply.reset();
        }
        send(c, reply);
        return;
    }
    if (line.rfind("set ", 0) == 0) {
        const std::string rest = line.substr(4);
        // Only the first space separates: "set /a 1 2" stores "1 2" under /a, and "set /a" stores
        // an empty value.
        const auto space = rest.find(' ');
        const std::string path = rest.substr(0, space);
        values[path] = space == std::string::npos ? std::string() : rest.substr(space + 1);
        // Runs once the value is stored and before the next line is handled, so an answer it
        // writes is ready for a get that follows directly.
        if (afterSet)
            afterSet(path);
        if (!c.dataMode)
            send(c, path + " = '" + values[path] + "' (double)\r\n/> ");
        return;
    }
}

bool PlainClient::connectTo(quint16 port, std::chrono::milliseconds deadline) {
    socket_.connectToHost(QHostAddress::LocalHost, port);
    if (!WaitUntil([&] { return socket_.state() == QAbstractSocket::ConnectedState; }, deadline))
        return false;
    // In data mode sets are not answered and each get brings one bare line, which get() relies on.
    socket_.write("data\r\n");
    return true;
}

void PlainClient::set(const std::string& path, const std::string& value) {
    const std::string line = "set " + path + " " + value + "\r\n";
    socket_.write(line.data(), static_cast<qint64>(line.size()));
}

std::optional<std::string> PlainClient::get(const std::string& path,
                                            std::chrono::milliseconds deadline) {
    const std::string line = "get " + path + "\r\n";
    socket_.write(line.data(), static_cast<qint64>(line.size()));
    std::optional<std::string> answer;
    // Takes one full line if there is one and leaves the rest in buffer_. Replies carry no path,
    // so they match their gets by order alone.
    const auto take = [&] {
        const QByteArray bytes = socket_.readAll();
        buffer_.append(bytes.constData(), static_cast<std::size_t>(bytes.size()));
        const auto pos = buffer_.find("\r\n");
        if (pos == std::string::npos)
            return false;
        answer = buffer_.substr(0, pos);
        buffer_.erase(0, pos + 2);
        return true;
    };
    if (take())
        return answer;
    // Woken by the reply itself, so that round trips can be timed.
    QEventLoop loop;
    QObject::connect(&socket_, &QTcpSocket::readyRead, &loop, [&] {
        if (take())
            loop.quit();
    });
    // A lost connection or the deadline ends the wait with answer still empty.
    QObject::connect(&socket_, &QTcpSocket::disconnected, &loop, &QEventLoop::quit);
    QTimer::singleShot(deadline, &loop, &QEventLoop::quit);
    loop.exec();
    return answer;
}

std::optional<double> PlainClient::getNumber(const std::string& path,
                                             std::chrono::milliseconds deadline) {
    const auto text = get(path, deadline);
    if (!text)
        return std::nullopt;
    double v = 0;
    const auto r = std::from_chars(text->data(), text->data() + text->size(), v);
    // The whole text must be a number: "12.5" passes, while "12ft" and an empty value give
    // nothing.
    if (r.ec != std::errc() || r.ptr != text->data() + text->size())
        return std::nullopt;
    return v;
}

DemoSimProcess::~DemoSimProcess() {
    kill();
}

bool DemoSimProcess::start(quint16 port, const std::vector<std::string>& extraArgs) {
    kill();
    process_ = new QProcess;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    process_->setProcessEnvironment(env);
    process_->setProcessChannelMode(QProcess::SeparateChannels);
    QStringList args{"--port", QString::number(port)};
    for (const std::string& a : extraArgs)
        args << QString::fromStdString(a);
    process_->start(QString::fromStdString(program_), args);
    std::string out;
    const bool ok = WaitUntil(
        [&] {
            // Output may come in pieces, so it is collected across calls. Waiting for the newline
            // keeps a port such as 5401 from being read as 54.
            const QByteArray bytes = process_->readAllStandardOutput();
            out.append(bytes.constData(), static_cast<std::size_t>(bytes.size()));
            const auto at = out.find("listening on 127.0.0.1:");
            if (at == std::string::npos)
                return false;
            const auto eol = out.find('\n', at);
            if (eol == std::string::npos)
                return false;
            // 23 is the length of the text searched for. Text that is no number leaves v at 0, and
            // the wait goes on.
            const std::string number = out.substr(at + 23, eol - at - 23);
            unsigned v = 0;
            std::from_chars(number.data(), number.data() + number.size(), v);
            port_ = static_cast<quint16>(v);
            return port_ != 0;
        },
        std::chrono::seconds(20));
    return ok;
}

qint64 DemoSimProcess::pid() const {
    return process_ ? process_->processId() : 0;
}

void DemoSimProcess::kill() {
    if (process_ == nullptr)
        return;
    if (process_->state() != QProcess::NotRunning) {
        // This also ends a child stopped by pause(), since SIGKILL acts on stopped processes.
        process_->kill();
        process_->waitForFinished(10000); // the child, not the simulator link
    }
    delete process_;
    process_ = nullptr;
}

void DemoSimProcess::pause() {
    // Without a child pid() is 0, and a signal sent to 0 would stop the test's own process group.
    // A stopped child's connections stay open but go unanswered.
    if (pid() > 0) {
        ::kill(static_cast<pid_t>(pid()), SIGSTOP);
    }
}

void DemoSimProcess::resume() {
    if (pid() > 0) {
        ::kill(static_cast<pid_t>(pid()), SIGCONT);
    }
}

} // namespace tessarin::testing

#include "demosim/PropsServer.h"
#include "demosim/SimWorld.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTcpSocket>

#include <functional>
#include <memory>

using namespace tessarin::demosim;

namespace {

QCoreApplication& App() {
    if (QCoreApplication::instance() == nullptr) {
        static int argc = 1;
        static char name[] = "demosim_tests";
        static char* argv[] = {name, nullptr};
        new QCoreApplication(argc, argv); // lives for the whole test run
    }
    return *QCoreApplication::instance();
}

// Runs the event loop until `done` holds or a generous deadline passes.
bool WaitFor(const std::function<bool()>& done) {
    QDeadlineTimer deadline(10000);
    while (!done()) {
        if (deadline.hasExpired()) {
            return false;
        }
        App().processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

class ServerFixture : public ::testing::Test {
protected:
    void Start(int frameMs) {
        App();
        server = std::make_unique<PropsServer>(tree, frameMs);
        QString error;
        ASSERT_TRUE(server->Listen(0, &error)) << error.toStdString();
    }

    std::unique_ptr<QTcpSocket> Connect() {
        auto socket = std::make_unique<QTcpSocket>();
        socket->connectToHost(QHostAddress::LocalHost, server->Port());
        EXPECT_TRUE(WaitFor([&] { return socket->state() == QAbstractSocket::ConnectedState; }));
        return socket;
    }

    // Sends `request` and collects the reply until it is `expected` long.
    QByteArray Exchange(QTcpSocket& socket, const QByteArray& request, qsizetype expected) {
        socket.write(request);
        QByteArray reply;
        WaitFor([&] {
            reply += socket.readAll();
            return reply.size() >= expected;
        });
        return reply;
    }

    PropertyTree tree;
    SimWorld world{tree};
    std::unique_ptr<PropsServer> server;
};

TEST_F(ServerFixture, ListensOnLoopbackOnly) {
    Start(0);
    EXPECT_EQ(server->Address(), QHostAddress(QHostAddress::LocalHost));
    EXPECT_NE(server->Port(), 0);
}

TEST_F(ServerFixture, RefusesAPortInUse) {
    Start(0);
    PropsServer second(tree, 0);
    QString error;
    EXPECT_FALSE(second.Listen(server->Port(), &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST_F(ServerFixture, ServesSeveralClientsAtOnceEachInItsOwnMode) {
    Start(0);
    auto prompt = Connect();
    auto data = Connect();
    ASSERT_TRUE(WaitFor([&] { return server->ClientCount() == 2; }));
    QByteArray expectedData = "false\r\n141\r\n";
    EXPECT_EQ(Exchange(*data, "data\r\nget /sim/freeze/master\r\nget /position/altitude-ft\r\n",
                       expectedData.size()),
              expectedData);
    QByteArray expectedPrompt = "/sim/freeze/master = 'false' (bool)\r\n/> ";
    EXPECT_EQ(Exchange(*prompt, "get /sim/freeze/master\r\n", expectedPrompt.size()),
              expectedPrompt);
    // A set by one client is seen by the other.
    QByteArray echo = "/sim/freeze/master = 'true' (bool)\r\n/> ";
    EXPECT_EQ(Exchange(*prompt, "set /sim/freeze/master true\r\n", echo.size()), echo);
    EXPECT_EQ(Exchange(*data, "get /sim/freeze/master\r\n", 6), "true\r\n");
}

TEST_F(ServerFixture, QuitHangsUpAfterTheLastReply) {
    Start(0);
    auto socket = Connect();
    socket->write("data\r\nget /sim/freeze/master\r\nquit\r\n");
    QByteArray reply;
    ASSERT_TRUE(WaitFor([&] {
        reply += socket->readAll();
        return socket->state() == QAbstractSocket::UnconnectedState;
    }));
    reply += socket->readAll();
    EXPECT_EQ(reply, "false\r\n");
    EXPECT_TRUE(WaitFor([&] { return server->ClientCount() == 0; }));
}

TEST_F(ServerFixture, WithAFrameTimeAnswersOnlyAtTheNextFrame) {
    // A frame time far beyond the test: frames come only when called for.
    Start(3600 * 1000);
    auto socket = Connect();
    QByteArray request = "data\r\nget /sim/freeze/master\r\nget /nope\r\n";
    socket->write(request);
    ASSERT_TRUE(WaitFor([&] { return server->PendingBytes() == request.size(); }));
    App().processEvents();
    EXPECT_EQ(socket->bytesAvailable(), 0);

    server->ServeFrame();
    QByteArray reply;
    ASSERT_TRUE(WaitFor([&] {
        reply += socket->readAll();
        return reply.size() >= 9;
    }));
    EXPECT_EQ(reply, "false\r\n\r\n");
    EXPECT_EQ(server->PendingBytes(), 0);
}

TEST_F(ServerFixture, AClientThatNeverReadsDoesNotStopTheOthers) {
    Start(0);
    auto flood = Connect();
    // Each bad line draws the whole help list; this one never reads it.
    QByteArray junk;
    for (int i = 0; i < 200000; ++i) {
        junk += "x\r\n";
    }
    flood->write(junk);
    auto other = Connect();
    QByteArray expected = "false\r\n";
    EXPECT_EQ(Exchange(*other, "data\r\nget /sim/freeze/master\r\n", expected.size()), expected);
}

} // namespace

#include "DemoProcess.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QHostAddress>
#include <QNetworkInterface>

#include <random>

namespace {

class DemoProcessTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(demo.Started()) << "the demo simulator did not start"; }
    DemoProcess demo;
};

TEST_F(DemoProcessTest, RepliesInPromptModeAsFlightGearDoes) {
    Client c(demo.Port());
    ASSERT_TRUE(c.Connected());
    QByteArray echo = "/sim/freeze/master = 'true' (bool)\r\n/> ";
    EXPECT_EQ(c.Ask("set /sim/freeze/master true\r\n", echo), echo);
    QByteArray lat = "/position/latitude-deg = '35.75' (double)\r\n/> ";
    EXPECT_EQ(c.Ask("set /position/latitude-deg 35.75\r\n", lat), lat);
    EXPECT_EQ(c.Ask("get /position/latitude-deg\r\n", lat), lat);
    QByteArray unknown = "/nope = '' (unknown)\r\n/> ";
    EXPECT_EQ(c.Ask("get /nope\r\n", unknown), unknown);
    QByteArray bad = "-ERR \"node '/x' not found\"\r\n/> ";
    EXPECT_EQ(c.Ask("cd /x\r\n", bad), bad);
    QByteArray zero = "/position/longitude-deg = '0' (double)\r\n/> ";
    EXPECT_EQ(c.Ask("set /position/longitude-deg east\r\n", zero), zero);
    QByteArray help = c.Ask("fly away\r\n", "Valid commands are:\r\n");
    EXPECT_EQ(help, "Valid commands are:\r\n");
}

TEST_F(DemoProcessTest, RepliesInDataModeWithBareValues) {
    Client c(demo.Port());
    QList<QByteArray> lines = c.AskLines("data\r\nget /sim/fdm-initialized\r\nget /nope\r\n"
                                         "set /sim/current-view/view-number 3\r\n"
                                         "get /sim/current-view/view-number\r\n"
                                         "get /sim/tower/auto-position\r\n",
                                         4);
    EXPECT_EQ(lines, (QList<QByteArray>{"true", "", "3", "true"}));
}

TEST_F(DemoProcessTest, ABareLineFeedGluesTheCommandToTheNext) {
    Client c(demo.Port());
    QList<QByteArray> lines = c.AskLines(
        "data\r\nget /sim/freeze/master\nget /sim/fdm-initialized\r\nget /sim/freeze/master\r\n",
        1);
    EXPECT_EQ(lines, (QList<QByteArray>{"false"}));
}

TEST_F(DemoProcessTest, TheAircraftFliesUntilFrozenThenKeepsWhatIsSet) {
    Client c(demo.Port());
    QList<QByteArray> first = c.AskLines("data\r\nget /position/latitude-deg\r\n", 1);
    ASSERT_EQ(first.size(), 1);
    // It moves: poll until the latitude changes (the deadline only guards a hang).
    QByteArray now = first[0];
    QDeadlineTimer deadline(60000);
    while (now == first[0] && !deadline.hasExpired()) {
        QList<QByteArray> again = c.AskLines("get /position/latitude-deg\r\n", 1);
        ASSERT_EQ(again.size(), 1);
        now = again[0];
    }
    EXPECT_NE(now, first[0]);

    c.Send("set /sim/freeze/master true\r\nset /position/latitude-deg 35.6\r\n"
           "set /position/longitude-deg 140.1\r\nset /position/altitude-ft 3000\r\n"
           "set /orientation/heading-deg 45\r\nset /velocities/groundspeed-kt 200\r\n");
    for (int round = 0; round < 20; ++round) {
        QList<QByteArray> lines =
            c.AskLines("get /position/latitude-deg\r\nget /position/longitude-deg\r\n"
                       "get /position/altitude-ft\r\nget /orientation/heading-deg\r\n"
                       "get /velocities/groundspeed-kt\r\n",
                       5);
        ASSERT_EQ(lines, (QList<QByteArray>{"35.6", "140.1", "3000", "45", "200"}))
            << "round " << round;
    }
}

TEST_F(DemoProcessTest, ServesSeveralClientsAtOnce) {
    std::vector<std::unique_ptr<Client>> clients;
    for (int i = 0; i < 5; ++i) {
        clients.push_back(std::make_unique<Client>(demo.Port()));
        ASSERT_TRUE(clients.back()->Connected());
    }
    for (auto& c : clients) {
        c->Send("data\r\nget /sim/fdm-initialized\r\nget /sim/tower/airport-id\r\n");
    }
    for (auto& c : clients) {
        EXPECT_EQ(c->AskLines("", 2), (QList<QByteArray>{"true", "RJAA"}));
    }
}

TEST_F(DemoProcessTest, SurvivesGarbageAndOverlongLines) {
    Client bad(demo.Port());
    std::mt19937 random(7);
    std::uniform_int_distribution<int> byte(0, 255);
    QByteArray garbage;
    for (int i = 0; i < 65536; ++i) {
        garbage.append(static_cast<char>(byte(random)));
    }
    garbage.replace("quit", "xxxx");
    bad.Send(garbage);
    bad.Send(QByteArray(200000, 'a'));
    bad.Send("\r\ndata\r\nget /sim/fdm-initialized\r\n");

    Client good(demo.Port());
    EXPECT_EQ(good.AskLines("data\r\nget /sim/fdm-initialized\r\n", 1),
              (QList<QByteArray>{"true"}));
    // Whatever the garbage drew, the last answer is the get's.
    EXPECT_TRUE(bad.ReadUntil("true\r\n").endsWith("true\r\n"));
    EXPECT_EQ(demo.Process().state(), QProcess::Running);
}

TEST_F(DemoProcessTest, ListensOnLoopbackOnly) {
    QHostAddress outside;
    for (const QHostAddress& a : QNetworkInterface::allAddresses()) {
        if (a.protocol() == QAbstractSocket::IPv4Protocol && !a.isLoopback()) {
            outside = a;
            break;
        }
    }
    if (outside.isNull()) {
        GTEST_SKIP() << "no network address other than loopback";
    }
    QTcpSocket socket;
    socket.connectToHost(outside, demo.Port());
    EXPECT_FALSE(socket.waitForConnected(5000));
}

TEST_F(DemoProcessTest, QuitHangsUp) {
    Client c(demo.Port());
    c.Send("quit\r\n");
    EXPECT_TRUE(c.Socket().state() == QAbstractSocket::UnconnectedState ||
                c.Socket().waitForDisconnected(10000));
}

TEST(DemoProcessSlowTest, WithFrameTimeAnswersEverythingInOrder) {
    DemoProcess slow({"--frame-ms", "250"});
    ASSERT_TRUE(slow.Started());
    Client a(slow.Port());
    Client b(slow.Port());
    QByteArray batch = "data\r\n";
    for (int i = 0; i < 9; ++i) {
        batch += "get /sim/current-view/view-number\r\nget /sim/fdm-initialized\r\n";
    }
    a.Send(batch);
    b.Send("get /sim/tower/airport-id\r\n");
    QList<QByteArray> expected;
    for (int i = 0; i < 9; ++i) {
        expected << "0"
                 << "true";
    }
    EXPECT_EQ(a.AskLines("", 18), expected);
    QByteArray prompt = "/sim/tower/airport-id = 'RJAA' (string)\r\n/> ";
    EXPECT_EQ(b.Read(prompt.size()), prompt);
}

TEST(DemoProcessOptionsTest, HelpListsTheOptionsAndExits) {
    QByteArray out;
    QByteArray err;
    EXPECT_EQ(RunToEnd({"--help"}, &out, &err), 0);
    EXPECT_TRUE(out.contains("--port N"));
    EXPECT_TRUE(out.contains("--frame-ms N"));
}

TEST(DemoProcessOptionsTest, RefusesBadOptions) {
    QByteArray out;
    QByteArray err;
    EXPECT_EQ(RunToEnd({"--port", "x"}, &out, &err), 2);
    EXPECT_TRUE(err.contains("--port"));
}

TEST(DemoProcessOptionsTest, SaysSoWhenThePortIsTaken) {
    DemoProcess first;
    ASSERT_TRUE(first.Started());
    QByteArray out;
    QByteArray err;
    EXPECT_EQ(RunToEnd({"--port", QString::number(first.Port())}, &out, &err), 1);
    EXPECT_TRUE(err.contains("cannot listen"));
}

} // namespace

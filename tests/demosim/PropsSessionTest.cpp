#include "demosim/PropsSession.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

using namespace tessarin::demosim;

namespace {

// A tree with a few of the simulator's properties at known values.
class SessionFixture {
protected:
    SessionFixture() {
        tree.DefineDouble("/position/latitude-deg", 35.5);
        tree.DefineDouble("/position/longitude-deg", 140.25);
        tree.DefineBool("/sim/freeze/master", false);
        tree.DefineInt("/sim/current-view/view-number", 0);
        tree.DefineString("/sim/view/name", "Cockpit View");
        tree.DefineString("/sim/view[2]/name", "Chase View");
    }

    std::string Talk(PropsSession& session, const std::string& bytes) {
        session.Receive(bytes);
        return session.TakeOutput();
    }

    PropertyTree tree;
};

struct ReplyCase {
    const char* name;
    std::string input;
    std::string output;
};

// FlightGear 2020.3's list, byte for byte, as its property server prints it.
std::string Help() {
    return "Valid commands are:\r\n"
           "\r\n"
           "cd <dir>           cd to a directory, '..' to move back\r\n"
           "data               switch to raw data mode\r\n"
           "dump               dump current state (in xml)\r\n"
           "get <var>          show the value of a parameter\r\n"
           "help               show this help message\r\n"
           "ls [<dir>]         list directory\r\n"
           "prompt             switch to interactive mode (default)\r\n"
           "pwd                display your current path\r\n"
           "quit               terminate connection\r\n"
           "run <command>      run built in command\r\n"
           "set <var> <val>    set String <var> to a new <val>\r\n"
           "setb <var> <val>   set Bool <var> to a new <val> only work with the foling value 0, 1, "
           "true, false\r\n"
           "setd <var> <val>   set Double <var> to a new <val>\r\n"
           "setf <var> <val>   alias for setd\r\n"
           "seti <var> <val>   set Int <var> to a new <val>\r\n"
           "del <var> <nod>    delete <nod> in <var>\r\n"
           "subscribe <var>\t   subscribe to property changes \r\n"
           "unsubscribe <var>  unscubscribe from property changes (var must be the property "
           "name/path used by subscribe)\r\n"
           "nasal [EOF <marker>]  execute arbitrary Nasal code (simulator must be running with "
           "Nasal allowed from sockets)\r\n";
}

class PromptModeTest : public SessionFixture, public ::testing::TestWithParam<ReplyCase> {};

TEST_P(PromptModeTest, AnswersInFlightGearsForm) {
    PropsSession session(tree);
    EXPECT_EQ(Talk(session, GetParam().input), GetParam().output);
}

INSTANTIATE_TEST_SUITE_P(
    Replies, PromptModeTest,
    ::testing::Values(
        ReplyCase{"GetDouble", "get /position/latitude-deg\r\n",
                  "/position/latitude-deg = '35.5' (double)\r\n/> "},
        ReplyCase{"ShowIsGet", "show /position/latitude-deg\r\n",
                  "/position/latitude-deg = '35.5' (double)\r\n/> "},
        ReplyCase{"GetRelative", "get position/longitude-deg\r\n",
                  "position/longitude-deg = '140.25' (double)\r\n/> "},
        ReplyCase{"GetBool", "get /sim/freeze/master\r\n",
                  "/sim/freeze/master = 'false' (bool)\r\n/> "},
        ReplyCase{"GetInt", "get /sim/current-view/view-number\r\n",
                  "/sim/current-view/view-number = '0' (int)\r\n/> "},
        ReplyCase{"GetDirectory", "get /position\r\n", "/position = '' (none)\r\n/> "},
        ReplyCase{"GetUnknown", "get /nope/none\r\n", "/nope/none = '' (unknown)\r\n/> "},
        ReplyCase{"GetBadName", "get /9x\r\n", "-ERR \"name must begin with alpha or '_'\"\r\n/> "},
        ReplyCase{"GetBadIndex", "get /sim/view[1\r\n",
                  "-ERR \"unterminated index (looking for ']')\"\r\n/> "},
        ReplyCase{"SetBadIndex", "set /sim/view[x]/name a\r\n",
                  "-ERR \"unterminated index (looking for ']')\"\r\n/> "},
        ReplyCase{"GetWithoutPath", "get\r\n", "/> "},
        ReplyCase{"GetTwoPaths", "get /a /b\r\n", "/> "},
        ReplyCase{"SetEchoes", "set /position/latitude-deg 36.125\r\n",
                  "/position/latitude-deg = '36.125' (double)\r\n/> "},
        ReplyCase{"SetNonNumericStoresZero", "set /position/latitude-deg abc\r\n",
                  "/position/latitude-deg = '0' (double)\r\n/> "},
        ReplyCase{"SetBoolTrue", "set /sim/freeze/master true\r\n",
                  "/sim/freeze/master = 'true' (bool)\r\n/> "},
        ReplyCase{"SetBoolOne", "set /sim/freeze/master 1\r\n",
                  "/sim/freeze/master = 'true' (bool)\r\n/> "},
        ReplyCase{"SetBoolOther", "set /sim/freeze/master on\r\n",
                  "/sim/freeze/master = 'false' (bool)\r\n/> "},
        ReplyCase{"SetIntFraction", "set /sim/current-view/view-number 2.7\r\n",
                  "/sim/current-view/view-number = '2' (int)\r\n/> "},
        ReplyCase{"SetNewJoinsWords", "set /new/node hello  world\r\n",
                  "/new/node = 'hello world' (string)\r\n/> "},
        ReplyCase{"SetWithoutValue", "set /new\r\n", "/new = '' (string)\r\n/> "},
        ReplyCase{"SetNewNestedWithoutValue", "set /sim/x/y\r\n", "/sim/x/y = '' (string)\r\n/> "},
        ReplyCase{"SetNewNumber", "set /new/n 12\r\n", "/new/n = '12' (string)\r\n/> "},
        ReplyCase{"SetNewThenGet", "set /new/n 1.5\r\nget /new/n\r\n",
                  "/new/n = '1.5' (string)\r\n/> /new/n = '1.5' (string)\r\n/> "},
        ReplyCase{"SetNewKeepsStringType", "set /new/n 1\r\nset /new/n abc\r\n",
                  "/new/n = '1' (string)\r\n/> /new/n = 'abc' (string)\r\n/> "},
        ReplyCase{"CdBad", "cd /x\r\n", "-ERR \"node '/x' not found\"\r\n/> "},
        ReplyCase{"CdPastRoot", "cd ..\r\n", "-ERR \"attempt to move past root with '..'\"\r\n/> "},
        ReplyCase{"CdGood", "cd /position\r\n", "/position[0]> "},
        ReplyCase{"CdNested", "cd /sim/freeze\r\n", "/sim[0]/freeze[0]> "},
        ReplyCase{"CdIndexed", "cd /sim/view[2]\r\n", "/sim[0]/view[2]> "},
        ReplyCase{"CdBackToRoot", "cd /sim/freeze\r\ncd /\r\n", "/sim[0]/freeze[0]> /> "},
        ReplyCase{"CdUp", "cd /sim/freeze\r\ncd ..\r\npwd\r\n",
                  "/sim[0]/freeze[0]> /sim[0]> /sim[0]\r\n/sim[0]> "},
        ReplyCase{"PwdIndexed", "cd /sim/view[2]\r\npwd\r\n",
                  "/sim[0]/view[2]> /sim[0]/view[2]\r\n/sim[0]/view[2]> "},
        ReplyCase{"LsInsideHasNoIndex", "cd /sim\r\nls\r\n",
                  "/sim[0]> freeze/\r\ncurrent-view/\r\nview/\r\nview[2]/\r\n/sim[0]> "},
        ReplyCase{"CdThenGet", "cd /position\r\nget latitude-deg\r\n",
                  "/position[0]> latitude-deg = '35.5' (double)\r\n/position[0]> "},
        ReplyCase{"Pwd", "pwd\r\n", "/\r\n/> "},
        ReplyCase{"PwdInside", "cd /sim/freeze\r\npwd\r\n",
                  "/sim[0]/freeze[0]> /sim[0]/freeze[0]\r\n/sim[0]/freeze[0]> "},
        ReplyCase{"Ls", "ls /position\r\n",
                  "latitude-deg =\t'35.5'\t(double)\r\nlongitude-deg =\t'140.25'\t(double)\r\n/> "},
        ReplyCase{"LsDirectories", "ls\r\n", "position/\r\nsim/\r\n/> "},
        ReplyCase{"LsBad", "ls /x\r\n", "-ERR \"node '/x' not found\"\r\n/> "},
        ReplyCase{"Unknown", "fly\r\n", Help() + "/> "},
        ReplyCase{"Help", "help\r\n", Help() + "/> "}, ReplyCase{"Empty", "\r\n", "/> "},
        ReplyCase{"Blank", " \t \r\n", "/> "}, ReplyCase{"Run", "run reset\r\n", "/> "},
        ReplyCase{"NulEndsCommand", std::string("get /sim/freeze/master\0zz\r\n", 27),
                  "/sim/freeze/master = 'false' (bool)\r\n/> "}),
    [](const auto& info) { return std::string(info.param.name); });

class DataModeTest : public SessionFixture, public ::testing::TestWithParam<ReplyCase> {};

TEST_P(DataModeTest, AnswersWithBareValues) {
    PropsSession session(tree);
    EXPECT_EQ(Talk(session, "data\r\n"), "");
    EXPECT_TRUE(session.DataMode());
    EXPECT_EQ(Talk(session, GetParam().input), GetParam().output);
}

INSTANTIATE_TEST_SUITE_P(
    Replies, DataModeTest,
    ::testing::Values(ReplyCase{"GetDouble", "get /position/latitude-deg\r\n", "35.5\r\n"},
                      ReplyCase{"GetBool", "get /sim/freeze/master\r\n", "false\r\n"},
                      ReplyCase{"GetUnknown", "get /nope\r\n", "\r\n"},
                      ReplyCase{"SetSaysNothing", "set /position/latitude-deg 1\r\n", ""},
                      ReplyCase{"SetThenGet",
                                "set /position/latitude-deg x\r\nget /position/latitude-deg\r\n",
                                "0\r\n"},
                      ReplyCase{"CdBad", "cd /x\r\n", "-ERR \"node '/x' not found\"\r\n"},
                      ReplyCase{"CdGood", "cd /position\r\n", ""},
                      ReplyCase{"Ls", "ls /position\r\n", "latitude-deg\r\nlongitude-deg\r\n"},
                      ReplyCase{"Unknown", "fly\r\n", Help()}, ReplyCase{"Empty", "\r\n", ""},
                      ReplyCase{"BackToPrompt", "prompt\r\nget /sim/freeze/master\r\n",
                                "/> /sim/freeze/master = 'false' (bool)\r\n/> "}),
    [](const auto& info) { return std::string(info.param.name); });

class SessionTest : public SessionFixture, public ::testing::Test {};

TEST_F(SessionTest, BareLineFeedDoesNotEndACommand) {
    PropsSession session(tree);
    EXPECT_EQ(Talk(session, "get /position/latitude-deg\n"), "");
    // The command is glued to the next one and lost; only the prompt comes.
    EXPECT_EQ(Talk(session, "get /position/longitude-deg\r\n"), "/> ");
    EXPECT_EQ(Talk(session, "data\r\nget /position/latitude-deg\nget /sim/freeze/master\r\n"), "");
    EXPECT_EQ(Talk(session, "get /sim/freeze/master\r\n"), "false\r\n");
}

TEST_F(SessionTest, LoneCarriageReturnDoesNotEndACommand) {
    PropsSession session(tree);
    EXPECT_EQ(Talk(session, "data\r\nget /position/latitude-deg\rget /sim/freeze/master\r\n"), "");
    EXPECT_EQ(Talk(session, "get /sim/freeze/master\r"), "");
    EXPECT_EQ(Talk(session, "\n"), "false\r\n");
}

TEST_F(SessionTest, AnswersPipelinedCommandsInOrder) {
    PropsSession session(tree);
    std::string batch = "data\r\n";
    for (const char* path : {"/position/latitude-deg", "/sim/freeze/master", "/nope",
                             "/position/longitude-deg", "/sim/current-view/view-number"}) {
        batch += std::string("get ") + path + "\r\n";
    }
    batch += "set /sim/freeze/master true\r\nget /sim/freeze/master\r\n";
    EXPECT_EQ(Talk(session, batch), "35.5\r\nfalse\r\n\r\n140.25\r\n0\r\ntrue\r\n");
}

class ChunkTest : public SessionFixture, public ::testing::TestWithParam<std::size_t> {};

TEST_P(ChunkTest, SameAnswersWhateverTheReadsAre) {
    const std::string batch = "get /position/latitude-deg\r\nset /sim/freeze/master true\r\n"
                              "data\r\nget /sim/freeze/master\r\nget /nope\r\n";
    const std::string expected = "/position/latitude-deg = '35.5' (double)\r\n/> "
                                 "/sim/freeze/master = 'true' (bool)\r\n/> true\r\n\r\n";
    PropsSession session(tree);
    std::string out;
    for (std::size_t i = 0; i < batch.size(); i += GetParam()) {
        out += Talk(session, batch.substr(i, GetParam()));
    }
    EXPECT_EQ(out, expected);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ChunkTest, ::testing::Values(1, 2, 3, 7, 28, 29, 1000));

struct OverlongCase {
    std::size_t length; // of the command line, without CR LF
    std::size_t chunk;  // bytes per read
    bool answered;
};

class OverlongTest : public SessionFixture, public ::testing::TestWithParam<OverlongCase> {};

TEST_P(OverlongTest, DropsLinesLongerThanTheBufferAndGoesOn) {
    // "get /sim/freeze/master" padded with spaces to the length wanted.
    std::string line = "get /sim/freeze/master";
    line.resize(GetParam().length, ' ');
    std::string bytes = "data\r\n" + line + "\r\nget /position/latitude-deg\r\n";
    PropsSession session(tree);
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); i += GetParam().chunk) {
        out += Talk(session, bytes.substr(i, GetParam().chunk));
    }
    EXPECT_EQ(out, GetParam().answered ? "false\r\n35.5\r\n" : "35.5\r\n");
}

INSTANTIATE_TEST_SUITE_P(Lengths, OverlongTest,
                         ::testing::Values(OverlongCase{PropsSession::kMaxLine, 100000, true},
                                           OverlongCase{PropsSession::kMaxLine, 1, true},
                                           OverlongCase{PropsSession::kMaxLine + 1, 100000, false},
                                           OverlongCase{PropsSession::kMaxLine + 1, 1, false},
                                           OverlongCase{PropsSession::kMaxLine + 1, 513, false},
                                           OverlongCase{100000, 4096, false},
                                           OverlongCase{100000, 1, false}));

TEST_F(SessionTest, SurvivesBinaryGarbageAndStillAnswers) {
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int round = 0; round < 50; ++round) {
        PropsSession session(tree);
        std::string garbage;
        for (int i = 0; i < 3000; ++i) {
            garbage.push_back(static_cast<char>(byte(random)));
            if (i % 97 == 0) {
                garbage += "\r\n";
            }
        }
        session.Receive(garbage);
        if (session.Closed()) {
            continue; // garbage may well spell "quit"
        }
        session.TakeOutput();
        // Whatever line the garbage left open is ended first.
        std::string out = Talk(session, "\r\ndata\r\nget /position/latitude-deg\r\n");
        ASSERT_GE(out.size(), 6u);
        EXPECT_EQ(out.substr(out.size() - 6), "35.5\r\n") << "round " << round;
    }
}

TEST_F(SessionTest, GarbageLinesGetTheHelpList) {
    PropsSession session(tree);
    EXPECT_EQ(Talk(session, "\x01\x02\xff\xfe\r\n"), Help() + "/> ");
}

TEST_F(SessionTest, QuitClosesAndIgnoresTheRest) {
    PropsSession session(tree);
    EXPECT_EQ(Talk(session, "get /sim/freeze/master\r\nquit\r\nget /position/latitude-deg\r\n"),
              "/sim/freeze/master = 'false' (bool)\r\n/> ");
    EXPECT_TRUE(session.Closed());
    EXPECT_EQ(Talk(session, "get /position/latitude-deg\r\n"), "");
}

TEST_F(SessionTest, ExitIsQuit) {
    PropsSession session(tree);
    EXPECT_EQ(Talk(session, "exit\r\n"), "");
    EXPECT_TRUE(session.Closed());
}

TEST_F(SessionTest, SubscribersHearOfOtherClientsSets) {
    std::vector<PropsSession*> all;
    auto broadcast = [&all](PropNode& node) {
        for (PropsSession* s : all) {
            s->NotifySet(node);
        }
    };
    PropsSession watcher(tree, broadcast);
    PropsSession setter(tree, broadcast);
    all = {&watcher, &setter};
    EXPECT_EQ(Talk(watcher, "data\r\nsubscribe /sim/freeze/master\r\n"), "");
    EXPECT_EQ(
        Talk(setter, "data\r\nset /sim/freeze/master true\r\nset /position/latitude-deg 1\r\n"),
        "");
    EXPECT_EQ(watcher.TakeOutput(), "/sim/freeze/master=true\r\n");
    EXPECT_EQ(Talk(watcher, "unsubscribe /sim/freeze/master\r\n"), "");
    Talk(setter, "set /sim/freeze/master false\r\n");
    EXPECT_EQ(watcher.TakeOutput(), "");
}

TEST_F(SessionTest, DumpWritesThePropertyList) {
    PropsSession session(tree);
    std::string out = Talk(session, "data\r\ndump /sim\r\n");
    EXPECT_EQ(out, "<?xml version=\"1.0\"?>\n\n<PropertyList>\n"
                   "  <freeze>\n    <master type=\"bool\">false</master>\n  </freeze>\n"
                   "  <current-view>\n    <view-number type=\"int\">0</view-number>\n"
                   "  </current-view>\n"
                   "  <view>\n    <name type=\"string\">Cockpit View</name>\n  </view>\n"
                   "  <view n=\"2\">\n    <name type=\"string\">Chase View</name>\n  </view>\n"
                   "</PropertyList>\n");
}

TEST_F(SessionTest, EachSessionHasItsOwnModeAndDirectory) {
    PropsSession a(tree);
    PropsSession b(tree);
    Talk(a, "data\r\ncd /position\r\n");
    EXPECT_EQ(Talk(a, "get latitude-deg\r\n"), "35.5\r\n");
    EXPECT_EQ(Talk(b, "get latitude-deg\r\n"), "latitude-deg = '' (unknown)\r\n/> ");
}

} // namespace

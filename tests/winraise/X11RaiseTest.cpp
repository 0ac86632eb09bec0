#include "winraise/X11Raise.h"
#include "tests/support/Xvfb.h"

#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <string>

using namespace tessarin;
using namespace std::string_literals;

struct ClassCase {
    std::string wmClass;
    const char* wanted;
    bool match;
};
class WmClassMatch : public ::testing::TestWithParam<ClassCase> {};
TEST_P(WmClassMatch, InstanceOrClassExactly) {
    EXPECT_EQ(x11::WmClassMatches(GetParam().wmClass, GetParam().wanted), GetParam().match);
}
INSTANTIATE_TEST_SUITE_P(
    Values, WmClassMatch,
    ::testing::Values(ClassCase{"OSG\0osgViewer\0"s, "osgViewer", true},
                      ClassCase{"OSG\0osgViewer\0"s, "OSG", true},
                      ClassCase{"OSG\0osgViewer\0"s, "osg", false},
                      ClassCase{"OSG\0osgViewer\0"s, "osgView", false},
                      ClassCase{"tessarin-demosim\0Tessarin-demosim\0"s, "tessarin-demosim", true},
                      ClassCase{"only-instance"s, "only-instance", true}, ClassCase{""s, "", false},
                      ClassCase{"\0\0"s, "", false}, ClassCase{"a\0b\0"s, "b", true},
                      ClassCase{"a\0b\0"s, "ab", false}));

TEST(X11Raise, NothingHappensWithoutADisplay) {
    const char* saved = std::getenv("DISPLAY");
    const std::string keep = saved ? saved : "";
    unsetenv("DISPLAY");
    EXPECT_TRUE(x11::FindWindowsByClass("tessarin-demosim").empty());
    EXPECT_FALSE(x11::RaiseWindowByClass("tessarin-demosim"));
    setenv("DISPLAY", ":4711", 1); // no such server
    EXPECT_FALSE(x11::RaiseWindowByClass("tessarin-demosim"));
    if (saved) {
        setenv("DISPLAY", keep.c_str(), 1);
    } else {
        unsetenv("DISPLAY");
    }
}

namespace {

// Connects to the test's own X server; nullptr when there is none.
xcb_connection_t* Connect(const testsupport::Xvfb& server) {
    if (server.display().empty())
        return nullptr;
    xcb_connection_t* c = xcb_connect(server.display().c_str(), nullptr);
    if (!xcb_connection_has_error(c))
        return c;
    xcb_disconnect(c);
    return nullptr;
}

xcb_window_t MakeWindow(xcb_connection_t* c, xcb_window_t root, const std::string& wmClass) {
    const xcb_window_t w = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, w, root, 0, 0, 100, 100, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
                        static_cast<std::uint32_t>(wmClass.size()), wmClass.data());
    xcb_map_window(c, w);
    return w;
}

xcb_window_t TopChild(xcb_connection_t* c, xcb_window_t root) {
    xcb_query_tree_reply_t* r = xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr);
    xcb_window_t top = 0;
    if (r && xcb_query_tree_children_length(r) > 0) {
        top = xcb_query_tree_children(r)[xcb_query_tree_children_length(r) - 1];
    }
    std::free(r);
    return top;
}

} // namespace

TEST(X11Raise, FindsAndRaisesTheSimulatorWindowByClass) {
    testsupport::Xvfb server;
    xcb_connection_t* c = Connect(server);
    if (c == nullptr)
        GTEST_SKIP() << "no Xvfb to run an X server";
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const xcb_window_t sim = MakeWindow(c, root, "OSG\0osgViewer\0"s);
    const xcb_window_t other = MakeWindow(c, root, "xterm\0XTerm\0"s);
    free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    ASSERT_EQ(TopChild(c, root), other);

    const char* saved = std::getenv("DISPLAY");
    const std::string keep = saved ? saved : "";
    setenv("DISPLAY", server.display().c_str(), 1);
    const auto found = x11::FindWindowsByClass("osgViewer");
    const bool raised = x11::RaiseWindowByClass("OSG");
    const bool absent = x11::RaiseWindowByClass("tessarin-demosim");
    if (saved) {
        setenv("DISPLAY", keep.c_str(), 1);
    } else {
        unsetenv("DISPLAY");
    }

    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], sim);
    EXPECT_TRUE(raised);
    EXPECT_FALSE(absent);
    // No window manager runs here, so the window was stacked on top itself.
    EXPECT_EQ(TopChild(c, root), sim);
    xcb_disconnect(c);
}

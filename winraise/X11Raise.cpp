#include "winraise/X11Raise.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace tessarin::x11 {
namespace {

struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
template <typename T> using Reply = std::unique_ptr<T, FreeDeleter>;

struct Display {
    xcb_connection_t* conn = nullptr;
    xcb_window_t root = 0;

    Display() {
        // Offscreen and Wayland sessions have no X11 display to talk to.
        const char* name = std::getenv("DISPLAY");
        if (name == nullptr || *name == '\0')
            return;
        int screenNumber = 0;
        conn = xcb_connect(name, &screenNumber);
        if (xcb_connection_has_error(conn)) {
            xcb_disconnect(conn);
            conn = nullptr;
            return;
        }
        xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(conn));
        for (int i = 0; i < screenNumber && it.rem > 0; ++i)
            xcb_screen_next(&it);
        if (it.rem == 0) {
            xcb_disconnect(conn);
            conn = nullptr;
            return;
        }
        root = it.data->root;
    }
    ~Display() {
        if (conn != nullptr)
            xcb_disconnect(conn);
    }
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    explicit operator bool() const { return conn != nullptr; }

    xcb_atom_t Atom(const char* name) const {
        const auto cookie =
            xcb_intern_atom(conn, 1, static_cast<std::uint16_t>(std::strlen(name)), name);
        Reply<xcb_intern_atom_reply_t> r(xcb_intern_atom_reply(conn, cookie, nullptr));
        return r ? r->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
    }

    // The window list in a WINDOW-typed property, e.g. _NET_CLIENT_LIST.
    std::vector<xcb_window_t> WindowList(xcb_window_t w, xcb_atom_t prop) const {
        std::vector<xcb_window_t> out;
        if (prop == XCB_ATOM_NONE)
            return out;
        const auto cookie = xcb_get_property(conn, 0, w, prop, XCB_ATOM_WINDOW, 0, 65536);
        Reply<xcb_get_property_reply_t> r(xcb_get_property_reply(conn, cookie, nullptr));
        if (!r || r->format != 32 || r->type != XCB_ATOM_WINDOW)
            return out;
        const auto* data = static_cast<const xcb_window_t*>(xcb_get_property_value(r.get()));
        const int n = xcb_get_property_value_length(r.get()) / 4;
        out.assign(data, data + n);
        return out;
    }

    std::vector<xcb_window_t> Children(xcb_window_t w) const {
        std::vector<xcb_window_t> out;
        Reply<xcb_query_tree_reply_t> r(
            xcb_query_tree_reply(conn, xcb_query_tree(conn, w), nullptr));
        if (!r)
            return out;
        const xcb_window_t* kids = xcb_query_tree_children(r.get());
        out.assign(kids, kids + xcb_query_tree_children_length(r.get()));
        return out;
    }

    std::string WmClass(xcb_window_t w) const {
        const auto cookie =
            xcb_get_property(conn, 0, w, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 1024);
        Reply<xcb_get_property_reply_t> r(xcb_get_property_reply(conn, cookie, nullptr));
        if (!r || r->format != 8)
            return {};
        const auto* data = static_cast<const char*>(xcb_get_property_value(r.get()));
        return std::string(data, static_cast<std::size_t>(xcb_get_property_value_length(r.get())));
    }

    std::vector<xcb_window_t> Matching(const std::string& windowClass) const {
        // Managed windows as the window manager lists them; without one, the
        // root's children and (for reparenting managers that keep no list)
        // their children.
        std::vector<xcb_window_t> candidates = WindowList(root, Atom("_NET_CLIENT_LIST"));
        if (candidates.empty()) {
            for (xcb_window_t top : Children(root)) {
                candidates.push_back(top);
                for (xcb_window_t inner : Children(top))
                    candidates.push_back(inner);
            }
        }
        std::vector<xcb_window_t> out;
        for (xcb_window_t w : candidates) {
            if (WmClassMatches(WmClass(w), windowClass))
                out.push_back(w);
        }
        return out;
    }
};

} // namespace

bool WmClassMatches(const std::string& wmClassBytes, const std::string& windowClass) {
    if (windowClass.empty())
        return false;
    const auto nul = wmClassBytes.find('\0');
    const std::string instance = wmClassBytes.substr(0, nul);
    std::string cls;
    if (nul != std::string::npos) {
        cls = wmClassBytes.substr(nul + 1);
        if (const auto end = cls.find('\0'); end != std::string::npos)
            cls.resize(end);
    }
    return instance == windowClass || cls == windowClass;
}

std::vector<std::uint32_t> FindWindowsByClass(const std::string& windowClass) {
    Display d;
    if (!d)
        return {};
    const auto found = d.Matching(windowClass);
    return {found.begin(), found.end()};
}

bool RaiseWindowByClass(const std::string& windowClass) {
    Display d;
    if (!d)
        return false;
    const auto found = d.Matching(windowClass);
    if (found.empty())
        return false;
    const xcb_window_t target = found.front();

    const xcb_atom_t active = d.Atom("_NET_ACTIVE_WINDOW");
    const bool ewmh = !d.WindowList(d.root, d.Atom("_NET_SUPPORTING_WM_CHECK")).empty();
    if (ewmh && active != XCB_ATOM_NONE) {
        xcb_client_message_event_t ev;
        std::memset(&ev, 0, sizeof ev);
        ev.response_type = XCB_CLIENT_MESSAGE;
        ev.format = 32;
        ev.window = target;
        ev.type = active;
        // Source "pager": a request on the user's behalf, which managers obey
        // rather than treat as focus stealing.
        ev.data.data32[0] = 2;
        ev.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(d.conn, 0, d.root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&ev));
    } else {
        // No window manager to ask: stack it on top and give it the focus.
        const std::uint32_t above = XCB_STACK_MODE_ABOVE;
        xcb_configure_window(d.conn, target, XCB_CONFIG_WINDOW_STACK_MODE, &above);
        xcb_set_input_focus(d.conn, XCB_INPUT_FOCUS_POINTER_ROOT, target, XCB_CURRENT_TIME);
    }
    // Round trip so the requests have reached the server before we hang up.
    Reply<xcb_get_input_focus_reply_t> sync(
        xcb_get_input_focus_reply(d.conn, xcb_get_input_focus(d.conn), nullptr));
    return true;
}

} // namespace tessarin::x11

// Start-up of the real program: from process start to its main window shown
// (the first drawing into the mapped window, as the X DAMAGE extension
// reports it), with a data file of 30001 records against an empty one. The
// two start in turn, many times, in one run; the figure is the ratio of the
// medians. Run under an X server of its own: xvfb-run -a startup_bench EXE.
#include "bench/towers/Baselines.h"
#include "bench/towers/BenchData.h"
#include "tests/app/TestIni.h"
#include "towers/TowerFile.h"

#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <map>
#include <poll.h>
#include <set>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRecords = 30001;
constexpr double kGoal = 1.5;

struct Display {
    xcb_connection_t* conn = nullptr;
    xcb_window_t root = 0;
    std::uint8_t damageEvent = 0;
};

bool Open(Display& d) {
    d.conn = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(d.conn))
        return false;
    const xcb_query_extension_reply_t* ext = xcb_get_extension_data(d.conn, &xcb_damage_id);
    if (ext == nullptr || !ext->present)
        return false;
    d.damageEvent = ext->first_event;
    free(xcb_damage_query_version_reply(
        d.conn,
        xcb_damage_query_version(d.conn, XCB_DAMAGE_MAJOR_VERSION, XCB_DAMAGE_MINOR_VERSION),
        nullptr));
    d.root = xcb_setup_roots_iterator(xcb_get_setup(d.conn)).data->root;
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(d.conn, d.root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(d.conn);
    return true;
}

// Starts the program in `folder` and returns the milliseconds until a
// mapped top-level window of it is first drawn into; negative on failure.
double StartOnce(Display& d, const std::string& exe, const std::string& folder,
                 std::vector<char*>& env) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::string program = exe;
    char* argv[] = {program.data(), nullptr};
    const Clock::time_point start = Clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv, env.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return -1;

    std::map<xcb_window_t, xcb_damage_damage_t> damages;
    std::set<xcb_window_t> mapped;
    double shown = -1;
    const Clock::time_point give_up = start + std::chrono::seconds(20);
    const int fd = xcb_get_file_descriptor(d.conn);
    while (shown < 0 && Clock::now() < give_up) {
        xcb_generic_event_t* e = xcb_poll_for_event(d.conn);
        if (e == nullptr) {
            pollfd p{fd, POLLIN, 0};
            ::poll(&p, 1, 50);
            continue;
        }
        const std::uint8_t type = e->response_type & 0x7F;
        if (type == XCB_CREATE_NOTIFY) {
            // Watch every new top-level window from its creation on, so that
            // no drawing goes unseen.
            const auto* c = reinterpret_cast<xcb_create_notify_event_t*>(e);
            const xcb_damage_damage_t damage = xcb_generate_id(d.conn);
            xcb_damage_create(d.conn, damage, c->window, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
            damages[c->window] = damage;
            xcb_flush(d.conn);
        } else if (type == XCB_MAP_NOTIFY) {
            mapped.insert(reinterpret_cast<xcb_map_notify_event_t*>(e)->window);
        } else if (type == d.damageEvent + XCB_DAMAGE_NOTIFY) {
            const auto* n = reinterpret_cast<xcb_damage_notify_event_t*>(e);
            if (mapped.count(n->drawable)) {
                shown = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            } else {
                xcb_damage_subtract(d.conn, n->damage, XCB_NONE, XCB_NONE);
                xcb_flush(d.conn);
            }
        }
        free(e);
    }
    ::kill(pid, SIGTERM);
    int status = 0;
    ::waitpid(pid, &status, 0);
    for (const auto& [window, damage] : damages)
        xcb_damage_destroy(d.conn, damage);
    xcb_flush(d.conn);
    // Drop what the closed windows still report.
    while (xcb_generic_event_t* e = xcb_poll_for_event(d.conn))
        free(e);
    return shown;
}

struct Spread {
    double median, low, high;
};

Spread Of(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return {n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2, v.front(), v.back()};
}

// A working folder with the settings ("空港名" chosen, the list shown) and
// the data file's UTF-8 text, written as code page 932.
bool Prepare(const std::string& folder, const std::string& text) {
    if (::mkdir(folder.c_str(), 0700) != 0)
        return false;
    const QByteArray ini = tessarin::testing::IniText(
        {{"FILENAME", "towers.dat"}, {"STTSELECT", "2"}, {"WINDOWMODE", "1"}});
    return tessarin::testing::WriteFile(QString::fromStdString(folder + "/merrowe.ini"), ini) &&
           bench::EncodeAndWrite(folder + "/towers.dat", text);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: xvfb-run -a %s TESSARIN_EXE [ROUNDS]\n", argv[0]);
        return 1;
    }
    // The program starts in another folder: its path must not be relative.
    char* resolved = ::realpath(argv[1], nullptr);
    if (resolved == nullptr) {
        std::fprintf(stderr, "no program %s\n", argv[1]);
        return 1;
    }
    const std::string exe = resolved;
    std::free(resolved);
    const int rounds = argc > 2 ? std::max(3, std::atoi(argv[2])) : 15;
    Display display;
    if (!Open(display)) {
        std::fprintf(stderr, "no X display with the DAMAGE extension\n");
        return 1;
    }

    // Two working folders: 30001 records, and an empty data file. The
    // instance lock goes into the benchmark's own folder.
    const std::string base = bench::BenchFolder();
    tessarin::TowerTable table = bench::MakeTable(kRecords);
    const std::string full = base + "/full";
    const std::string empty = base + "/empty";
    if (!Prepare(full, tessarin::TowerFileText(table, table.TowerLastIndex, "2024/01/02")) ||
        !Prepare(empty, "")) {
        return 1;
    }

    std::vector<std::string> entries;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        if (entry.rfind("XDG_RUNTIME_DIR=", 0) != 0 && entry.rfind("QT_QPA_PLATFORM=", 0) != 0)
            entries.push_back(entry);
    }
    entries.push_back("XDG_RUNTIME_DIR=" + base);
    std::vector<char*> env;
    for (std::string& e : entries)
        env.push_back(e.data());
    env.push_back(nullptr);

    // One start of each first, unmeasured: files and libraries come into the cache.
    StartOnce(display, exe, empty, env);
    StartOnce(display, exe, full, env);
    std::vector<double> withRecords, withEmpty;
    for (int r = 0; r < rounds; ++r) {
        // In turn, the order changing every round.
        const bool fullFirst = r % 2 == 0;
        for (int k = 0; k < 2; ++k) {
            const bool isFull = (k == 0) == fullFirst;
            const double ms = StartOnce(display, exe, isFull ? full : empty, env);
            if (ms < 0) {
                std::fprintf(stderr, "the window did not show\n");
                return 1;
            }
            (isFull ? withRecords : withEmpty).push_back(ms);
        }
    }
    const Spread a = Of(withRecords);
    const Spread b = Of(withEmpty);
    const double ratio = a.median / b.median;
    std::printf("Start-up to a shown window, %d rounds (median, range):\n", rounds);
    std::printf("  30001 records  %7.1f ms  (%.1f .. %.1f)\n", a.median, a.low, a.high);
    std::printf("  empty file     %7.1f ms  (%.1f .. %.1f)\n", b.median, b.low, b.high);
    std::printf("\n%-64s %8s %8s\n", "Figure (ratio of medians, same run)", "value", "goal");
    std::printf("%-64s %8.2f  <= %.2f %s\n", "start-up with 30001 records / with an empty file",
                ratio, kGoal, ratio <= kGoal ? "ok" : "MISSED");
    return ratio <= kGoal ? 0 : 2;
}

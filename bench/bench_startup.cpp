// Start-up and peak memory. The stand-in server runs on a loopback port; the headless client starts
// again and again against it, from process start to the login success ("loginCmpt == true"), after one
// warm-up run that creates the account. Each run's log lines are timed as they arrive, which shows
// where the time goes: "process" up to the data folder (loading the program), "tables" up to the data
// tables' log line (the splash scene's frame, the main scene's load over its frames and its build, then
// the tables themselves in the main object's first frame), "templates" up to "connect servers", "connect"
// up to the logic session's connect (the connect routine's frames), "answer" up to the login answer (the
// version check, the battle-server list, the battle session's connect and the login, a frame each at
// least), and "pages" up to the success (the login answer handed to the pages). At the login success the
// client's own peak resident memory (VmHWM of its /proc status) is read: the lobby's peak.
// The battle's peak is measured by td_bench_battle (bench_battle.cpp).
// Memory in a window: the client in a window (--report-memory: the headless player plays in it and the
// window logs its own bytes) from the lobby into a battle it stays in; at the player's quick match (the
// lobby) and at its third summon (the battle) the client's peak resident memory is read beside the
// most the window reported as its own by then (pictures, texts, glyphs, pieces kept ahead, decoded
// sounds): the rest is the drivers' and the libraries'.
#include <benchmark/benchmark.h>

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "td_build_paths.h"
#include "bench/probe.h"
#include "bench/summary.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRuns = 9;
constexpr double kStartGoalMs = 300;
constexpr double kMemoryGoalMb = 64;
constexpr double kTimeoutS = 15;

// Log lines that end each phase, in order.
struct Phase {
    const char* name;
    const char* line;
};
constexpr Phase kPhases[] = {
    {"process", "td-client: data folder"},
    {"tables", "tables loaded from"},
    {"templates", "connect servers"},
    {"connect", "session allright (logic"},
    {"answer", "rec login res"},
    {"pages", "loginCmpt == true"},
};
constexpr size_t kPhaseCount = sizeof kPhases / sizeof kPhases[0];

struct Run {
    bool ok = false;
    double total_ms = 0;
    double phase_ms[kPhaseCount] = {};  // end of each phase, from process start
    long peak_kb = 0;
};

struct Findings {
    std::vector<Run> runs;
    std::string error;
    bool ran = false;
};

Findings& findings() {
    static Findings f;
    return f;
}

long peak_of(int pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    return 0;
}

// Reads lines from fd until `until` returns true for one or the time is up; false on timeout or EOF.
template <typename OnLine>
bool read_lines(int fd, Clock::time_point deadline, OnLine on_line) {
    std::string pending;
    char buf[4096];
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return false;
        pollfd p{fd, POLLIN, 0};
        const int r = ::poll(&p, 1, int(left));
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) return false;
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n <= 0) return false;
        pending.append(buf, size_t(n));
        size_t nl;
        while ((nl = pending.find('\n')) != std::string::npos) {
            const std::string line = pending.substr(0, nl);
            pending.erase(0, nl + 1);
            if (on_line(line)) return true;
        }
    }
}

Run one_client(const std::string& port, const std::string& data_dir) {
    Run run;
    const auto start = Clock::now();
    bench::Child client = bench::spawn({TD_CLIENT_BIN, "--headless", "--port", port, "--uid", "424242", "--seconds",
                                        "20", "--data-dir", data_dir},
                                       false, true);
    if (client.pid < 0) return run;
    size_t next = 0;
    const auto deadline = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kTimeoutS));
    run.ok = read_lines(client.err, deadline, [&](const std::string& line) {
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        for (size_t i = next; i < kPhaseCount; ++i)
            if (line.find(kPhases[i].line) != std::string::npos) {
                for (size_t k = next; k <= i; ++k) run.phase_ms[k] = ms;
                next = i + 1;
                break;
            }
        if (next == kPhaseCount) {
            run.total_ms = ms;
            run.peak_kb = peak_of(client.pid);
            return true;
        }
        return false;
    });
    ::kill(client.pid, SIGKILL);
    bench::reap(client);
    return run;
}

// Starts the stand-in server on a loopback port with a state of its own in a fresh folder and hands
// the port and the folder to `runs`; the text of what failed, or empty.
std::string against_the_stand_in(const std::function<std::string(const std::string&, const std::string&)>& runs) {
    char dir_template[] = "/tmp/td-bench-XXXXXX";
    const char* dir = ::mkdtemp(dir_template);
    if (!dir) return "no temporary folder";
    const std::string root = dir;
    bench::Child server = bench::spawn({TD_SERVER_BIN, "--port", "0", "--state", root + "/server-state.json"}, true, false);
    std::string port;
    read_lines(server.out, Clock::now() + std::chrono::seconds(10), [&](const std::string& line) {
        const std::string lead = "listening on 127.0.0.1:";
        if (line.rfind(lead, 0) == 0) port = line.substr(lead.size());
        return true;
    });
    const std::string error = port.empty() ? "the stand-in server did not report its port" : runs(port, root);
    if (server.pid > 0) ::kill(server.pid, SIGTERM);
    bench::reap(server);
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
    return error;
}

void BM_Startup(benchmark::State& state) {
    Findings& f = findings();
    f.ran = true;
    for (auto _ : state) {
        f.error = against_the_stand_in([&](const std::string& port, const std::string& root) -> std::string {
            const Run warm = one_client(port, root + "/client");  // creates the account
            if (!warm.ok) return "the warm-up client did not log in";
            for (int i = 0; i < kRuns; ++i) f.runs.push_back(one_client(port, root + "/client"));
            return "";
        });
    }
}

BENCHMARK(BM_Startup)->Name("startup/login")->Iterations(1)->Unit(benchmark::kMillisecond);

// The first picture: the client started in a window (the display's, under Xvfb when ./dev bench starts
// one) against the stand-in, from process start to the window's first picture ("first", the splash) and
// to the first picture of the next scene, the main scene's login screen ("login"), kRuns times after a
// warm-up run. Between the two: the main scene's load over its frames, the login screen's build, then its
// drawing (the pages are built after it, and the sound card opens after it too).
constexpr double kFirstPictureGoalMs = 250;

struct Pictures {
    std::vector<double> first_ms, login_ms;
    int runs = 0;
    std::string error;
    bool ran = false;
};

Pictures& pictures() {
    static Pictures p;
    return p;
}

// The times of both pictures of one client in a window; false when the login screen was not shown.
bool one_window_client(const std::string& port, const std::string& data_dir, double& first_ms, double& login_ms) {
    const auto start = Clock::now();
    bench::Child client = bench::spawn(
        {TD_CLIENT_BIN, "--port", port, "--uid", "424242", "--seconds", "20", "--data-dir", data_dir}, false, true);
    if (client.pid < 0) return false;
    // The window names the first picture of each scene: the splash's, then the main scene's.
    first_ms = 0;
    int scenes = 0;
    const bool ok = read_lines(client.err, start + std::chrono::seconds(int(kTimeoutS)), [&](const std::string& line) {
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        if (first_ms == 0 && line.find("window: first picture presented") != std::string::npos) first_ms = ms;
        if (line.find("window: first picture of scene '") == std::string::npos || ++scenes < 2) return false;
        login_ms = ms;
        return true;
    });
    ::kill(client.pid, SIGKILL);
    bench::reap(client);
    return ok && first_ms > 0;
}

// Whether a window can be opened; else the benchmark is skipped with the reason in error.
bool has_display(benchmark::State& state, std::string& error) {
    const char* display = std::getenv("DISPLAY");
    if (display && *display) return true;
    error = "no display (./dev bench starts Xvfb when there is none)";
    state.SkipWithError(error.c_str());
    return false;
}

void BM_FirstPicture(benchmark::State& state) {
    Pictures& p = pictures();
    p.ran = true;
    if (!has_display(state, p.error)) return;
    for (auto _ : state) {
        p.error = against_the_stand_in([&](const std::string& port, const std::string& root) -> std::string {
            double first = 0, login = 0;
            if (!one_window_client(port, root + "/client", first, login)) return "the warm-up client showed no login screen";
            for (int i = 0; i < kRuns; ++i, ++p.runs)
                if (one_window_client(port, root + "/client", first, login)) {
                    p.first_ms.push_back(first);
                    p.login_ms.push_back(login);
                }
            return "";
        });
    }
}

BENCHMARK(BM_FirstPicture)->Name("startup/first_picture")->Iterations(1)->Unit(benchmark::kMillisecond);

constexpr int kMemoryRuns = 3;
constexpr double kOursGoalMb = 32;
constexpr int kBattleSummons = 3;

// One "memory: pictures N bytes in K, ..." line of the window: the bytes by their names, and "ours".
using Holdings = std::vector<std::pair<std::string, double>>;

Holdings holdings_of(const std::string& line) {
    Holdings out;
    size_t at = line.find("memory: ");
    if (at == std::string::npos) return out;
    at += 8;
    while (at < line.size()) {
        const size_t space = line.find(' ', at);
        if (space == std::string::npos) break;
        const std::string name = line.substr(at, space - at);
        char* end = nullptr;
        const double bytes = std::strtod(line.c_str() + space + 1, &end);
        out.emplace_back(name, bytes);
        const size_t comma = line.find(", ", size_t(end - line.c_str()));
        if (comma == std::string::npos) break;
        at = comma + 2;
    }
    return out;
}

double ours_of(const Holdings& h) {
    for (const auto& [name, bytes] : h)
        if (name == "ours") return bytes;
    return 0;
}

struct Moment {
    long peak_kb = 0;
    Holdings ours;  // the window's report with the most bytes of its own by then
};

struct WindowMemory {
    std::vector<Moment> lobby, battle;
    int runs = 0;
    std::string error;
    bool ran = false;
};

// By renderer: 0 the accelerated one (under Xvfb the software GL driver), 1 SDL's software renderer.
WindowMemory& window_memory(int software) {
    static WindowMemory m[2];
    return m[software];
}

// One client in a window from the lobby into a battle, a new player each time (a player whose client
// was stopped in a battle logs in again into that battle, not the lobby); false when it did not reach
// the battle's summons.
bool one_memory_client(const std::string& port, const std::string& data_dir, int uid, bool software, Moment& lobby,
                       Moment& battle) {
    const auto start = Clock::now();
    std::vector<std::string> argv{TD_CLIENT_BIN, "--report-memory", "--stay-in-battle", "--port", port, "--uid",
                                  std::to_string(uid), "--seconds", "60", "--data-dir", data_dir};
    if (software) argv.push_back("--software");
    bench::Child client = bench::spawn(argv, false, true);
    if (client.pid < 0) return false;
    Holdings most;
    bool in_lobby = false;
    int summons = 0;
    const bool ok = read_lines(client.err, start + std::chrono::seconds(50), [&](const std::string& line) {
        if (Holdings h = holdings_of(line); !h.empty() && ours_of(h) >= ours_of(most)) most = std::move(h);
        if (!in_lobby && line.find("headless player: quick match") != std::string::npos) {
            in_lobby = true;
            lobby = {peak_of(client.pid), most};
        }
        if (in_lobby && line.find("headless player: summon") != std::string::npos && ++summons == kBattleSummons) {
            battle = {peak_of(client.pid), most};
            return true;
        }
        return false;
    });
    ::kill(client.pid, SIGKILL);
    bench::reap(client);
    return ok && !lobby.ours.empty();
}

void BM_WindowMemory(benchmark::State& state) {
    const int software = int(state.range(0));
    WindowMemory& m = window_memory(software);
    m.ran = true;
    if (!has_display(state, m.error)) return;
    // Without a sound card the mixer opens on SDL's silent driver, so that the sounds are decoded as a
    // player's are.
    const bool silent = !std::getenv("SDL_AUDIODRIVER");
    if (silent) ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    for (auto _ : state) {
        m.error = against_the_stand_in([&](const std::string& port, const std::string& root) -> std::string {
            for (int i = 0; i < kMemoryRuns; ++i, ++m.runs) {
                Moment lobby, battle;
                if (one_memory_client(port, root + "/client" + std::to_string(i), 434343 + i, software != 0, lobby,
                                      battle)) {
                    m.lobby.push_back(lobby);
                    m.battle.push_back(battle);
                }
            }
            return "";
        });
    }
    if (silent) ::unsetenv("SDL_AUDIODRIVER");
}

// Its runs are its repetitions: a run takes half a minute.
BENCHMARK(BM_WindowMemory)->Name("window_memory/lobby_battle")->ArgName("software")->Arg(0)->Arg(1)->Iterations(1)->Repetitions(1)->Unit(benchmark::kMillisecond);

// The moment with the highest peak, its figures in MB: the peak, ours by holder, the rest.
void print_moment(const char* where, const std::vector<Moment>& moments) {
    if (moments.empty()) return;
    const Moment& top = *std::max_element(moments.begin(), moments.end(),
                                          [](const Moment& a, const Moment& b) { return a.peak_kb < b.peak_kb; });
    double ours = 0;
    for (const Moment& mo : moments) ours = std::max(ours, ours_of(mo.ours));
    const double mb = 1024.0 * 1024.0, peak = double(top.peak_kb) / 1024.0;
    std::printf("  %s: peak resident %.1f MB, ours %.1f MB (", where, peak, ours_of(top.ours) / mb);
    bool first = true;
    for (const auto& [name, bytes] : top.ours)
        if (name != "ours") {
            std::printf("%s%s %.1f", first ? "" : ", ", name.c_str(), bytes / mb);
            first = false;
        }
    std::printf("), the rest (drivers, libraries) %.1f MB; ours at most %.1f MB over the runs (goal at most %.0f: %s)\n",
                peak - ours_of(top.ours) / mb, ours / mb, kOursGoalMb, bench::verdict(ours / mb <= kOursGoalMb));
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

const bool kSummary = bench::add_summary(3, [](const bench::Results&) {
    const Findings& f = findings();
    if (f.ran) {
        std::vector<const Run*> ok;
        for (const Run& r : f.runs)
            if (r.ok) ok.push_back(&r);
        std::printf("\nstart-up to the login success against the stand-in on loopback (%zu of %zu runs logged in)\n",
                    ok.size(), f.runs.size());
        if (!f.error.empty()) std::printf("  failed: %s\n", f.error.c_str());
        if (!ok.empty()) {
            std::vector<double> totals;
            for (const Run* r : ok) totals.push_back(r->total_ms);
            const double med = median(totals);
            std::printf("  total ms: min %.0f, median %.0f, max %.0f (goal under %.0f: %s)\n",
                        *std::min_element(totals.begin(), totals.end()), med,
                        *std::max_element(totals.begin(), totals.end()), kStartGoalMs,
                        bench::verdict(med < kStartGoalMs));
            std::printf("  median ms per phase:");
            for (size_t i = 0; i < kPhaseCount; ++i) {
                std::vector<double> spans;
                for (const Run* r : ok) spans.push_back(r->phase_ms[i] - (i ? r->phase_ms[i - 1] : 0));
                std::printf(" %s %.0f%s", kPhases[i].name, median(spans), i + 1 < kPhaseCount ? "," : "\n");
            }
            std::vector<double> peaks;
            for (const Run* r : ok) peaks.push_back(double(r->peak_kb) / 1024.0);
            const double lobby = *std::max_element(peaks.begin(), peaks.end());
            std::printf("  peak resident memory in the lobby (after login): %.1f MB (goal under %.0f: %s)\n", lobby,
                        kMemoryGoalMb, bench::verdict(lobby < kMemoryGoalMb));
        }
    }
    const Pictures& p = pictures();
    if (p.ran) {
        std::printf("\nthe first picture in a window against the stand-in on loopback (%zu of %d runs showed the login screen)\n",
                    p.login_ms.size(), p.runs);
        if (!p.error.empty()) std::printf("  failed: %s\n", p.error.c_str());
        auto spread = [](const std::vector<double>& v) {
            return std::to_string(int(std::lround(*std::min_element(v.begin(), v.end())))) + ", median " +
                   std::to_string(int(std::lround(median(v)))) + ", max " +
                   std::to_string(int(std::lround(*std::max_element(v.begin(), v.end()))));
        };
        if (!p.login_ms.empty()) {
            std::vector<double> between;
            for (size_t i = 0; i < p.login_ms.size(); ++i) between.push_back(p.login_ms[i] - p.first_ms[i]);
            std::printf("  first picture ms: min %s\n", spread(p.first_ms).c_str());
            std::printf("  from it to the login screen ms: min %s\n", spread(between).c_str());
            std::printf("  login screen ms: min %s (goal under %.0f: %s)\n", spread(p.login_ms).c_str(), kFirstPictureGoalMs,
                        bench::verdict(median(p.login_ms) < kFirstPictureGoalMs));
        }
    }
    for (int software : {0, 1}) {
        const WindowMemory& m = window_memory(software);
        if (!m.ran) continue;
        std::printf("\nmemory in a window, %s, against the stand-in on loopback (%zu of %d runs reached the battle)\n",
                    software ? "software renderer" : "accelerated renderer", m.battle.size(), m.runs);
        if (!m.error.empty()) std::printf("  failed: %s\n", m.error.c_str());
        print_moment("lobby", m.lobby);
        print_moment("battle", m.battle);
    }
});

}  // namespace

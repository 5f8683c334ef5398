/*
 * Keeps a table of named probes, runs one in this process, or starts the running executable again
 * to run one in a child and read its figures back. For the second path spawn_probe calls spawn,
 * drains both pipes with read_both and then calls reap. That order matters, because reap closes
 * the read ends before it waits.
 */
#include "bench/probe.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace bench {
namespace {

// Built on first use, so static initialisers in other source files can register probes in whatever
// order they run.
std::map<std::string, Probe>& probes() {
    static std::map<std::string, Probe> map;
    return map;
}

// Reads both pipes to their ends, whichever has data, so neither side blocks on a full pipe.
void read_both(int out_fd, int err_fd, std::string& out, std::string& err) {
    pollfd fds[2] = {{out_fd, POLLIN, 0}, {err_fd, POLLIN, 0}};
    std::string* sinks[2] = {&out, &err};
    int open = 2;
    char buf[4096];
    while (open > 0) {
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        for (int i = 0; i < 2; ++i) {
            // A closed write end may report POLLHUP without POLLIN; reading then returns 0, which
            // ends that stream.
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            const ssize_t n = ::read(fds[i].fd, buf, sizeof buf);
            if (n > 0) {
                sinks[i]->append(buf, size_t(n));
            } else if (n == 0 || errno != EINTR) {
                // poll skips negative descriptors, so the finished stream drops out while the
                // other is still watched. The descriptor itself stays open for reap to close.
                fds[i].fd = -1;
                --open;
            }
        }
    }
}

}  // namespace

bool add_probe(const std::string& name, Probe probe) {
    // A later registration under the same name replaces the earlier one.
    probes()[name] = std::move(probe);
    return true;
}

int run_probe(const std::string& name) {
    const auto it = probes().find(name);
    if (it == probes().end()) {
        std::fprintf(stderr, "td_bench: no probe '%s'\n", name.c_str());
        return 2;
    }
    const int code = it->second();
    // On a pipe stdout is fully buffered; flushing here delivers the figures however the caller
    // then ends the process.
    std::fflush(stdout);
    return code;
}

long peak_rss_kb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    return 0;
}

Child spawn(const std::vector<std::string>& argv, bool pipe_out, bool pipe_err) {
    Child child;
    int out[2] = {-1, -1}, err[2] = {-1, -1};
    // Close-on-exec removes the original pipe ends from the started program; the copies dup2 makes
    // on 1 and 2 do not inherit the flag.
    if (pipe_out && ::pipe2(out, O_CLOEXEC) != 0) return child;
    if (pipe_err && ::pipe2(err, O_CLOEXEC) != 0) {
        if (pipe_out) ::close(out[0]), ::close(out[1]);
        return child;
    }
    // Built before the fork, so the child allocates nothing between fork and exec. The pointers
    // borrow from argv.
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    const int pid = ::fork();
    if (pid == 0) {
        const int null = ::open("/dev/null", O_RDWR);
        ::dup2(null, 0);
        ::dup2(pipe_out ? out[1] : null, 1);
        ::dup2(pipe_err ? err[1] : null, 2);
        ::execv(args[0], args.data());
        // A failed exec reaches the parent as exit code 127, not as a failed spawn. _exit leaves
        // the stdio buffers copied from the parent unflushed.
        _exit(127);
    }
    // While the parent held a write end, its reads would never reach end of file.
    if (pipe_out) ::close(out[1]);
    if (pipe_err) ::close(err[1]);
    if (pid < 0) {
        if (pipe_out) ::close(out[0]);
        if (pipe_err) ::close(err[0]);
        return child;
    }
    child.pid = pid;
    child.out = pipe_out ? out[0] : -1;
    child.err = pipe_err ? err[0] : -1;
    return child;
}

// Closing the pipes first keeps a child that still writes from blocking on a full one. Signal 9
// gives 137; a second call finds pid -1 and returns -1.
int reap(Child& child) {
    if (child.out >= 0) ::close(child.out);
    if (child.err >= 0) ::close(child.err);
    child.out = child.err = -1;
    if (child.pid <= 0) return -1;
    int status = 0;
    while (::waitpid(child.pid, &status, 0) < 0 && errno == EINTR) {
    }
    child.pid = -1;
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return -1;
}

std::map<std::string, double> spawn_probe(const std::string& name, std::string* error) {
    char self[4096];
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) {
        if (error) *error = "cannot find td_bench itself";
        return {};
    }
    // readlink writes no terminator; the size passed above left room for it.
    self[n] = 0;
    Child child = spawn({self, kProbeFlag + name}, true, true);
    if (child.pid < 0) {
        if (error) *error = "cannot start the probe";
        return {};
    }
    std::string out, err;
    read_both(child.out, child.err, out, err);
    const int code = reap(child);
    std::map<std::string, double> values;
    // Parsing stops at the first pair that is not a word and a number: "runs 100" gives
    // values["runs"] = 100.
    std::istringstream lines(out);
    std::string key;
    double value = 0;
    while (lines >> key >> value) values[key] = value;
    if (code != 0) {
        if (error) *error = "probe '" + name + "' exited with " + std::to_string(code) + ": " + err.substr(0, 400);
        return {};
    }
    return values;
}

}  // namespace bench

// Probes: measurements that need a process of their own (peak memory, start-up). The benchmark starts
// td_bench again as `td_bench --probe=NAME`, which runs only that probe and prints its findings on
// stdout, one "key value" pair a line.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace bench {

inline constexpr const char* kProbeFlag = "--probe=";

using Probe = std::function<int()>;  // the exit code of the probe process

// Returns true, for static registration.
bool add_probe(const std::string& name, Probe probe);
// Runs a registered probe in this process (the child); 2 for an unknown name.
int run_probe(const std::string& name);

// Starts this program again with the probe and collects its "key value" lines; empty when the probe
// failed (its output then goes to *error).
std::map<std::string, double> spawn_probe(const std::string& name, std::string* error = nullptr);

// The peak resident memory of this process so far, in kB (VmHWM of /proc/self/status); 0 if unknown.
long peak_rss_kb();

// Child processes, for probes and benchmarks that start programs.
struct Child {
    int pid = -1;
    int out = -1;  // read end of its stdout, or -1
    int err = -1;  // read end of its stderr, or -1
};
// Starts argv[0] with the arguments; stdout and stderr become pipes when asked for, else /dev/null.
Child spawn(const std::vector<std::string>& argv, bool pipe_out, bool pipe_err);
// Waits for the child and returns its exit code (128 + signal when killed); closes its pipes.
int reap(Child& child);

}  // namespace bench

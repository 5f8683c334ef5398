// The stand-in's control port on loopback: a line of text per command, a line of text per answer.
//   fault STEP:FAULT   adds a fault to the plan          -> "ok STEP:FAULT" or "error: ..."
//   clear              empties the plan                  -> "ok"
//   list               the faults still to play          -> "faults: STEP:FAULT ..." (or "faults:")
//   marquee TEXT       an operator's marquee line to everyone (the chat service) -> "ok marquee"
// Anything else answers "error: ...". Lines are at most kMaxLine bytes; a longer one closes the link.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "server/Faults.h"

namespace server {

class ControlPort {
public:
    static constexpr size_t kMaxLine = 256;
    static constexpr size_t kMaxLinks = 8;

    explicit ControlPort(FaultPlan& plan) : plan_(plan) {}
    ~ControlPort();
    ControlPort(const ControlPort&) = delete;
    ControlPort& operator=(const ControlPort&) = delete;

    // Listens on 127.0.0.1:port (0 picks a free one); false, and logged, when it cannot.
    bool listen(uint16_t port);
    uint16_t port() const { return port_; }
    // One non-blocking pass: accept, read, answer.
    void poll();
    // The answer to one command line (without its newline).
    std::string command(const std::string& line);
    // Commands of other services: an answer for a command they take, none for others.
    std::function<std::optional<std::string>(const std::string&)> more;

private:
    struct Link {
        int fd = -1;
        std::string in;
    };
    FaultPlan& plan_;
    int listen_fd_ = -1;
    uint16_t port_ = 0;
    std::vector<Link> links_;
};

}  // namespace server

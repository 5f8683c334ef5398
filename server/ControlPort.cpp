/*
 * Takes text commands over loopback TCP and applies them to a fault plan that it holds by
 * reference and does not own. Once listen has succeeded, poll has to be called again and again: it
 * accepts links, cuts the received bytes into lines, passes them to command and sends the answers
 * back. The sockets do not block and no thread is started, so a command takes effect inside the
 * poll call that reads it.
 */
#include "server/ControlPort.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/log.h"

namespace server {

using engine::Log;

ControlPort::~ControlPort() {
    for (Link& l : links_) ::close(l.fd);
    if (listen_fd_ >= 0) ::close(listen_fd_);
}

bool ControlPort::listen(uint16_t port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        Log::error("control: socket failed: ", std::strerror(errno));
        return false;
    }
    const int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(port);
    socklen_t len = sizeof addr;
    // getsockname fills addr again, because with port 0 the system picks the port and port_ must
    // hold the real one. listen_fd_ is set after all three calls worked, so a failed listen leaves
    // poll with nothing to do.
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, 4) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        Log::error("control: cannot listen on 127.0.0.1:", port, ": ", std::strerror(errno));
        ::close(fd);
        return false;
    }
    listen_fd_ = fd;
    port_ = ntohs(addr.sin_port);
    Log::info("control: listening on 127.0.0.1:", port_);
    return true;
}

std::string ControlPort::command(const std::string& line) {
    std::string text = line;
    while (!text.empty() && (text.back() == '\r' || text.back() == ' ')) text.pop_back();
    if (text == "clear") {
        plan_.clear();
        return "ok";
    }
    if (text == "list") {
        std::string out = "faults:";
        for (const Fault& f : plan_.pending()) out += " " + to_string(f);
        return out;
    }
    // The 6 is the length of the prefix with its space: "fault login:close" leaves "login:close".
    if (text.rfind("fault ", 0) == 0) {
        std::string error;
        const auto fault = parse_fault(text.substr(6), error);
        if (!fault) return "error: " + error;
        plan_.add(*fault);
        Log::info("control: fault ", to_string(*fault), " added");
        return "ok " + to_string(*fault);
    }
    if (more)
        if (auto answer = more(text)) return *answer;
    return "error: unknown command (fault STEP:FAULT, clear, list, marquee TEXT)";
}

void ControlPort::poll() {
    if (listen_fd_ < 0) return;
    for (;;) {
        const int fd = ::accept4(listen_fd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) break;
        if (links_.size() >= kMaxLinks) {
            ::close(fd);
            continue;
        }
        links_.push_back({fd, {}});
    }
    for (Link& l : links_) {
        char buf[512];
        bool drop = false;
        for (;;) {
            const ssize_t n = ::recv(l.fd, buf, sizeof buf, MSG_DONTWAIT);
            // 0 means the peer closed its side; EAGAIN and EINTR end this pass but keep the link.
            if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) drop = true;
            if (n <= 0) break;
            l.in.append(buf, size_t(n));
            size_t nl;
            // One read can hold several lines or a part of one: "clear" and "list" sent together
            // get two answers, an unfinished "cle" waits in l.in for a later pass.
            while ((nl = l.in.find('\n')) != std::string::npos) {
                const std::string answer = command(l.in.substr(0, nl)) + "\n";
                l.in.erase(0, nl + 1);
                // Answers are short; a peer that does not read them loses them.
                if (::send(l.fd, answer.data(), answer.size(), MSG_DONTWAIT | MSG_NOSIGNAL) < 0) drop = true;
            }
            if (l.in.size() > kMaxLine) drop = true;
            if (drop) break;
        }
        if (drop) {
            ::close(l.fd);
            // Marked here and erased after the loop, since erasing now would invalidate the
            // iteration over links_.
            l.fd = -1;
        }
    }
    std::erase_if(links_, [](const Link& l) { return l.fd < 0; });
}

}  // namespace server

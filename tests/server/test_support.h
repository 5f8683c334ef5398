// Helpers of the server and client program tests: frames, a raw loopback client, a child process.
#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/net/ByteStream.h"
#include "core/net/Frame.h"
#include "core/net/Transport.h"
#include "server/Server.h"

namespace testsupport {

using Bytes = std::vector<uint8_t>;
using namespace std::chrono_literals;

// Guards every wait against a hang, a last stop far above what a loaded machine (or a sanitizer build)
// needs; no test depends on how long anything takes.
constexpr auto kPatience = 60s;

inline Bytes frame(uint16_t msgid, const Bytes& body = {}) {
    Bytes out{uint8_t(msgid), uint8_t(msgid >> 8), uint8_t(body.size()), uint8_t(body.size() >> 8)};
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

inline Bytes header(uint16_t msgid, uint16_t size) {
    return {uint8_t(msgid), uint8_t(msgid >> 8), uint8_t(size), uint8_t(size >> 8)};
}

inline Bytes encode(const std::function<void(ByteStream&)>& write) {
    ByteStream s(int(server::kBodyMax));
    write(s);
    const uint8_t* p = s.mBuff;
    return Bytes(p, p + s.mSeek);
}

inline Bytes concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// A blocking-free loopback client over the client's socket layer.
class RawClient {
public:
    explicit RawClient(uint16_t port) {
        net::ConnectResult c = net::resolve_and_connect("127.0.0.1", port);
        if (c.failure == net::ConnectResult::Failure::none) socket_ = std::make_unique<net::SocketTransport>(c.fd);
    }
    RawClient(const RawClient&) = delete;
    RawClient& operator=(const RawClient&) = delete;

    bool connected() const { return socket_ != nullptr; }

    void write(const Bytes& bytes) {
        ASSERT_TRUE(socket_);
        size_t done = 0;
        const auto deadline = std::chrono::steady_clock::now() + kPatience;
        while (done < bytes.size() && std::chrono::steady_clock::now() < deadline) {
            const net::IoResult r = socket_->send(bytes.data() + done, bytes.size() - done);
            if (r.kind == net::IoResult::Kind::ok) done += r.bytes;
        }
        ASSERT_EQ(done, bytes.size());
    }

    // Reads what is there; false once the server has closed the connection.
    bool drain() {
        if (!socket_) return open_ = false;
        uint8_t chunk[65536];
        for (;;) {
            const net::IoResult r = socket_->recv(chunk, sizeof chunk);
            switch (r.kind) {
                case net::IoResult::Kind::ok: received_.insert(received_.end(), chunk, chunk + r.bytes); continue;
                case net::IoResult::Kind::would_block: return open_;
                case net::IoResult::Kind::closed:
                case net::IoResult::Kind::failed: return open_ = false;  // closed or reset by the peer
            }
        }
    }

    bool open() const { return open_; }
    Bytes& received() { return received_; }

    // Cuts the next complete frame off the received bytes (nothing at a malformed header).
    std::optional<std::pair<uint16_t, Bytes>> next_frame() {
        const net::FrameCut cut = net::cut_frame(received_);
        if (cut.state != net::FrameCut::State::frame || cut.bad_id) return std::nullopt;
        Bytes body(cut.body.begin(), cut.body.end());
        received_.erase(received_.begin(), received_.begin() + std::ptrdiff_t(cut.length()));
        return std::make_pair(uint16_t(cut.head.msgid), std::move(body));
    }

private:
    std::unique_ptr<net::SocketTransport> socket_;
    bool open_ = true;
    Bytes received_;
};

// A program as a child process, its stdout and stderr on pipes.
class ChildProcess {
public:
    ChildProcess(std::string bin, std::vector<std::string> args) {
        std::vector<char*> argv;  // built before the fork: the child only execs
        argv.push_back(bin.data());
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        int out[2], err[2];
        if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(out[1], 1);
            ::dup2(err[1], 2);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        ::close(out[1]);
        ::close(err[1]);
        out_ = out[0];
        err_ = err[0];
        ::fcntl(out_, F_SETFL, O_NONBLOCK);
        ::fcntl(err_, F_SETFL, O_NONBLOCK);
    }
    ~ChildProcess() {
        if (pid_ > 0 && !exited_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        if (out_ >= 0) ::close(out_);
        if (err_ >= 0) ::close(err_);
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // The first stdout line, once it is there.
    std::optional<std::string> first_line() {
        const auto deadline = std::chrono::steady_clock::now() + kPatience;
        while (std::chrono::steady_clock::now() < deadline) {
            read_into(out_, stdout_);
            if (auto nl = stdout_.find('\n'); nl != std::string::npos) return stdout_.substr(0, nl);
            if (exited()) return std::nullopt;
            ::usleep(1000);
        }
        return std::nullopt;
    }

    const std::string& stderr_text() {
        read_into(err_, stderr_);
        return stderr_;
    }
    const std::string& stdout_text() {
        read_into(out_, stdout_);
        return stdout_;
    }

    // Waits for the exit, calling `meanwhile` in the loop; the exit code, or -1 when it did not exit normally.
    int wait_exit(const std::function<void()>& meanwhile = {}) {
        const auto deadline = std::chrono::steady_clock::now() + kPatience;
        while (!exited() && std::chrono::steady_clock::now() < deadline) {
            read_into(out_, stdout_);
            read_into(err_, stderr_);
            if (meanwhile)
                meanwhile();
            else
                ::usleep(1000);
        }
        read_into(out_, stdout_);
        read_into(err_, stderr_);
        return exited_ && WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
    }

    void signal(int sig) { ::kill(pid_, sig); }
    pid_t pid() const { return pid_; }

    // Whether the process has ended (reaped here).
    bool exited() {
        if (!exited_ && ::waitpid(pid_, &status_, WNOHANG) == pid_) exited_ = true;
        return exited_;
    }

private:
    static void read_into(int fd, std::string& text) {
        char buf[4096];
        ssize_t n;
        while ((n = ::read(fd, buf, sizeof buf)) > 0) text.append(buf, size_t(n));
    }

    pid_t pid_ = -1;
    int out_ = -1, err_ = -1;
    int status_ = 0;
    bool exited_ = false;
    std::string stdout_, stderr_;
};

inline uint16_t port_of(const std::string& line) {
    const std::string prefix = "listening on 127.0.0.1:";
    if (line.rfind(prefix, 0) != 0) return 0;
    return uint16_t(std::stoi(line.substr(prefix.size())));
}

// Waits until the child's log shows `text`.
inline bool logged(ChildProcess& p, std::string_view text) {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (std::chrono::steady_clock::now() < deadline) {
        if (p.stderr_text().find(text) != std::string::npos) return true;
        ::usleep(1000);
    }
    return false;
}

}  // namespace testsupport

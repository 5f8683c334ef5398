#include "server/Server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <stdexcept>

#include "engine/log.h"

namespace server {
namespace {

// Bounded work per connection and poll, so one busy peer cannot starve the others.
constexpr int kReadsPerPoll = 8;

volatile std::sig_atomic_t g_signalled = 0;

void on_signal(int) { g_signalled = 1; }

uint8_t* bytes(ByteStream& s) { return s.mBuff; }

std::string peer_name(const sockaddr_in& addr) {
    char host[INET_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET, &addr.sin_addr, host, sizeof host);
    return std::string(host) + ":" + std::to_string(ntohs(addr.sin_port));
}

}  // namespace

Connection::Connection(Server& server, int fd, uint32_t id, std::string peer)
    : server_(&server), fd_(fd), id_(id), peer_(std::move(peer)), recv_(int(kBufferSize)), send_(int(kBufferSize)) {}

Connection::~Connection() {
    if (fd_ >= 0) ::close(fd_);
}

void Connection::close(std::string_view reason) {
    if (closing_) return;
    closing_ = true;
    close_reason_ = reason;
}

Server::Server() : handlers_(kMsgIdMax), scratch_(int(kBodyMax)) {}

Server::~Server() {
    on_close_ = nullptr;  // its owner may be half gone already
    for (auto& conn : connections_) conn->close("server shut down");
    remove_closed();
    if (listen_fd_ >= 0) ::close(listen_fd_);
}

bool Server::listen(uint16_t port) {
    if (listen_fd_ >= 0) {
        engine::Log::error("server: already listening on 127.0.0.1:", port_);
        return false;
    }
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        engine::Log::error("server: socket failed: ", std::strerror(errno));
        return false;
    }
    const int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(port);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, SOMAXCONN) != 0) {
        engine::Log::error("server: cannot listen on 127.0.0.1:", port, ": ", std::strerror(errno));
        ::close(fd);
        return false;
    }
    socklen_t len = sizeof addr;
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        engine::Log::error("server: getsockname failed: ", std::strerror(errno));
        ::close(fd);
        return false;
    }
    listen_fd_ = fd;
    port_ = ntohs(addr.sin_port);
    engine::Log::info("server: listening on 127.0.0.1:", port_);
    return true;
}

void Server::on(uint32_t msgid, Handler handler) {
    if (msgid >= kMsgIdMax) throw std::out_of_range("message id " + std::to_string(msgid) + " out of range");
    handlers_[msgid] = handler ? std::make_shared<const Handler>(std::move(handler)) : nullptr;
}

Connection* Server::connection(uint32_t id) const {
    for (const auto& conn : connections_)
        if (conn->id() == id) return conn.get();
    return nullptr;
}

void Server::poll() {
    accept_pending();
    // Hooks and handlers may accept nothing and remove nothing: the list is stable during these loops.
    for (size_t i = 0; i < connections_.size(); ++i)
        if (!connections_[i]->closing_) receive(*connections_[i]);
    for (size_t i = 0; i < connections_.size(); ++i)
        if (!connections_[i]->closing_) flush(*connections_[i]);
    remove_closed();
}

void Server::collect(std::vector<pollfd>& fds) const {
    if (listen_fd_ >= 0) fds.push_back({listen_fd_, POLLIN, 0});
    for (const auto& conn : connections_) {
        short events = POLLIN;
        if (conn->send_.mSeek > 0) events |= POLLOUT;
        fds.push_back({conn->fd_, events, 0});
    }
}

void Server::wait(int timeout_ms) const {
    std::vector<pollfd> fds;
    collect(fds);
    ::poll(fds.data(), nfds_t(fds.size()), timeout_ms);
}

void Server::accept_pending() {
    if (listen_fd_ < 0) return;
    for (;;) {
        sockaddr_in addr{};
        socklen_t len = sizeof addr;
        const int fd = ::accept4(listen_fd_, reinterpret_cast<sockaddr*>(&addr), &len, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED) continue;
            if (errno != EAGAIN && errno != EWOULDBLOCK && !accept_failing_) {
                // Typically out of descriptors: say it once, keep serving the open connections.
                engine::Log::error("server: accept failed: ", std::strerror(errno));
                accept_failing_ = true;
            }
            return;
        }
        accept_failing_ = false;
        const int one = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        auto conn = std::unique_ptr<Connection>(new Connection(*this, fd, next_id_++, peer_name(addr)));
        engine::Log::info("server: connection ", conn->id(), " from ", conn->peer());
        connections_.push_back(std::move(conn));
        if (on_accept_) on_accept_(*connections_.back());
    }
}

void Server::receive(Connection& conn) {
    ByteStream& in = conn.recv_;
    for (int round = 0; round < kReadsPerPoll && !conn.closing_; ++round) {
        const size_t used = size_t(in.mSeek);
        const size_t room = kBufferSize - used;
        if (room == 0) return;  // cannot happen: a buffered frame always fits, and complete ones are cut
        const ssize_t n = ::recv(conn.fd_, bytes(in) + used, room, MSG_DONTWAIT);
        if (n > 0) {
            in.mSeek = int(used + size_t(n));
            dispatch(conn);
            if (size_t(n) < room) return;  // drained
            continue;
        }
        if (n == 0) {
            conn.close("closed by the peer");
            return;
        }
        if (errno == EINTR) continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK) conn.close(std::string("receive failed: ") + std::strerror(errno));
        return;
    }
}

void Server::dispatch(Connection& conn) {
    ByteStream& in = conn.recv_;
    uint8_t* data = bytes(in);
    const size_t buffered = size_t(in.mSeek);
    size_t offset = 0;
    while (!conn.closing_ && buffered - offset >= kHeadSize) {
        const auto [msgid, size] = NetSession::ReadHead(data + offset);
        if (msgid >= kMsgIdMax || size > kBodyMax) {
            engine::Log::error("server: connection ", conn.id(), " sent a bad frame header (msgid=", msgid,
                               " size=", size, "), closing it");
            conn.close("bad frame header");
            in.mSeek = 0;
            return;
        }
        if (buffered - offset < kHeadSize + size) break;  // the rest of the frame is still on its way
        engine::Log::info("server: connection ", conn.id(), " frame msgid=", msgid, " size=", size);
        if (msgid != kKeepAliveId) {
            // Held by copy: a handler may replace itself while it runs.
            if (std::shared_ptr<const Handler> handler = handlers_[msgid]) {
                ByteStream body(data + offset + kHeadSize, int(size));
                try {
                    (*handler)(conn, body, msgid);
                } catch (const std::exception& e) {
                    engine::Log::exception("server: connection ", conn.id(), " msgid=", msgid, ": ", e.what());
                } catch (...) {
                    engine::Log::exception("server: connection ", conn.id(), " msgid=", msgid, ": unknown error");
                }
            }
        }
        offset += kHeadSize + size;
    }
    if (offset > 0) in.Pop(int(offset));
}

bool Server::send(Connection& conn, uint32_t msgid) {
    return send(conn, msgid, [](ByteStream&) {});
}

bool Server::send_frame(Connection& conn, uint32_t msgid, WriteFn write, void* context) {
    if (conn.closing_) {
        engine::Log::error("server: connection ", conn.id(), " is closing, msgid=", msgid, " not sent");
        return false;
    }
    if (msgid >= kMsgIdMax) {
        engine::Log::error("server: msgid=", msgid, " is out of range, not sent");
        return false;
    }
    scratch_.clearData();
    try {
        write(context, scratch_);
    } catch (const std::exception& e) {
        engine::Log::error("server: msgid=", msgid, " body does not fit in a frame: ", e.what());
        return false;
    }
    const size_t size = size_t(scratch_.mSeek);
    ByteStream& out = conn.send_;
    if (kBufferSize - size_t(out.mSeek) < kHeadSize + size) flush(conn);
    if (kBufferSize - size_t(out.mSeek) < kHeadSize + size) {
        engine::Log::error("server: connection ", conn.id(), " output buffer full, msgid=", msgid, " not sent");
        return false;
    }
    out.write_up(uint16_t(msgid));
    out.write_up(uint16_t(size));
    out.WriteBytes(scratch_.mBuff, 0, int(size));
    return true;
}

bool Server::flush(Connection& conn) {
    ByteStream& out = conn.send_;
    while (out.mSeek > 0) {
        const ssize_t n = ::send(conn.fd_, bytes(out), size_t(out.mSeek), MSG_DONTWAIT | MSG_NOSIGNAL);
        if (n > 0) {
            out.Pop(int(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return false;  // the rest waits for the next poll
        if (!conn.closing_) conn.close(std::string("send failed: ") + std::strerror(errno));
        out.clearData();
        return false;
    }
    return true;
}

void Server::remove_closed() {
    for (size_t i = 0; i < connections_.size();) {
        Connection& conn = *connections_[i];
        if (!conn.closing_) {
            ++i;
            continue;
        }
        flush(conn);  // best effort: a final answer before the close
        engine::Log::info("server: connection ", conn.id(), " closed (", conn.close_reason_, ")");
        if (on_close_) on_close_(conn);
        connections_.erase(connections_.begin() + std::ptrdiff_t(i));
    }
}

void Server::run() {
    Server* self = this;
    run(std::span<Server* const>(&self, 1));
}

void Server::run(std::span<Server* const> servers, const std::function<void()>& each_pass) {
    struct sigaction action {};
    action.sa_handler = on_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no restart: a signal cuts the wait short
    struct sigaction old_int {}, old_term {};
    ::sigaction(SIGINT, &action, &old_int);
    ::sigaction(SIGTERM, &action, &old_term);
    g_signalled = 0;

    auto stopping = [&] {
        if (g_signalled) return true;
        for (Server* s : servers)
            if (s->stop_requested_) return true;
        return false;
    };
    std::vector<pollfd> fds;
    while (!stopping()) {
        for (Server* s : servers) s->poll();
        if (each_pass) each_pass();
        if (stopping()) break;
        fds.clear();
        for (Server* s : servers) s->collect(fds);
        ::poll(fds.data(), nfds_t(fds.size()), 10);
    }
    for (Server* s : servers) {
        s->stop_requested_ = false;
        for (auto& conn : s->connections_) conn->close("server shut down");
        s->remove_closed();
    }
    engine::Log::info("server: stopped");
    ::sigaction(SIGINT, &old_int, nullptr);
    ::sigaction(SIGTERM, &old_term, nullptr);
}

}  // namespace server

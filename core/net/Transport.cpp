/*
 * Opens, uses and closes TCP sockets through the POSIX calls and turns their return values and
 * errno into small result structs. A client descriptor comes from resolve_and_connect(), a
 * server-side one from Listener::accept(), which wraps it in a SocketTransport that owns it from
 * then on. Sending and receiving pass MSG_DONTWAIT, so they report "blocked" instead of waiting,
 * whatever mode the socket is in. Only the lookup and the connect may hold up the calling thread.
 */
#include "core/net/Transport.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace net {

void close_socket(int fd) {
    if (fd >= 0) ::close(fd);
}

SocketTransport::~SocketTransport() { close_socket(fd_); }

// A moved count may be smaller than len when the socket buffer fills: with 1000 bytes offered and
// 600 taken, the caller still has to send the last 400. MSG_NOSIGNAL turns a write to a closed
// peer into an EPIPE failure instead of a SIGPIPE that could end the process.
IoResult SocketTransport::send(const uint8_t* data, size_t len) {
    for (;;) {
        const ssize_t n = ::send(fd_, data, len, MSG_DONTWAIT | MSG_NOSIGNAL);
        if (n >= 0) return IoResult::moved(static_cast<size_t>(n));
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINPROGRESS) return IoResult::blocked(errno);
        return IoResult::failure(errno);
    }
}

// len must be above 0: recv() also returns 0 for an empty buffer, and 0 is read here as the peer
// having closed.
IoResult SocketTransport::recv(uint8_t* data, size_t len) {
    for (;;) {
        const ssize_t n = ::recv(fd_, data, len, MSG_DONTWAIT);
        if (n > 0) return IoResult::moved(static_cast<size_t>(n));
        if (n == 0) return IoResult::peer_closed();
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINPROGRESS) return IoResult::blocked(errno);
        return IoResult::failure(errno);
    }
}

// The descriptor stays open until the destructor, so its number cannot be handed to another socket
// in the meantime.
void SocketTransport::shutdown() { ::shutdown(fd_, SHUT_RDWR); }

std::optional<Listener::Error> Listener::open(uint16_t port, int backlog) {
    close();
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return Error{Error::Step::socket, errno};
    const int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(port);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, backlog) != 0) {
        // Saved first, because close() may overwrite errno.
        const int err = errno;
        ::close(fd);
        return Error{Error::Step::listen, err};
    }
    // Asks for the port actually bound: after open(0, ...) the kernel has picked one, and port()
    // must report that instead of 0.
    socklen_t len = sizeof addr;
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        const int err = errno;
        ::close(fd);
        return Error{Error::Step::sockname, err};
    }
    // The members are set only once all steps have succeeded, so an early return leaves the
    // listener closed.
    fd_ = fd;
    port_ = ntohs(addr.sin_port);
    return std::nullopt;
}

Accepted Listener::accept() {
    Accepted out;
    if (fd_ < 0) {
        out.kind = Accepted::Kind::failed;
        out.code = EBADF;
        return out;
    }
    for (;;) {
        sockaddr_in addr{};
        socklen_t len = sizeof addr;
        // On Linux an accepted socket does not inherit the listener's non-blocking mode, so the
        // flags are given again.
        const int fd = ::accept4(fd_, reinterpret_cast<sockaddr*>(&addr), &len, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            // An aborted connection concerns only itself; the next one in the queue may be good.
            // The loop ends because an empty queue gives EAGAIN.
            if (errno == EINTR || errno == ECONNABORTED) continue;
            out.code = errno;
            out.kind = errno == EAGAIN || errno == EWOULDBLOCK ? Accepted::Kind::would_block : Accepted::Kind::failed;
            return out;
        }
        const int one = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        char host[INET_ADDRSTRLEN] = {};
        ::inet_ntop(AF_INET, &addr.sin_addr, host, sizeof host);
        out.kind = Accepted::Kind::ok;
        out.socket = std::make_unique<SocketTransport>(fd);
        out.peer = std::string(host) + ":" + std::to_string(ntohs(addr.sin_port));
        return out;
    }
}

void Listener::close() {
    close_socket(fd_);
    fd_ = -1;
    port_ = 0;
}

ConnectResult resolve_and_connect(const std::string& host, int port) {
    ConnectResult result;
    if (port < 0 || port > 65535) {
        result.failure = ConnectResult::Failure::no_address;
        return result;
    }
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_protocol = IPPROTO_TCP;
    addrinfo* found = nullptr;
    const std::string service = std::to_string(port);
    if (::getaddrinfo(host.c_str(), service.c_str(), &hints, &found) != 0 || !found) {
        if (found) ::freeaddrinfo(found);
        result.failure = ConnectResult::Failure::no_address;
        return result;
    }
    const addrinfo& first = *found;
    // Created without SOCK_NONBLOCK, so connect() waits for its outcome.
    const int fd = ::socket(first.ai_family, first.ai_socktype | SOCK_CLOEXEC, first.ai_protocol);
    if (fd < 0) {
        ::freeaddrinfo(found);
        result.failure = ConnectResult::Failure::setup;
        return result;
    }
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    int rc = ::connect(fd, first.ai_addr, first.ai_addrlen);
    // errno is taken before freeaddrinfo(), which may change it.
    int err = rc == 0 ? 0 : errno;
    ::freeaddrinfo(found);
    if (rc != 0 && err == EINTR) {
        // The connect goes on in the background: wait for it and take its outcome.
        pollfd p{fd, POLLOUT, 0};
        while ((rc = ::poll(&p, 1, -1)) < 0 && errno == EINTR) {
        }
        socklen_t len = sizeof err;
        // Poll also wakes for a connect that failed, so the outcome is read from SO_ERROR: 0 means
        // connected, while ECONNREFUSED, for example, sets rc to -1 and ends in the failure branch
        // below.
        if (rc > 0 && ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) == 0) {
            rc = err == 0 ? 0 : -1;
        } else {
            err = errno;
            rc = -1;
        }
    }
    if (rc != 0) {
        ::close(fd);
        result.failure = ConnectResult::Failure::connect;
        result.error = std::error_code(err, std::generic_category()).message();
        return result;
    }
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    result.fd = fd;
    return result;
}

}  // namespace net

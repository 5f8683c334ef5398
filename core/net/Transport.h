// The byte pipe under a session: a connected TCP socket in the program, a scripted fake in tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace net {

struct IoResult {
    enum class Kind {
        ok,           // `bytes` were moved (0 only for a send that took nothing)
        would_block,  // nothing can move now; try again later
        closed,       // the peer closed the connection (receive only)
        failed,       // the connection is broken; `code` tells why
    };
    Kind kind = Kind::ok;
    size_t bytes = 0;
    int code = 0;

    static IoResult moved(size_t n) { return {Kind::ok, n, 0}; }
    static IoResult blocked(int code) { return {Kind::would_block, 0, code}; }
    static IoResult peer_closed() { return {Kind::closed, 0, 0}; }
    static IoResult failure(int code) { return {Kind::failed, 0, code}; }
};

// Never blocks the calling thread. Destroying it closes the connection.
class Transport {
public:
    virtual ~Transport() = default;
    virtual IoResult send(const uint8_t* data, size_t len) = 0;
    // Takes up to len bytes that have already arrived.
    virtual IoResult recv(uint8_t* data, size_t len) = 0;
    // Shuts the connection down in both directions (before it is destroyed).
    virtual void shutdown() {}
};

// A connected TCP socket; calls pass MSG_DONTWAIT and MSG_NOSIGNAL.
class SocketTransport : public Transport {
public:
    explicit SocketTransport(int fd) : fd_(fd) {}
    ~SocketTransport() override;
    SocketTransport(const SocketTransport&) = delete;
    SocketTransport& operator=(const SocketTransport&) = delete;

    IoResult send(const uint8_t* data, size_t len) override;
    IoResult recv(uint8_t* data, size_t len) override;
    void shutdown() override;
    int fd() const { return fd_; }

private:
    int fd_;
};

// Outcome of resolving a host and connecting to it.
struct ConnectResult {
    enum class Failure {
        none,        // `fd` is a connected socket with TCP_NODELAY on
        no_address,  // the lookup gave no address
        setup,       // the socket could not be created or prepared
        connect,     // the connect failed; `error` tells why
    };
    Failure failure = Failure::none;
    int fd = -1;
    std::string error;
};

// Blocking: looks the host up and connects a TCP socket to its first address. Runs on a worker thread.
ConnectResult resolve_and_connect(const std::string& host, int port);

// Closes a socket descriptor (ignores -1).
void close_socket(int fd);

}  // namespace net

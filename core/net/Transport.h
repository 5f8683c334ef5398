// The byte pipe under a session (a connected TCP socket in the program, a scripted fake in tests) and
// the TCP socket layer of the client, the stand-in servers and the tests: connect, listen on loopback,
// accept, and send and receive without ever blocking.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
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

// A connected TCP socket, owned: destroying it closes the descriptor. Calls pass MSG_DONTWAIT and
// MSG_NOSIGNAL and retry on EINTR.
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

// Outcome of taking one waiting connection off a listener.
struct Accepted {
    enum class Kind {
        ok,           // `socket` is the connection (non-blocking, TCP_NODELAY on), `peer` its address
        would_block,  // no connection waits
        failed,       // accepting failed; `code` tells why (typically out of descriptors)
    };
    Kind kind = Kind::would_block;
    std::unique_ptr<SocketTransport> socket;
    std::string peer;  // "127.0.0.1:54321"
    int code = 0;
};

// A listening TCP socket on 127.0.0.1, non-blocking; destroying it closes the descriptor.
class Listener {
public:
    // The step at which opening failed, and its errno.
    struct Error {
        enum class Step { socket, listen, sockname };
        Step step;
        int code;
    };

    Listener() = default;
    ~Listener() { close(); }
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;

    // Listens on 127.0.0.1:port (0 picks a free port), with SO_REUSEADDR. On failure the listener stays
    // closed and the error is returned. Opening an open listener closes it first.
    std::optional<Error> open(uint16_t port, int backlog);
    bool is_open() const { return fd_ >= 0; }
    // The port listened on; 0 while closed.
    uint16_t port() const { return port_; }
    // The descriptor, for polling; -1 while closed.
    int fd() const { return fd_; }
    // Takes one waiting connection; retries on EINTR and on connections aborted before they were taken.
    Accepted accept();
    void close();

private:
    int fd_ = -1;
    uint16_t port_ = 0;
};

}  // namespace net

// The stand-in server: loopback TCP listener speaking the client's frames (core/net/Frame.h) over the
// client's socket layer (core/net/Transport.h).
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/net/ByteStream.h"
#include "core/net/Frame.h"
#include "core/net/NetSession.h"
#include "core/net/Transport.h"
#include "server/Faults.h"

struct pollfd;

namespace server {

// The frame limits are the client's.
inline constexpr uint16_t kLogicPort = 30004;
inline constexpr uint32_t kKeepAliveId = NetSession::kKeepAliveId;
inline constexpr size_t kHeadSize = net::kHeadSize;
inline constexpr uint32_t kMsgIdMax = net::kMsgIdMax;     // valid ids are below
inline constexpr size_t kBufferSize = net::kBufferSize;   // per connection and direction, header included
inline constexpr size_t kBodyMax = net::kBodyMax;

class Server;

// One accepted client. Lives until the server removes it at the end of the poll in which it was closed.
class Connection {
public:
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    uint32_t id() const { return id_; }
    const std::string& peer() const { return peer_; }  // "127.0.0.1:54321"
    Server& server() const { return *server_; }
    bool closing() const { return closing_; }
    // Bytes queued for sending and not yet taken by the socket.
    size_t pending_output() const { return size_t(send_.mSeek); }
    // Bytes received and not yet dispatched: the start of a frame still on its way.
    size_t buffered_input() const { return size_t(recv_.mSeek); }

    // Closes after the current poll; what is queued is still offered to the socket once.
    void close(std::string_view reason = "closed by the server");

    // Plays a fault on the next frame sent with this message id (0: the next frame of any id).
    void arm(FaultKind kind, uint32_t msgid) {
        fault_ = kind;
        fault_msgid_ = msgid;
    }
    bool armed() const { return fault_.has_value(); }
    // A stalled connection takes what arrives and answers nothing.
    bool stalled() const { return stalled_; }

private:
    friend class Server;
    Connection(Server& server, std::unique_ptr<net::SocketTransport> socket, uint32_t id, std::string peer);

    Server* server_;
    std::unique_ptr<net::SocketTransport> socket_;
    uint32_t id_;
    std::string peer_;
    bool closing_ = false;
    std::string close_reason_;
    ByteStream recv_;
    ByteStream send_;
    std::string raw_out_;  // bytes beyond what a frame may hold (faults), sent after send_
    std::optional<FaultKind> fault_;
    uint32_t fault_msgid_ = 0;
    bool stalled_ = false;
};

class Server {
public:
    // `body` is bounded to the frame's body: reading past it throws, and the frame is dropped.
    using Handler = std::function<void(Connection& conn, ByteStream& body, uint32_t msgid)>;
    using ConnectionHook = std::function<void(Connection& conn)>;

    Server();
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // Listens on 127.0.0.1:port (0 picks a free port). False, and logged, when it cannot.
    bool listen(uint16_t port);
    bool listening() const { return listener_.is_open(); }
    uint16_t port() const { return listener_.port(); }

    // Registers the handler for a message id, replacing the previous one; an empty handler removes it.
    // The keep-alive is never dispatched. Throws std::out_of_range for ids of kMsgIdMax and above.
    void on(uint32_t msgid, Handler handler);
    // The handler of request record T, under the id the client sends it as (or `Id`, one of its ids):
    // handler(conn, std::move(request)) gets the record read; a body that cannot be read is logged and
    // dropped as for any handler.
    template <proto::HasId T, uint32_t Id = proto::send_id_of<T>, typename F>
    void on(F handler) {
        static_assert(proto::carries_id<T>(Id), "not an id of this record");
        on(Id, [handler = std::move(handler)](Connection& conn, ByteStream& body, uint32_t) mutable {
            T request{};
            proto::read(body, request);
            handler(conn, std::move(request));
        });
    }
    void on_accept(ConnectionHook hook) { on_accept_ = std::move(hook); }
    void on_close(ConnectionHook hook) { on_close_ = std::move(hook); }

    // One non-blocking pass: accept, receive, cut and dispatch frames, flush, remove closed connections.
    void poll();
    // Sleeps until a socket is ready or timeout_ms passes.
    void wait(int timeout_ms) const;

    // Queues a frame; `write_body(ByteStream&)` writes its body. False, and logged, when the body does
    // not fit in one frame, the output buffer stays full, the id is invalid or the connection is closing.
    // Queued frames leave at the end of the poll (or at once when the buffer needs room).
    template <typename WriteBody>
    bool send(Connection& conn, uint32_t msgid, WriteBody&& write_body) {
        using F = std::remove_reference_t<WriteBody>;
        return send_frame(conn, msgid, [](void* f, ByteStream& body) { (*static_cast<F*>(f))(body); },
                          const_cast<void*>(static_cast<const void*>(&write_body)));
    }
    // A header-only frame.
    bool send(Connection& conn, uint32_t msgid);
    // A frame whose body a record writes.
    bool send(Connection& conn, uint32_t msgid, NetSession::Message& record) {
        return send(conn, msgid, [&record](ByteStream& body) { record.write(body); });
    }
    // A frame of record `msg` under its id (or `Id`, one of its ids, checked when compiling).
    template <proto::HasId T, uint32_t Id = proto::id_of<T>>
    bool send(Connection& conn, const T& msg) {
        static_assert(proto::carries_id<T>(Id), "not an id of this record");
        return send(conn, Id, [&msg](ByteStream& body) { proto::write(body, msg); });
    }

    Connection* connection(uint32_t id) const;
    size_t connection_count() const { return connections_.size(); }

    // Polls until stop(), SIGINT or SIGTERM.
    void run();
    // Runs several servers (the logic server and the battle servers) in one loop; `each_pass`, when set,
    // runs once per pass after the polls.
    static void run(std::span<Server* const> servers, const std::function<void()>& each_pass = {});
    void stop() { stop_requested_ = true; }

private:
    using WriteFn = void (*)(void*, ByteStream&);
    bool send_frame(Connection& conn, uint32_t msgid, WriteFn write, void* context);
    // Queues a frame as is (or a header with a body cut to `size`).
    bool queue_frame(Connection& conn, uint32_t msgid, const uint8_t* body, size_t size);
    // Queues the bytes of a fault beyond the send buffer.
    void queue_raw(Connection& conn, uint32_t msgid, uint32_t size, const std::string& body);
    bool play_fault(Connection& conn, uint32_t msgid, FaultKind kind);
    void accept_pending();
    void receive(Connection& conn);
    void dispatch(Connection& conn);
    bool flush(Connection& conn);
    void remove_closed();
    void collect(std::vector<pollfd>& fds) const;

    net::Listener listener_;
    uint32_t next_id_ = 1;
    bool accept_failing_ = false;
    std::vector<std::unique_ptr<Connection>> connections_;
    std::vector<std::shared_ptr<const Handler>> handlers_;
    ConnectionHook on_accept_;
    ConnectionHook on_close_;
    ByteStream scratch_;  // bodies are written here first, then copied behind their header
    std::atomic<bool> stop_requested_{false};
};

// Arms the connection with the plan's next fault of `step`, if any, for the frame `msgid` (0: the next
// frame); true when one was armed.
bool arm_fault(FaultPlan* plan, FaultStep step, Connection& conn, uint32_t msgid);

}  // namespace server

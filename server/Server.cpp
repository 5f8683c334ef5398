#include "server/Server.h"

#include <poll.h>
#include <sys/socket.h>

#include <csignal>
#include <cstring>
#include <stdexcept>

#include "core/protocol/BattleMsg.h"
#include "engine/log.h"

namespace server {
namespace {

// Bounded work per connection and poll, so one busy peer cannot starve the others.
constexpr int kReadsPerPoll = 8;
// Bytes queued behind a fault's oversized frame before further frames are refused.
constexpr size_t kRawOutMax = 1 << 20;

// The one thing the signal handler touches, of the type the language allows there. It is shared by
// the whole process, so a signal stops every server of the running loop.
volatile std::sig_atomic_t g_signalled = 0;

void on_signal(int) { g_signalled = 1; }

// The start of the stream's storage; mSeek tells how many bytes of it are in use.
uint8_t* bytes(ByteStream& s) { return s.mBuff; }

}  // namespace

Connection::Connection(Server& server, std::unique_ptr<net::SocketTransport> socket, uint32_t id, std::string peer)
    : server_(&server),
      socket_(std::move(socket)),
      id_(id),
      peer_(std::move(peer)),
      recv_(int(kBufferSize)),
      send_(int(kBufferSize)) {}

// The first reason is kept and later calls do nothing. The socket stays usable for one last flush
// in remove_closed.
void Connection::close(std::string_view reason) {
    if (closing_) return;
    closing_ = true;
    close_reason_ = reason;
}

// One handler slot per message id, and a scratch buffer for the largest body a frame may carry.
Server::Server() : handlers_(kMsgIdMax), scratch_(int(kBodyMax)) {}

Server::~Server() {
    on_close_ = nullptr;  // its owner may be half gone already
    for (auto& conn : connections_) conn->close("server shut down");
    remove_closed();
}

// Returns false and leaves an already open listener as it is. The error's step says which system
// call failed, so the log can name it.
bool Server::listen(uint16_t port) {
    if (listener_.is_open()) {
        engine::Log::error("server: already listening on 127.0.0.1:", listener_.port());
        return false;
    }
    if (const auto error = listener_.open(port, SOMAXCONN)) {
        const char* why = std::strerror(error->code);
        switch (error->step) {
            case net::Listener::Error::Step::socket: engine::Log::error("server: socket failed: ", why); break;
            case net::Listener::Error::Step::listen:
                engine::Log::error("server: cannot listen on 127.0.0.1:", port, ": ", why);
                break;
            case net::Listener::Error::Step::sockname: engine::Log::error("server: getsockname failed: ", why); break;
        }
        return false;
    }
    engine::Log::info("server: listening on 127.0.0.1:", listener_.port());
    return true;
}

// An empty handler removes the registration. The id is the index into handlers_, so one out of
// range must throw here.
void Server::on(uint32_t msgid, Handler handler) {
    if (msgid >= kMsgIdMax) throw std::out_of_range("message id " + std::to_string(msgid) + " out of range");
    handlers_[msgid] = handler ? std::make_shared<const Handler>(std::move(handler)) : nullptr;
}

// Null when there is no such id. A connection that is closing is still found until remove_closed
// takes it out, after which the pointer is dead.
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
    // Starts after every connection has been read, so an answer that one connection's handler
    // queued on another leaves in the same pass.
    for (size_t i = 0; i < connections_.size(); ++i)
        if (!connections_[i]->closing_) flush(*connections_[i]);
    remove_closed();
}

// Adds to fds without clearing it, so that run can wait on several servers at once.
void Server::collect(std::vector<pollfd>& fds) const {
    if (listener_.is_open()) fds.push_back({listener_.fd(), POLLIN, 0});
    for (const auto& conn : connections_) {
        short events = POLLIN;
        // Asks for writability only while output is waiting. An idle socket is nearly always
        // writable and would end every wait at once.
        if (conn->send_.mSeek > 0 || !conn->raw_out_.empty()) events |= POLLOUT;
        fds.push_back({conn->socket_->fd(), events, 0});
    }
}

void Server::wait(int timeout_ms) const {
    std::vector<pollfd> fds;
    collect(fds);
    ::poll(fds.data(), nfds_t(fds.size()), timeout_ms);
}

// Takes all waiting connections, until accept has no more or fails.
void Server::accept_pending() {
    if (!listener_.is_open()) return;
    for (;;) {
        net::Accepted accepted = listener_.accept();
        if (accepted.kind != net::Accepted::Kind::ok) {
            if (accepted.kind == net::Accepted::Kind::failed && !accept_failing_) {
                // Typically out of descriptors: say it once, keep serving the open connections.
                engine::Log::error("server: accept failed: ", std::strerror(accepted.code));
                accept_failing_ = true;
            }
            return;
        }
        // A success ends the quiet period, so the next failure is logged again.
        accept_failing_ = false;
        auto conn = std::unique_ptr<Connection>(
            new Connection(*this, std::move(accepted.socket), next_id_++, std::move(accepted.peer)));
        engine::Log::info("server: connection ", conn->id(), " from ", conn->peer());
        connections_.push_back(std::move(conn));
        // Called once the connection is in the list, so the hook can already find it by id and
        // send to it.
        if (on_accept_) on_accept_(*connections_.back());
    }
}

// Reads at most kReadsPerPoll times; what is left in the socket waits for the next poll.
void Server::receive(Connection& conn) {
    ByteStream& in = conn.recv_;
    for (int round = 0; round < kReadsPerPoll && !conn.closing_; ++round) {
        const size_t used = size_t(in.mSeek);
        const size_t room = kBufferSize - used;
        if (room == 0) return;  // cannot happen: a buffered frame always fits, and complete ones are cut
        const net::IoResult r = conn.socket_->recv(bytes(in) + used, room);
        switch (r.kind) {
            case net::IoResult::Kind::ok:
                // mSeek is not moved, so the next read overwrites these bytes and the peer can go
                // on sending without being answered.
                if (conn.stalled_) continue;  // taken and forgotten
                in.mSeek = int(used + r.bytes);
                dispatch(conn);
                // A read that did not fill the room has emptied the socket for now, which saves a
                // call that would only report would_block.
                if (r.bytes < room) return;  // drained
                continue;
            case net::IoResult::Kind::closed: conn.close("closed by the peer"); return;
            case net::IoResult::Kind::failed: conn.close(std::string("receive failed: ") + std::strerror(r.code)); return;
            case net::IoResult::Kind::would_block: return;
        }
    }
}

// Handles every complete frame in the buffer and keeps an incomplete tail for the next read. With
// whole frames of 10 and 20 bytes and 3 bytes of a third, offset ends at 30 and those 3 bytes move
// to the front.
void Server::dispatch(Connection& conn) {
    ByteStream& in = conn.recv_;
    uint8_t* data = bytes(in);
    const size_t buffered = size_t(in.mSeek);
    size_t offset = 0;
    // A handler may close the connection; the frames behind the current one are then not handled.
    while (!conn.closing_) {
        const net::FrameCut cut = net::cut_frame({data + offset, buffered - offset});
        if (cut.state == net::FrameCut::State::short_head) break;
        const auto [msgid, size] = cut.head;
        // The next frame is found only through this one's size, so after a bad header there is no
        // place to resume and the buffered bytes are dropped.
        if (cut.malformed()) {
            engine::Log::error("server: connection ", conn.id(), " sent a bad frame header (msgid=", msgid,
                               " size=", size, "), closing it");
            conn.close("bad frame header");
            in.mSeek = 0;
            return;
        }
        if (cut.state == net::FrameCut::State::short_body) break;  // the rest of the frame is still on its way
        engine::Log::verbose("server: connection ", conn.id(), " frame msgid=", msgid, " size=", size);
        // A keep-alive is consumed without a handler, and so, silently, is an id nobody registered
        // for.
        if (msgid != kKeepAliveId) {
            // Held by copy: a handler may replace itself while it runs.
            if (std::shared_ptr<const Handler> handler = handlers_[msgid]) {
                ByteStream body(data + offset + kHeadSize, int(cut.body.size()));
                // A throwing handler costs only its own frame: the error is logged, offset still
                // moves on and the connection stays open.
                try {
                    (*handler)(conn, body, msgid);
                } catch (const std::exception& e) {
                    engine::Log::exception("server: connection ", conn.id(), " msgid=", msgid, ": ", e.what());
                } catch (...) {
                    engine::Log::exception("server: connection ", conn.id(), " msgid=", msgid, ": unknown error");
                }
            }
        }
        offset += cut.length();
    }
    // Removed in one go after the loop, because data and offset refer to the buffer as it was when
    // the loop began.
    if (offset > 0) in.Pop(int(offset));
}

bool Server::send(Connection& conn, uint32_t msgid) {
    return send(conn, msgid, [](ByteStream&) {});
}

// True means the answer was accepted for sending or swallowed by a fault, not that it has reached
// the peer.
bool Server::send_frame(Connection& conn, uint32_t msgid, WriteFn write, void* context) {
    if (conn.closing_) {
        engine::Log::error("server: connection ", conn.id(), " is closing, msgid=", msgid, " not sent");
        return false;
    }
    if (conn.stalled_) return true;  // a stalled connection answers nothing
    if (msgid >= kMsgIdMax) {
        engine::Log::error("server: msgid=", msgid, " is out of range, not sent");
        return false;
    }
    // The scratch buffer is shared by all connections and holds one body at a time, so write must
    // not itself send a frame.
    scratch_.clearData();
    try {
        write(context, scratch_);
    } catch (const std::exception& e) {
        engine::Log::error("server: msgid=", msgid, " body does not fit in a frame: ", e.what());
        return false;
    }
    // Message id 0 in the fault matches any answer. The fault is cleared before it plays, so it
    // strikes once.
    if (conn.fault_ && (conn.fault_msgid_ == 0 || conn.fault_msgid_ == msgid)) {
        const FaultKind kind = *conn.fault_;
        conn.fault_.reset();
        return play_fault(conn, msgid, kind);
    }
    return queue_frame(conn, msgid, scratch_.mBuff, size_t(scratch_.mSeek));
}

bool Server::queue_frame(Connection& conn, uint32_t msgid, const uint8_t* body, size_t size) {
    // Once raw bytes are waiting, later frames must queue behind them; put into send_, they would
    // overtake them in flush.
    if (!conn.raw_out_.empty()) {
        // Behind the bytes of a fault: in order, after them.
        if (conn.raw_out_.size() > kRawOutMax) {
            engine::Log::error("server: connection ", conn.id(), " output buffer full, msgid=", msgid, " not sent");
            return false;
        }
        queue_raw(conn, msgid, uint32_t(size), std::string(reinterpret_cast<const char*>(body), size));
        return true;
    }
    ByteStream& out = conn.send_;
    // Tries to make room by writing out what is queued, then measures again, since a slow peer may
    // have taken little or nothing.
    if (kBufferSize - size_t(out.mSeek) < kHeadSize + size) flush(conn);
    if (kBufferSize - size_t(out.mSeek) < kHeadSize + size) {
        engine::Log::error("server: connection ", conn.id(), " output buffer full, msgid=", msgid, " not sent");
        return false;
    }
    out.write_up(uint16_t(msgid));
    out.write_up(uint16_t(size));
    out.WriteBytes(body, 0, int(size));
    engine::Log::verbose("server: connection ", conn.id(), " sent msgid=", msgid, " size=", size);
    return true;
}

// Writes the header by hand and applies no size limit, which lets faults queue frames that the
// normal path would not hold. Both fields go low byte first: id 300 (0x012C) becomes 2C 01.
void Server::queue_raw(Connection& conn, uint32_t msgid, uint32_t size, const std::string& body) {
    std::string& raw = conn.raw_out_;
    raw.push_back(char(msgid & 0xFF));
    raw.push_back(char(msgid >> 8 & 0xFF));
    raw.push_back(char(size & 0xFF));
    raw.push_back(char(size >> 8 & 0xFF));
    raw += body;
}

bool Server::play_fault(Connection& conn, uint32_t msgid, FaultKind kind) {
    const uint8_t* body = scratch_.mBuff;
    const size_t size = size_t(scratch_.mSeek);
    engine::Log::info("server: fault ", name(kind), " on connection ", conn.id(), " at msgid=", msgid);
    switch (kind) {
        // Reported as sent, so the caller behaves as if the answer had gone out.
        case FaultKind::drop:
            return true;
        case FaultKind::stall:
            conn.stalled_ = true;
            return true;
        // The header states the halved size, so the frame itself is well formed and only its
        // content ends early: a body of 9 bytes goes out as 4.
        case FaultKind::truncated:
            return queue_frame(conn, msgid, body, size / 2);
        case FaultKind::close: {
            // Queued before the close, because a closing connection accepts no more answers; the
            // flush in remove_closed then sends it.
            const bool sent = queue_frame(conn, msgid, body, size);
            conn.close("fault: close");
            return sent;
        }
        // The real answer goes first, followed by a frame with an empty body under kFaultMsgId.
        case FaultKind::id5000: {
            const bool sent = queue_frame(conn, msgid, body, size);
            queue_raw(conn, kFaultMsgId, 0, {});
            return sent;
        }
        case FaultKind::oversize: {
            const bool sent = queue_frame(conn, msgid, body, size);
            // The declared size and the number of zero bytes agree, so a peer that does read the
            // whole body finds the next frame where it expects it.
            queue_raw(conn, msgid, kOversizeBody, std::string(kOversizeBody, '\0'));
            return sent;
        }
        case FaultKind::count: {
            const bool sent = queue_frame(conn, msgid, body, size);
            // A position sync that promises a million monsters and holds one: leading value, count, one
            // monster (id, distance).
            ByteStream lie(16);
            lie.write(uint32_t{0});
            lie.write(uint32_t{1000000});
            lie.write(uint32_t{1});
            lie.write(uint32_t{100});
            queue_frame(conn, Protocal::battle_monster_sync_pos::id, lie.mBuff, size_t(lie.mSeek));
            return sent;
        }
    }
    return false;
}

// True when the buffer it worked on is empty. The bytes in send_ were queued before those in
// raw_out_, so the raw ones get their turn only when send_ has been emptied.
bool Server::flush(Connection& conn) {
    ByteStream& out = conn.send_;
    if (out.mSeek == 0 && !conn.raw_out_.empty()) {
        std::string& raw = conn.raw_out_;
        const net::IoResult r = conn.socket_->send(reinterpret_cast<const uint8_t*>(raw.data()), raw.size());
        // A partial write removes only what the socket took; the rest stays in order for the next
        // call.
        if (r.kind == net::IoResult::Kind::ok) raw.erase(0, r.bytes);
        else if (r.kind != net::IoResult::Kind::would_block) raw.clear();
        return raw.empty();
    }
    while (out.mSeek > 0) {
        const net::IoResult r = conn.socket_->send(bytes(out), size_t(out.mSeek));
        if (r.kind == net::IoResult::Kind::ok && r.bytes > 0) {
            out.Pop(int(r.bytes));
            continue;
        }
        if (r.kind == net::IoResult::Kind::would_block) return false;  // the rest waits for the next poll
        // remove_closed flushes connections that are already closing, and their first reason
        // should stand.
        if (!conn.closing_) conn.close(std::string("send failed: ") + std::strerror(r.code));
        // Output that can no longer be delivered is dropped, which also stops collect from asking
        // for writability.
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
        // The hook still sees a complete connection, but must not keep the reference: the erase
        // below destroys it.
        if (on_close_) on_close_(conn);
        // The next connection slides into place i, so i is not raised here.
        connections_.erase(connections_.begin() + std::ptrdiff_t(i));
    }
}

void Server::run() {
    Server* self = this;
    run(std::span<Server* const>(&self, 1));
}

// Runs the servers in one thread, calling each_pass after each round. The signal actions belong to
// the process, so the old ones are saved here and put back at the end.
void Server::run(std::span<Server* const> servers, const std::function<void()>& each_pass) {
    struct sigaction action {};
    action.sa_handler = on_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no restart: a signal cuts the wait short
    struct sigaction old_int {}, old_term {};
    ::sigaction(SIGINT, &action, &old_int);
    ::sigaction(SIGTERM, &action, &old_term);
    // A flag left over from an earlier run would end this one at once.
    g_signalled = 0;

    auto stopping = [&] {
        if (g_signalled) return true;
        // A stop request to one server ends the loop for all of them.
        for (Server* s : servers)
            if (s->stop_requested_) return true;
        return false;
    };
    std::vector<pollfd> fds;
    while (!stopping()) {
        for (Server* s : servers) s->poll();
        if (each_pass) each_pass();
        // Asked again because a handler or each_pass may have requested the stop, which then need
        // not sit out the wait.
        if (stopping()) break;
        // Rebuilt on every round, since connections come and go. The wait lasts at most 10 ms, so
        // each_pass runs regularly even without traffic.
        fds.clear();
        for (Server* s : servers) s->collect(fds);
        ::poll(fds.data(), nfds_t(fds.size()), 10);
    }
    for (Server* s : servers) {
        // Cleared so that the server can be run again. Its connections are closed, each after a
        // last attempt to send what is queued.
        s->stop_requested_ = false;
        for (auto& conn : s->connections_) conn->close("server shut down");
        s->remove_closed();
    }
    engine::Log::info("server: stopped");
    ::sigaction(SIGINT, &old_int, nullptr);
    ::sigaction(SIGTERM, &old_term, nullptr);
}

// Returns whether the plan had a fault for this step. Without a plan nothing happens, so callers
// need not check for one.
bool arm_fault(FaultPlan* plan, FaultStep step, Connection& conn, uint32_t msgid) {
    if (!plan) return false;
    const auto kind = plan->take(step);
    if (!kind) return false;
    engine::Log::info("server: fault ", to_string({step, *kind}), " armed on connection ", conn.id());
    conn.arm(*kind, msgid);
    return true;
}

}  // namespace server

// One TCP session to the logic server or to a battle server.
//
// Frames: see core/net/Frame.h (MSG_HEAD_SIZE, MSG_ID_MAX and MSG_BODY_MAX are its limits). A header that
// announces too long a body closes the session at once; one with a bad id once its frame is complete.
//
// Everything runs on the main thread, pumped once per frame by update(), except the host lookup and the
// connect, which run on a worker thread per attempt. Each attempt carries a tag; the worker posts its
// outcome into a locked mailbox that update() drains, and an outcome whose tag is not the current
// attempt's is dropped (its socket closed). Workers hold only the mailbox, never the session.
//
// Sessions never raise errors to their callers: a failure becomes an error state and one log line, the
// session closes itself, and the one-shot error callback runs in the next frame.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "core/net/ByteStream.h"
#include "core/net/Frame.h"
#include "core/net/SharedFunction.h"
#include "core/net/Transport.h"
#include "core/protocol/MsgId.h"
#include "engine/object.h"

// Defined with the records (core/protocol/Record.h), which every record's header includes.
namespace proto {
template <typename T>
void read(ByteStream& s, T& record);
template <typename T>
void write(ByteStream& s, const T& record);
}  // namespace proto

class NetSession : public engine::Component {
public:
    enum class NetStat : int {
        none = 0,                 // idle: never connected, or reset after use
        connecting = 1,           // lookup or connect in progress
        err_connect_failed = 2,   // the connect failed, or the attempt failed to start
        allright = 3,             // connected; frames flow
        err_get_host_failed = 4,  // the lookup gave no address, or the socket could not be set up
        err_send = 5,
        err_recv = 6,
        err_msgid = 7,    // a frame carried an id of MSG_ID_MAX or more
        err_msgsize = 8,  // a frame announced a body the receive buffer cannot hold
        err_break = 9,    // set from outside
    };

    // A message handler. `body` is bounded to the frame's body (cursor 0): a read past it throws. `ns` is
    // the session the frame came on, null when a replay plays the frame. Copies share the callable (a
    // copy costs a count), and a handler that replaces or removes itself lives until it returns.
    using onmsg_t = net::SharedFunction<void(NetSession* ns, ByteStream& body, uint32_t msgid)>;
    using VoidCB = std::function<void(NetSession* ns)>;
    // Offered every complete received frame of every session before its handler: `body` is bounded to
    // the frame's body of `msgsize` bytes.
    using frame_tap_t = std::function<void(ByteStream& body, uint32_t msgid, uint32_t msgsize)>;

    // Base of every request record.
    class Message {
    public:
        virtual ~Message() = default;
        virtual void write(ByteStream& sw) { (void)sw; }
        virtual void read(ByteStream& sr) { (void)sr; }
        virtual uint32_t msgid() { return 0; }
    };

    static constexpr int MSG_HEAD_SIZE = int(net::kHeadSize);
    static constexpr int MSG_ID_MAX = int(net::kMsgIdMax);
    static constexpr int MSG_BODY_MAX = int(net::kBufferSize);  // buffer size, header included
    static constexpr int kBodyLimit = MSG_BODY_MAX - MSG_HEAD_SIZE;
    static constexpr int kDefaultPort = 30003;
    static constexpr uint32_t kKeepAliveId = 10;
    static constexpr double kKeepAliveInterval = 13.0;  // seconds of real time

    // The handler table shared by every session; indexing checks the id (std::out_of_range).
    class HandlerTable {
    public:
        onmsg_t& operator[](uint32_t msgid) { return slots_.at(msgid); }
        const onmsg_t& operator[](uint32_t msgid) const { return slots_.at(msgid); }
        static constexpr size_t size() { return MSG_ID_MAX; }
        void clear() {
            for (auto& s : slots_) s = nullptr;
        }

    private:
        friend class NetSession;
        // For an id already checked.
        const onmsg_t& slot(uint32_t msgid) const { return slots_[msgid]; }

        std::array<onmsg_t, MSG_ID_MAX> slots_;
    };
    static HandlerTable mMsgL;
    // The frame tap, installed by the replay recorder (BattleReview) while it lives; empty otherwise.
    static frame_tap_t mFrameTap;
    // Asked for every record read whole from a live session before its handler runs: false drops the
    // record (an answer to a request that was given up). The server manager installs it; empty passes all.
    using answer_gate_t = std::function<bool(NetSession* ns, uint32_t msgid)>;
    static answer_gate_t mAnswerGate;

    NetSession();
    ~NetSession() override;

    uint32_t idx = 0;       // index of this session's battle server; 0 for the logic session
    double ping_time = 0;   // real time of the last player-count query
    ByteStream mSendBuff;   // queued outgoing bytes; the cursor is their count
    ByteStream mRecvBuff;   // received bytes not yet dispatched; the cursor is their count
    std::string mHost = "127.0.0.1";
    std::unique_ptr<net::Transport> mSocket;  // the connection, or none
    int mPort = kDefaultPort;
    NetStat mStat = NetStat::none;
    int BeginSendSeek = 0;   // send-buffer position of the frame opened by Begin_Write
    VoidCB mOnNetErrorCB;    // one-shot: cleared before it is called
    double KeepAliveTime = 0;  // real time at which the last keep-alive was due

    void SetEndPoint(const std::string& host, int port);
    // Starts a connection attempt: old socket closed, buffers emptied, state connecting.
    void ConnectOne();
    // Shuts down and closes the socket, empties both buffers and abandons a running attempt. The state
    // stays as it was.
    void Close();
    void OnNetError(NetStat err);
    void ForceClose(NetStat reason);
    void ResetStat() { mStat = NetStat::none; }
    // True in the error states (neither none, connecting nor allright).
    bool IfNetError() const;

    // A frame whose body record `msg` writes, under the record's id (or `Id`, which must be one of the
    // record's ids: checked when compiling), flushed at once. Nothing unless allright.
    template <proto::HasId T, uint32_t Id = proto::send_id_of<T>>
    void Send_Msg(const T& msg) {
        static_assert(proto::carries_id<T>(Id), "not an id of this record");
        send_record(static_cast<int>(Id), msg);
    }
    // A header-only frame under record T's id: a request whose record has no body to send.
    template <proto::HasId T, uint32_t Id = proto::send_id_of<T>>
    void Send_Msg() {
        static_assert(proto::carries_id<T>(Id), "not an id of this record");
        Send_Msg(static_cast<int>(Id));
    }
    // A header-only frame, flushed at once. Nothing unless allright.
    void Send_Msg(int msgid);
    // A frame whose body msg.write produces, flushed at once.
    void Send_Msg(Message& msg, int msgid);
    // A frame whose body the caller writes straight into mSendBuff between the two calls. A frame left
    // open (a body write threw) is dropped before anything else is queued or flushed.
    void Begin_Write();
    void End_Write(int msgid);

    // Dispatches every complete frame in the receive buffer while the session is enabled.
    void DispatchMsg();
    // Flushes the send buffer (nothing while disabled, without a socket or with nothing queued).
    void Send();
    // Receives what has arrived, at most the free room of the receive buffer; never waits.
    void Recv();

    // Test seams. Feed appends received bytes (up to the free room; returns how many it took) without a
    // socket; AttachTransport installs a connected transport as a completed connect would.
    size_t Feed(const uint8_t* data, size_t len);
    void AttachTransport(std::unique_ptr<net::Transport> transport);

    // Registers (or, with an empty handler, removes) the handler of a message id.
    static void RegisterMsg(uint32_t msgid, onmsg_t handler) { mMsgL[msgid] = std::move(handler); }

    // ---- typed handlers ----
    // What a handler may take besides the record: the id the frame came under, and the frame's body with
    // its cursor just past the record (for a tail that only the handler knows how to read).
    struct Incoming {
        uint32_t msgid;
        ByteStream& body;
    };

    // Registers the handler of record T under its id (or `Id`, one of the record's ids, checked when
    // compiling), replacing the previous handler of that id. The dispatcher reads the record from the
    // body and calls handler(ns, std::move(msg)) or, if the handler takes it, handler(ns, msg, incoming);
    // the handler may take the record as `const T&`, `T&&` or `T`. `ns` is the session the frame came
    // on, null when a replay plays the frame. A body that cannot be read throws before the handler runs;
    // the dispatcher logs it as for any handler.
    template <proto::HasId T, uint32_t Id = proto::id_of<T>, typename F>
    static void On(F handler) {
        static_assert(proto::carries_id<T>(Id), "not an id of this record");
        mMsgL[Id] = typed<T>(std::move(handler));
    }
    // Removes the handler of record T's id (or `Id`).
    template <proto::HasId T, uint32_t Id = proto::id_of<T>>
    static void Off() {
        static_assert(proto::carries_id<T>(Id), "not an id of this record");
        mMsgL[Id] = nullptr;
    }

    // A registration that ends with its owner: destroying (or resetting) it removes the handler, unless
    // another registration has replaced it since. Keep one where a handler captures what may be gone
    // before the handler is (a routine's locals, an object that can be destroyed).
    class Listener {
    public:
        Listener() = default;
        Listener(Listener&& other) noexcept : msgid_(other.msgid_), serial_(std::exchange(other.serial_, 0)) {}
        Listener& operator=(Listener&& other) noexcept {
            if (this != &other) {
                reset();
                msgid_ = other.msgid_;
                serial_ = std::exchange(other.serial_, 0);
            }
            return *this;
        }
        Listener(const Listener&) = delete;
        Listener& operator=(const Listener&) = delete;
        ~Listener() { reset(); }

        // Removes the handler now if it is still this registration's.
        void reset();
        // True while this registration's handler is the one in the table.
        bool active() const;
        uint32_t msgid() const { return msgid_; }

    private:
        friend class NetSession;
        Listener(uint32_t msgid, uint64_t serial) : msgid_(msgid), serial_(serial) {}

        uint32_t msgid_ = 0;
        uint64_t serial_ = 0;  // the registered handler's (onmsg_t::serial); 0 for none
    };
    // As On, for as long as the returned Listener lives.
    template <proto::HasId T, uint32_t Id = proto::id_of<T>, typename F>
    [[nodiscard]] static Listener Listen(F handler) {
        static_assert(proto::carries_id<T>(Id), "not an id of this record");
        return listen(Id, typed<T>(std::move(handler)));
    }
    // As RegisterMsg, for as long as the returned Listener lives (messages without a record).
    [[nodiscard]] static Listener Listen(uint32_t msgid, onmsg_t handler) { return listen(msgid, std::move(handler)); }

    // Attempts started so far; the current one's tag.
    uint64_t attempt() const { return attempt_; }
    // Real time at which the last whole frame arrived, or the session connected if later.
    double last_heard() const { return last_heard_; }
    // Frames queued to send, and whole frames received, since the session was made.
    uint64_t frames_sent() const { return frames_sent_; }
    uint64_t frames_heard() const { return frames_heard_; }

protected:
    void update() override;
    void on_destroy() override;

private:
    friend class Servers;
    struct Mailbox;

    static Listener listen(uint32_t msgid, onmsg_t handler);

    template <typename T, typename F>
    static onmsg_t typed(F handler) {
        constexpr bool with_incoming = std::is_invocable_v<F&, NetSession*, T&&, const Incoming&>;
        static_assert(with_incoming || std::is_invocable_v<F&, NetSession*, T&&>,
                      "a handler takes (NetSession*, const T&) or (NetSession*, const T&, const NetSession::Incoming&)");
        return [handler = std::move(handler)](NetSession* ns, ByteStream& body, uint32_t msgid) mutable {
            T msg{};
            proto::read(body, msg);
            if (ns && mAnswerGate && !mAnswerGate(ns, msgid)) return;
            if constexpr (with_incoming) handler(ns, std::move(msg), Incoming{msgid, body});
            else handler(ns, std::move(msg));
        };
    }

    // A frame whose body `write(context, stream)` writes; the one path of every body send.
    using WriteBody = void (*)(const void* context, ByteStream& out);
    void send_body(int msgid, WriteBody write, const void* context);
    template <typename T>
    void send_record(int msgid, const T& msg) {
        send_body(msgid, [](const void* m, ByteStream& out) { proto::write(out, *static_cast<const T*>(m)); }, &msg);
    }

    void drain_mailbox();
    // Drops a frame that Begin_Write opened and nobody closed.
    void drop_open_frame();
    // True when a frame may be queued; logs and returns false for a session closed while allright.
    bool can_queue(int msgid);
    static bool valid_id(int msgid) { return msgid >= 0 && msgid < MSG_ID_MAX; }
    void clear_buffers();

    std::shared_ptr<Mailbox> mailbox_;
    uint64_t attempt_ = 0;
    double last_heard_ = 0;
    uint64_t frames_sent_ = 0, frames_heard_ = 0;
    uint64_t buffers_generation_ = 0;  // bumped whenever both buffers are emptied
    bool frame_open_ = false;
    bool dispatching_ = false;
};

std::string_view to_string(NetSession::NetStat stat);

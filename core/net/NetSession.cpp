#include "core/net/NetSession.h"

#include <algorithm>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "engine/log.h"
#include "engine/world.h"

using engine::Log;

NetSession::HandlerTable NetSession::mMsgL;
NetSession::frame_tap_t NetSession::mFrameTap;
NetSession::answer_gate_t NetSession::mAnswerGate;

// Where connect workers leave their outcome for the main thread.
struct NetSession::Mailbox {
    struct Completion {
        uint64_t attempt;
        net::ConnectResult result;
    };

    std::mutex mutex;
    bool closed = false;  // the session is gone: outcomes are discarded
    std::vector<Completion> completions;

    void post(uint64_t attempt, net::ConnectResult result) {
        {
            std::lock_guard lock(mutex);
            if (!closed) {
                completions.push_back({attempt, std::move(result)});
                return;
            }
        }
        net::close_socket(result.fd);
    }

    std::vector<Completion> take() {
        std::lock_guard lock(mutex);
        return std::exchange(completions, {});
    }

    void shut() {
        std::vector<Completion> left;
        {
            std::lock_guard lock(mutex);
            closed = true;
            left.swap(completions);
        }
        for (auto& c : left) net::close_socket(c.result.fd);
    }
};

std::string_view to_string(NetSession::NetStat stat) {
    switch (stat) {
        case NetSession::NetStat::none: return "none";
        case NetSession::NetStat::connecting: return "connecting";
        case NetSession::NetStat::err_connect_failed: return "err_connect_failed";
        case NetSession::NetStat::allright: return "allright";
        case NetSession::NetStat::err_get_host_failed: return "err_get_host_failed";
        case NetSession::NetStat::err_send: return "err_send";
        case NetSession::NetStat::err_recv: return "err_recv";
        case NetSession::NetStat::err_msgid: return "err_msgid";
        case NetSession::NetStat::err_msgsize: return "err_msgsize";
        case NetSession::NetStat::err_break: return "err_break";
    }
    return "unknown";
}

NetSession::NetSession()
    : mSendBuff(MSG_BODY_MAX), mRecvBuff(MSG_BODY_MAX), mailbox_(std::make_shared<Mailbox>()) {}

NetSession::~NetSession() {
    mailbox_->shut();
    mSocket.reset();
}

void NetSession::on_destroy() {
    Close();
    mailbox_->shut();
}

void NetSession::SetEndPoint(const std::string& host, int port) {
    mHost = host;
    mPort = port;
}

void NetSession::clear_buffers() {
    mSendBuff.clearData();
    mRecvBuff.clearData();
    frame_open_ = false;
    ++buffers_generation_;
}

void NetSession::ConnectOne() {
    mSocket.reset();  // closed without a shutdown
    clear_buffers();
    const uint64_t tag = ++attempt_;
    mStat = NetStat::connecting;
    try {
        std::thread([box = mailbox_, tag, host = mHost, port = mPort] {
            box->post(tag, net::resolve_and_connect(host, port));
        }).detach();
    } catch (const std::exception& e) {
        Log::error("connect ", mHost, ":", mPort, " could not start: ", e.what());
        mStat = NetStat::err_connect_failed;
        Close();
    }
}

void NetSession::drain_mailbox() {
    for (auto& c : mailbox_->take()) {
        if (c.attempt != attempt_ || mStat != NetStat::connecting) {
            net::close_socket(c.result.fd);  // an abandoned attempt
            continue;
        }
        switch (c.result.failure) {
            case net::ConnectResult::Failure::none:
                mSocket = std::make_unique<net::SocketTransport>(c.result.fd);
                mStat = NetStat::allright;
                last_heard_ = world().clock().realtime_since_startup();
                break;
            case net::ConnectResult::Failure::no_address:
                Log::error("get host failed");
                mStat = NetStat::err_get_host_failed;
                Close();
                break;
            case net::ConnectResult::Failure::setup:
                mStat = NetStat::err_get_host_failed;
                Close();
                break;
            case net::ConnectResult::Failure::connect:
                Log::error("connect ", mHost, ":", mPort, " error: ", c.result.error);
                mStat = NetStat::err_connect_failed;
                break;
        }
    }
}

void NetSession::Close() {
    if (mSocket) {
        mSocket->shutdown();
        mSocket.reset();
    }
    clear_buffers();
    ++attempt_;  // a running attempt is abandoned
}

void NetSession::OnNetError(NetStat err) {
    mStat = err;
    Close();
}

void NetSession::ForceClose(NetStat reason) {
    mStat = reason;
    Close();
}

bool NetSession::IfNetError() const {
    return mStat != NetStat::none && mStat != NetStat::connecting && mStat != NetStat::allright;
}

void NetSession::update() {
    drain_mailbox();
    if (IfNetError()) {
        if (mOnNetErrorCB) {
            VoidCB cb = std::move(mOnNetErrorCB);
            mOnNetErrorCB = nullptr;
            cb(this);
        }
        return;
    }
    if (mStat == NetStat::allright && mSocket) {
        Send();
        Recv();
    }
    if (mRecvBuff.mSeek > 0) DispatchMsg();
    if (mStat == NetStat::allright && enabled()) {
        const double now = world().clock().realtime_since_startup();
        if (now - KeepAliveTime > kKeepAliveInterval) {
            KeepAliveTime = now;
            if (mSocket) Send_Msg(int(kKeepAliveId));
        }
    }
}

// ---- handler registrations ----

NetSession::Listener NetSession::listen(uint32_t msgid, onmsg_t handler) {
    onmsg_t& slot = mMsgL[msgid];  // checks the id first
    slot = std::move(handler);
    return Listener(msgid, slot.serial());
}

bool NetSession::Listener::active() const { return serial_ != 0 && mMsgL[msgid_].serial() == serial_; }

void NetSession::Listener::reset() {
    if (active()) mMsgL[msgid_] = nullptr;
    serial_ = 0;
}

// ---- sending ----

void NetSession::drop_open_frame() {
    if (!frame_open_) return;
    frame_open_ = false;
    mSendBuff.mSeek = BeginSendSeek;
}

bool NetSession::can_queue(int msgid) {
    if (!valid_id(msgid)) {
        Log::error("Send_Msg: msg id ", msgid, " is out of range; not sent");
        return false;
    }
    if (!mSocket) {
        Log::error("Send_Msg: no connection, msg id=", msgid, " dropped");
        return false;
    }
    if (mSendBuff.remaining() < MSG_HEAD_SIZE) {
        Log::error("Send buff too minute");
        return false;
    }
    return true;
}

void NetSession::Send_Msg(int msgid) {
    if (mStat != NetStat::allright) return;
    drop_open_frame();
    if (!can_queue(msgid)) return;
    mSendBuff.write_up(uint16_t(msgid));
    mSendBuff.write_up(uint16_t(0));
    Log::verbose("frame sent msgid=", msgid, " size=0 (", mHost, ":", mPort, ")");
    ++frames_sent_;
    Send();
}

void NetSession::Send_Msg(Message& msg, int msgid) {
    send_body(msgid, [](const void* m, ByteStream& out) { const_cast<Message*>(static_cast<const Message*>(m))->write(out); },
              &msg);
}

void NetSession::send_body(int msgid, WriteBody write, const void* context) {
    if (mStat != NetStat::allright) {
        Log::error("Net Error,On SendMsg msg id=", msgid);
        return;
    }
    drop_open_frame();
    if (!can_queue(msgid)) return;
    const int start = mSendBuff.mSeek;
    const uint64_t generation = buffers_generation_;
    mSendBuff.mSeek = start + MSG_HEAD_SIZE;
    try {
        write(context, mSendBuff);
    } catch (const std::exception& e) {
        if (generation == buffers_generation_) mSendBuff.mSeek = start;
        Log::error("Send_Msg msg id=", msgid, ": ", e.what());
        Send();
        return;
    }
    if (generation != buffers_generation_) return;  // the writer closed the session
    const int size = mSendBuff.mSeek - start - MSG_HEAD_SIZE;
    const int end = mSendBuff.mSeek;
    mSendBuff.mSeek = start;
    mSendBuff.write_up(uint16_t(msgid));
    mSendBuff.write_up(uint16_t(size));
    mSendBuff.mSeek = end;
    Log::verbose("frame sent msgid=", msgid, " size=", size, " (", mHost, ":", mPort, ")");
    ++frames_sent_;
    Send();
}

void NetSession::Begin_Write() {
    drop_open_frame();
    BeginSendSeek = mSendBuff.mSeek;
    if (mStat != NetStat::allright) return;
    if (!mSocket) {
        Log::error("Begin_Write: no connection; the frame is dropped");
        return;
    }
    if (mSendBuff.remaining() < MSG_HEAD_SIZE) {
        Log::error("Send buff too minute");
        return;
    }
    mSendBuff.mSeek += MSG_HEAD_SIZE;
    frame_open_ = true;
}

void NetSession::End_Write(int msgid) {
    if (!frame_open_) {
        mSendBuff.mSeek = BeginSendSeek;
        return;
    }
    frame_open_ = false;
    if (!valid_id(msgid) || mSendBuff.mSeek < BeginSendSeek + MSG_HEAD_SIZE) {
        Log::error("End_Write: msg id ", msgid, " is out of range; not sent");
        mSendBuff.mSeek = BeginSendSeek;
        return;
    }
    const int end = mSendBuff.mSeek;
    const int size = end - BeginSendSeek - MSG_HEAD_SIZE;
    mSendBuff.mSeek = BeginSendSeek;
    mSendBuff.write_up(uint16_t(msgid));
    mSendBuff.write_up(uint16_t(size));
    mSendBuff.mSeek = end;
    Log::verbose("frame sent msgid=", msgid, " size=", size, " (", mHost, ":", mPort, ")");
    ++frames_sent_;
    Send();
}

void NetSession::Send() {
    drop_open_frame();
    if (mSendBuff.mSeek == 0 || !mSocket || !enabled()) return;
    const net::IoResult r = mSocket->send(mSendBuff.mBuff, size_t(mSendBuff.mSeek));
    switch (r.kind) {
        case net::IoResult::Kind::ok:
            if (r.bytes < 1) {
                Log::error("Send bytes =:", r.bytes);
                mStat = NetStat::err_send;
                Close();
                return;
            }
            mSendBuff.Pop(int(r.bytes));
            return;
        case net::IoResult::Kind::would_block:
            Log::error("Send error =:", r.code);  // the bytes stay queued
            return;
        case net::IoResult::Kind::closed:
        case net::IoResult::Kind::failed:
            Log::error("Send error =:", r.code);
            mStat = NetStat::err_send;
            Close();
            return;
    }
}

// ---- receiving ----

void NetSession::Recv() {
    if (!mSocket) return;
    const int room = mRecvBuff.remaining();
    if (room <= 0) return;  // the bytes wait in the socket
    const net::IoResult r = mSocket->recv(mRecvBuff.mBuff + mRecvBuff.mSeek, size_t(room));
    switch (r.kind) {
        case net::IoResult::Kind::ok:
            if (r.bytes < 1 || r.bytes > size_t(room)) {
                mStat = NetStat::err_recv;
                Close();
                return;
            }
            mRecvBuff.mSeek += int(r.bytes);
            return;
        case net::IoResult::Kind::would_block:
            return;
        case net::IoResult::Kind::closed:
        case net::IoResult::Kind::failed:
            mStat = NetStat::err_recv;
            Close();
            return;
    }
}

size_t NetSession::Feed(const uint8_t* data, size_t len) {
    if (!data) return 0;
    const size_t take = std::min(len, size_t(mRecvBuff.remaining()));
    mRecvBuff.WriteBytes(data, 0, int(take));
    return take;
}

void NetSession::AttachTransport(std::unique_ptr<net::Transport> transport) {
    mSocket.reset();
    clear_buffers();
    ++attempt_;
    mSocket = std::move(transport);
    mStat = mSocket ? NetStat::allright : NetStat::none;
    last_heard_ = world().clock().realtime_since_startup();
}

void NetSession::DispatchMsg() {
    if (dispatching_) return;  // a handler asked again: the running dispatch goes on
    dispatching_ = true;
    // Handlers replaced or removed while this runs are destroyed once it has ended, not while they run.
    const onmsg_t::Deferral deferral;
    // Frames are cut at a read offset; the bytes of the dispatched ones leave the buffer in one Pop on
    // the way out, however the dispatch ends.
    struct Finish {
        NetSession& ns;
        int consumed = 0;
        ~Finish() {
            if (consumed > 0) ns.mRecvBuff.Pop(consumed);
            ns.dispatching_ = false;
        }
    } done{*this};
    // The one stream that the tap and the handlers read, aimed at each frame's body in turn.
    ByteStream body(mRecvBuff.mBuff, 0);
    auto aim = [&body](uint8_t* at, uint32_t size) {
        body.mBuff = at;
        body.mCapacity = int(size);
        body.mSeek = 0;
        body.mIsNetByteOrder = false;
    };

    for (;;) {
        if (!enabled()) return;  // the buffered frames wait
        const int end = std::min(mRecvBuff.mSeek, mRecvBuff.mCapacity);
        const int buffered = end - done.consumed;
        if (buffered <= 0) return;
        uint8_t* const buff = mRecvBuff.mBuff;
        const net::FrameCut cut = net::cut_frame({buff + done.consumed, size_t(buffered)});
        if (cut.state == net::FrameCut::State::short_head) return;
        if (cut.state == net::FrameCut::State::bad_size) {
            Log::error("ufo msg size");
            mStat = NetStat::err_msgsize;
            done.consumed = 0;
            Close();
            return;
        }
        if (cut.state == net::FrameCut::State::short_body) return;  // the rest is on its way
        const uint32_t msgid = cut.head.msgid;
        const uint32_t size = cut.head.size;
        if (cut.bad_id) {
            Log::error("ufo msgid");
            mStat = NetStat::err_msgid;
            done.consumed = 0;
            Close();
            return;
        }

        last_heard_ = world().clock().realtime_since_startup();
        ++frames_heard_;
        const uint64_t generation = buffers_generation_;
        const int seek = mRecvBuff.mSeek;
        uint8_t* const body_bytes = buff + done.consumed + MSG_HEAD_SIZE;
        Log::verbose("frame received msgid=", msgid, " size=", size, " (", mHost, ":", mPort, ")");
        try {
            if (mFrameTap) {
                aim(body_bytes, size);
                mFrameTap(body, msgid, size);
            }
            if (const onmsg_t& handler = mMsgL.slot(msgid)) {
                aim(body_bytes, size);
                handler.call_deferred(this, body, msgid);
            }
        } catch (const std::exception& e) {
            Log::exception("msg id=", msgid, " size=", size, ": ", e.what());
        } catch (...) {
            Log::exception("msg id=", msgid, " size=", size, ": unknown error");
        }
        if (generation != buffers_generation_) {  // a handler closed or reconnected the session
            done.consumed = 0;
            return;
        }
        done.consumed += int(MSG_HEAD_SIZE + size);
        if (mRecvBuff.mSeek != seek || mRecvBuff.mBuff != buff) {
            // A handler changed the buffer: settle what was dispatched now and go on from its front.
            mRecvBuff.Pop(done.consumed);
            done.consumed = 0;
        }
    }
}

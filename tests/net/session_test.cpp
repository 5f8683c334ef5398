// NetSession logic over a scripted transport and the receive seam: frames, limits, dispatch, sending,
// keep-alive, error states and the error callback.
#include <gtest/gtest.h>

#include <cerrno>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/net/NetSession.h"
#include "engine/log.h"
#include "engine/world.h"
#include "tests/net/net_util.h"

namespace {

using net_test::Bytes;
using net_test::concat;
using net_test::frame;
using net_test::hex;
using net_test::to_hex;
using net_test::Wire;
using Stat = NetSession::NetStat;

struct Got {
    uint32_t msgid;
    Bytes body;
    bool operator==(const Got&) const = default;
};

// A request record writing a fixed list of u32 values and one string.
struct TestMsg : NetSession::Message {
    std::vector<uint32_t> values;
    std::string text;
    void write(ByteStream& sw) override {
        for (uint32_t v : values) sw.write(v);
        sw.write(text);
    }
};

class SessionTest : public testing::Test {
protected:
    void SetUp() override {
        NetSession::mMsgL.clear();
        ns = world.create("net")->add_component<NetSession>();
        ns->mOnNetErrorCB = [this](NetSession* s) {
            EXPECT_EQ(s, ns);
            ++callbacks;
        };
    }
    void TearDown() override { NetSession::mMsgL.clear(); }

    void connect() { ns->AttachTransport(std::make_unique<net_test::FakeTransport>(wire)); }
    void frame_step(double dt = 0.016) { world.step(dt); }
    // Records every frame of msgid that reaches its handler, the whole bounded body.
    void record(uint32_t msgid) {
        NetSession::mMsgL[msgid] = [this](NetSession* s, ByteStream& body, uint32_t id) {
            EXPECT_EQ(s, ns);
            EXPECT_EQ(body.mSeek, 0);
            got.push_back({id, Bytes(body.mBuff, body.mBuff + body.mCapacity)});
        };
    }
    void feed(const Bytes& bytes) { ASSERT_EQ(ns->Feed(bytes.data(), bytes.size()), bytes.size()); }
    Bytes queued() const { return Bytes(ns->mSendBuff.mBuff, ns->mSendBuff.mBuff + ns->mSendBuff.mSeek); }

    engine::LogCapture log;
    engine::World world;
    NetSession* ns = nullptr;
    std::shared_ptr<Wire> wire = std::make_shared<Wire>();
    std::vector<Got> got;
    int callbacks = 0;
};

TEST_F(SessionTest, StatesHaveTheirNumbers) {
    const std::pair<Stat, int> values[] = {
        {Stat::none, 0},       {Stat::connecting, 1}, {Stat::err_connect_failed, 2}, {Stat::allright, 3},
        {Stat::err_get_host_failed, 4}, {Stat::err_send, 5}, {Stat::err_recv, 6}, {Stat::err_msgid, 7},
        {Stat::err_msgsize, 8}, {Stat::err_break, 9}};
    for (auto [stat, number] : values) {
        SCOPED_TRACE(number);
        EXPECT_EQ(int(stat), number);
        ns->mStat = stat;
        EXPECT_EQ(ns->IfNetError(), number == 2 || number >= 4);
    }
}

TEST_F(SessionTest, NewSessionDefaults) {
    EXPECT_EQ(ns->mPort, 30003);
    EXPECT_EQ(ns->mStat, Stat::none);
    EXPECT_EQ(ns->mSendBuff.mCapacity, 20480);
    EXPECT_EQ(ns->mRecvBuff.mCapacity, 20480);
    ns->SetEndPoint("10.0.0.1", 30004);
    EXPECT_EQ(ns->mHost, "10.0.0.1");
    EXPECT_EQ(ns->mPort, 30004);
}

// Three frames fed in every chunk size: each is dispatched once its last byte is in, in order.
TEST_F(SessionTest, FramesAreCutFromAnyChunking) {
    record(20);
    record(300);
    const Bytes body300(100, 0x5A);
    const std::vector<Got> frames = {{20, hex("01 02")}, {4999, {}}, {300, body300}};
    const Bytes stream = concat({frame(20, hex("01 02")), frame(4999), frame(300, body300)});
    const size_t ends[] = {6, 10, stream.size()};

    for (size_t chunk = 1; chunk <= stream.size(); ++chunk) {
        SCOPED_TRACE(chunk);
        got.clear();
        ns->Close();
        for (size_t off = 0; off < stream.size(); off += chunk) {
            const size_t n = std::min(chunk, stream.size() - off);
            feed(Bytes(stream.begin() + std::ptrdiff_t(off), stream.begin() + std::ptrdiff_t(off + n)));
            ns->DispatchMsg();
            size_t complete = 0;
            for (size_t e : ends) complete += e <= off + n;
            const size_t handled = complete - (complete >= 2 ? 1 : 0);  // 4999 has no handler
            ASSERT_EQ(got.size(), handled) << "after " << off + n << " bytes";
        }
        EXPECT_EQ(got, (std::vector<Got>{frames[0], frames[2]}));
        EXPECT_EQ(ns->mRecvBuff.mSeek, 0);
    }
    EXPECT_EQ(ns->mStat, Stat::none);
    EXPECT_TRUE(log.lines().empty());
}

// The same through the per-frame receive: one receive per frame, every complete frame dispatched.
TEST_F(SessionTest, ReceivesAndDispatchesOncePerFrame) {
    record(21);
    connect();
    const Bytes stream = concat({frame(21, hex("07")), frame(21, hex("08 09")), frame(21)});
    for (size_t off = 0; off < stream.size(); off += 3)
        wire->incoming.push_back(Bytes(stream.begin() + std::ptrdiff_t(off),
                                       stream.begin() + std::ptrdiff_t(std::min(off + 3, stream.size()))));
    const size_t chunks = wire->incoming.size();
    for (size_t i = 0; i < chunks; ++i) frame_step();
    EXPECT_EQ(wire->recv_calls, int(chunks));
    EXPECT_EQ(got, (std::vector<Got>{{21, hex("07")}, {21, hex("08 09")}, {21, {}}}));
    wire->incoming.push_back(stream);
    frame_step();
    EXPECT_EQ(got.size(), 6u);
}

struct Limit {
    const char* name;
    Bytes bytes;          // fed at once
    Stat stat;            // afterwards
    const char* logged;   // "" for nothing
    size_t dispatched;    // bodies that reached the handler
    int left;             // bytes left in the receive buffer
};

TEST_F(SessionTest, FrameLimits) {
    const Bytes body_max(20476, 0x11);
    const Limit cases[] = {
        {"body of 20476 bytes", frame(1, body_max), Stat::allright, "", 1, 0},
        {"header announcing 20477", hex("01 00 FD 4F"), Stat::err_msgsize, "ufo msg size", 0, 0},
        {"header announcing 65535", hex("01 00 FF FF"), Stat::err_msgsize, "ufo msg size", 0, 0},
        {"id 4999 without handler", frame(4999, hex("01")), Stat::allright, "", 0, 0},
        {"id 5000", frame(5000, hex("01")), Stat::err_msgid, "ufo msgid", 0, 0},
        {"id 65535", frame(65535), Stat::err_msgid, "ufo msgid", 0, 0},
        {"id 5000 still incomplete", hex("88 13 02 00 01"), Stat::allright, "", 0, 5},
        {"frame after a bad one is not dispatched", concat({frame(5000), frame(1)}), Stat::err_msgid, "ufo msgid", 0,
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        got.clear();
        log.clear();
        record(1);
        wire = std::make_shared<Wire>();
        connect();
        feed(c.bytes);
        ns->DispatchMsg();
        EXPECT_EQ(ns->mStat, c.stat);
        EXPECT_EQ(got.size(), c.dispatched);
        if (c.dispatched) {
            EXPECT_EQ(got[0].body.size(), body_max.size());
        }
        EXPECT_EQ(ns->mRecvBuff.mSeek, c.left);
        if (*c.logged) {
            EXPECT_TRUE(log.contains(engine::LogLevel::Error, c.logged));
            EXPECT_TRUE(wire->destroyed);  // closed
        } else {
            EXPECT_TRUE(log.lines().empty());
        }
    }
}

TEST_F(SessionTest, ErrorCallbackRunsOnceInTheNextFrame) {
    connect();
    wire->incoming.push_back(frame(5000));
    frame_step();
    EXPECT_EQ(ns->mStat, Stat::err_msgid);
    EXPECT_EQ(callbacks, 0);
    frame_step();
    EXPECT_EQ(callbacks, 1);
    EXPECT_FALSE(ns->mOnNetErrorCB);
    for (int i = 0; i < 5; ++i) frame_step();
    EXPECT_EQ(callbacks, 1);
}

TEST_F(SessionTest, ErrorsSetFromOutsideCallBackToo) {
    for (auto set : {+[](NetSession* s) { s->OnNetError(Stat::err_break); },
                     +[](NetSession* s) { s->ForceClose(Stat::err_send); }}) {
        callbacks = 0;
        ns->mOnNetErrorCB = [this](NetSession*) { ++callbacks; };
        connect();
        set(ns);
        EXPECT_TRUE(wire->destroyed);
        EXPECT_EQ(callbacks, 0);
        frame_step();
        frame_step();
        EXPECT_EQ(callbacks, 1);
        wire = std::make_shared<Wire>();
    }
    // A state that is not an error calls nothing.
    callbacks = 0;
    ns->mOnNetErrorCB = [this](NetSession*) { ++callbacks; };
    ns->ForceClose(Stat::none);
    frame_step();
    EXPECT_EQ(callbacks, 0);
}

// A handler reads only its own body: reading past it fails, is logged, and the frame is removed.
TEST_F(SessionTest, HandlersAreBoundedToTheirBody) {
    struct Case {
        const char* name;
        Bytes body;
        std::function<void(ByteStream&)> read;
    };
    const Case cases[] = {
        {"two varints from one", hex("01"),
         [](ByteStream& b) {
             b.unpack();
             b.unpack();
         }},
        {"string longer than the body", hex("03 61"),
         [](ByteStream& b) {
             std::string s;
             b.read(s);
         }},
        {"raw bytes past the body", hex("01 02"),
         [](ByteStream& b) {
             uint8_t raw[3];
             b.read(std::span<uint8_t>(raw));
         }},
        {"count larger than the body", hex("05 01"), [](ByteStream& b) { b.read_a(); }},
        {"empty body", {}, [](ByteStream& b) { b.readbyte(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        got.clear();
        NetSession::mMsgL[40] = [&](NetSession*, ByteStream& body, uint32_t) { c.read(body); };
        record(41);
        // The next frame's bytes are what a hostile body would reach for.
        feed(concat({frame(40, c.body), frame(41, hex("62 63 64 65"))}));
        ns->DispatchMsg();
        EXPECT_EQ(log.count("msg id=40"), 1u);
        EXPECT_TRUE(log.contains(engine::LogLevel::Exception, "msg id=40"));
        EXPECT_EQ(got, (std::vector<Got>{{41, hex("62 63 64 65")}}));
        EXPECT_EQ(ns->mRecvBuff.mSeek, 0);
    }
}

TEST_F(SessionTest, HandlerThatDisablesItsSessionStopsDispatch) {
    record(2);
    NetSession::mMsgL[1] = [this](NetSession* s, ByteStream&, uint32_t id) {
        got.push_back({id, {}});
        s->set_enabled(false);
    };
    connect();
    wire->incoming.push_back(concat({frame(1), frame(2, hex("AA")), frame(2, hex("BB"))}));
    frame_step();
    EXPECT_EQ(got, (std::vector<Got>{{1, {}}}));
    EXPECT_EQ(ns->mRecvBuff.mSeek, 10);  // the rest waits

    // Disabled: nothing sent, received, dispatched or kept alive, even past the keep-alive time.
    wire->incoming.push_back(frame(2, hex("CC")));
    ns->Send_Msg(32);
    ns->DispatchMsg();
    for (int i = 0; i < 3; ++i) frame_step(5.0);
    EXPECT_EQ(got.size(), 1u);
    EXPECT_EQ(wire->recv_calls, 1);
    EXPECT_TRUE(wire->sent.empty());
    EXPECT_EQ(to_hex(queued()), "20 00 00 00");

    ns->set_enabled(true);
    frame_step();
    EXPECT_EQ(got, (std::vector<Got>{{1, {}}, {2, hex("AA")}, {2, hex("BB")}, {2, hex("CC")}}));
    EXPECT_EQ(to_hex(wire->sent), "20 00 00 00 0A 00 00 00");
}

TEST_F(SessionTest, KeepAliveStrictlyAfterThirteenSeconds) {
    connect();
    frame_step(13.0);
    EXPECT_TRUE(wire->sent.empty());
    frame_step(0.01);
    EXPECT_EQ(to_hex(wire->sent), "0A 00 00 00");
    frame_step(12.99);
    EXPECT_EQ(wire->sent.size(), 4u);
    frame_step(0.02);
    EXPECT_EQ(to_hex(wire->sent), "0A 00 00 00 0A 00 00 00");
}

TEST_F(SessionTest, NoKeepAliveWithoutAConnection) {
    for (Stat stat : {Stat::none, Stat::connecting}) {
        ns->mStat = stat;
        frame_step(14.0);
        EXPECT_EQ(ns->mSendBuff.mSeek, 0);
    }
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(SessionTest, CloseWhileAllrightStaysAllrightAndGoesQuiet) {
    connect();
    feed(hex("01 00"));
    ns->Close();
    EXPECT_TRUE(wire->shut_down);
    EXPECT_TRUE(wire->destroyed);
    EXPECT_EQ(ns->mStat, Stat::allright);
    EXPECT_EQ(ns->mRecvBuff.mSeek, 0);
    for (int i = 0; i < 3; ++i) frame_step(7.0);
    EXPECT_EQ(callbacks, 0);
    EXPECT_EQ(ns->mSendBuff.mSeek, 0);  // no keep-alive queued

    // Requests are dropped and logged, never queued.
    TestMsg msg;
    msg.values = {1};
    ns->Send_Msg(32);
    ns->Send_Msg(msg, 20);
    ns->Begin_Write();
    ns->mSendBuff.write(5u);
    ns->End_Write(236);
    EXPECT_EQ(ns->mSendBuff.mSeek, 0);
    EXPECT_EQ(log.count("no connection"), 3u);
    EXPECT_TRUE(wire->sent.empty());
}

struct SendCase {
    const char* name;
    Stat stat;
    bool transport;
    std::function<void(NetSession&)> send;
    const char* sent;
    const char* logged;  // "" for nothing
};

TEST_F(SessionTest, SendMsgByState) {
    auto header_only = [](int id) { return [id](NetSession& s) { s.Send_Msg(id); }; };
    auto record_msg = [](int id) {
        return [id](NetSession& s) {
            TestMsg m;
            m.values = {300};
            m.text = "ab";
            s.Send_Msg(m, id);
        };
    };
    const SendCase cases[] = {
        {"header only", Stat::allright, true, header_only(32), "20 00 00 00", ""},
        {"record", Stat::allright, true, record_msg(20), "14 00 05 00 AC 02 02 61 62", ""},
        {"header only while connecting", Stat::connecting, false, header_only(10), "", ""},
        {"record while connecting", Stat::connecting, false, record_msg(20), "", "Net Error,On SendMsg msg id=20"},
        {"record while idle", Stat::none, false, record_msg(236), "", "Net Error,On SendMsg msg id=236"},
        {"header only in an error state", Stat::err_recv, false, header_only(10), "", ""},
        {"id 5000", Stat::allright, true, header_only(5000), "", "out of range"},
        {"negative id", Stat::allright, true, record_msg(-1), "", "out of range"},
        {"largest id", Stat::allright, true, header_only(4999), "87 13 00 00", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        wire = std::make_shared<Wire>();
        if (c.transport) connect();
        ns->mStat = c.stat;
        c.send(*ns);
        EXPECT_EQ(to_hex(wire->sent), c.sent);  // sent at once, not in a later frame
        EXPECT_EQ(ns->mSendBuff.mSeek, 0);
        if (*c.logged) {
            EXPECT_EQ(log.lines().size(), 1u);
            EXPECT_TRUE(log.contains(engine::LogLevel::Error, c.logged));
        } else {
            EXPECT_TRUE(log.lines().empty());
        }
        ns->Close();
    }
}

TEST_F(SessionTest, BodyThatDoesNotFitKeepsTheEarlierFrames) {
    connect();
    wire->send_script = {net::IoResult::blocked(EAGAIN), net::IoResult::blocked(EAGAIN)};
    ns->Send_Msg(32);
    EXPECT_EQ(to_hex(queued()), "20 00 00 00");
    EXPECT_TRUE(log.contains("Send error =:" + std::to_string(EAGAIN)));

    TestMsg big;
    big.text.assign(20470, 'x');  // 3 count bytes + 20470: more than the 20472 left
    ns->Send_Msg(big, 21);
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, ByteStream::kRawOutOfMemory));
    EXPECT_EQ(to_hex(queued()), "20 00 00 00");
    EXPECT_EQ(ns->mStat, Stat::allright);

    frame_step();
    EXPECT_EQ(to_hex(wire->sent), "20 00 00 00");
    EXPECT_EQ(ns->mSendBuff.mSeek, 0);

    // The largest body that fits an empty buffer goes out whole.
    big.text.assign(20473, 'y');
    ns->Send_Msg(big, 21);
    ASSERT_EQ(wire->sent.size(), 4u + 20480u);
    EXPECT_EQ(to_hex(Bytes(wire->sent.begin() + 4, wire->sent.begin() + 11)), "15 00 FC 4F F9 9F 01");
}

TEST_F(SessionTest, SendBuffTooMinute) {
    connect();
    ns->mSendBuff.mSeek = 20477;  // 3 bytes free
    ns->Send_Msg(32);
    TestMsg m;
    ns->Send_Msg(m, 20);
    ns->Begin_Write();
    EXPECT_EQ(log.count("Send buff too minute"), 3u);
    EXPECT_EQ(ns->mSendBuff.mSeek, 20477);
}

struct FlushCase {
    const char* name;
    std::vector<net::IoResult> script;
    const char* sent;    // after one Send_Msg(32)
    int queued;          // bytes still queued
    Stat stat;
    const char* logged;  // "" for nothing
};

TEST_F(SessionTest, FlushResults) {
    const FlushCase cases[] = {
        {"whole", {}, "20 00 00 00", 0, Stat::allright, ""},
        {"partial", {net::IoResult::moved(3)}, "20 00 00", 1, Stat::allright, ""},
        {"would block", {net::IoResult::blocked(EAGAIN)}, "", 4, Stat::allright, "Send error =:"},
        {"nothing taken", {net::IoResult::moved(0)}, "", 0, Stat::err_send, "Send bytes =:0"},
        {"broken pipe", {net::IoResult::failure(EPIPE)}, "", 0, Stat::err_send, "Send error =:32"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        wire = std::make_shared<Wire>();
        connect();
        wire->send_script.assign(c.script.begin(), c.script.end());
        ns->Send_Msg(32);
        EXPECT_EQ(to_hex(wire->sent), c.sent);
        EXPECT_EQ(ns->mSendBuff.mSeek, c.queued);
        EXPECT_EQ(ns->mStat, c.stat);
        if (*c.logged) {
            EXPECT_TRUE(log.contains(engine::LogLevel::Error, c.logged));
        } else {
            EXPECT_TRUE(log.lines().empty());
        }
        if (c.stat == Stat::allright) {
            frame_step(0);  // the rest goes in the next frame
            EXPECT_EQ(to_hex(wire->sent), "20 00 00 00");
        } else {
            EXPECT_TRUE(wire->destroyed);
        }
    }
}

struct RecvCase {
    const char* name;
    bool peer_closed;
    int error;
    Stat stat;
};

TEST_F(SessionTest, ReceiveResults) {
    const RecvCase cases[] = {
        {"nothing there", false, 0, Stat::allright},
        {"peer closed", true, 0, Stat::err_recv},
        {"connection reset", false, ECONNRESET, Stat::err_recv},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        wire = std::make_shared<Wire>();
        wire->peer_closed = c.peer_closed;
        wire->recv_error = c.error;
        connect();
        frame_step();
        EXPECT_EQ(ns->mStat, c.stat);
        EXPECT_EQ(wire->destroyed, c.stat != Stat::allright);
    }
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(SessionTest, FullReceiveBufferLeavesBytesInTheSocket) {
    connect();
    ns->set_enabled(false);
    for (int i = 0; i < 20480 / 4; ++i) feed(frame(0));
    ns->set_enabled(true);
    wire->incoming.push_back(hex("01"));
    ns->Recv();
    EXPECT_EQ(wire->recv_calls, 0);  // the byte waits
    ns->DispatchMsg();
    ns->Recv();
    EXPECT_EQ(ns->mRecvBuff.mSeek, 1);
    EXPECT_EQ(ns->mStat, Stat::allright);
}

TEST_F(SessionTest, FeedTakesOnlyTheFreeRoom) {
    const Bytes lots(30000, 0x01);
    EXPECT_EQ(ns->Feed(lots.data(), lots.size()), 20480u);
    EXPECT_EQ(ns->Feed(lots.data(), 1), 0u);
    EXPECT_EQ(ns->Feed(nullptr, 5), 0u);
}

TEST_F(SessionTest, CallerWrittenFrames) {
    connect();
    ns->Begin_Write();
    ns->mSendBuff.write(300u);
    ns->mSendBuff.write("v1");
    ns->End_Write(236);
    EXPECT_EQ(to_hex(wire->sent), "EC 00 05 00 AC 02 02 76 31");

    // Without an open frame End_Write leaves the queue exactly as before Begin_Write.
    wire->send_script = {net::IoResult::blocked(EAGAIN)};
    ns->Send_Msg(32);
    const Bytes before = queued();
    ns->mStat = Stat::connecting;
    ns->Begin_Write();
    ns->mSendBuff.write(7u);
    ns->End_Write(236);
    EXPECT_EQ(queued(), before);
    ns->End_Write(236);  // no Begin_Write at all
    EXPECT_EQ(queued(), before);
}

TEST_F(SessionTest, BodyWriteThatThrowsDropsTheOpenFrame) {
    connect();
    ns->Begin_Write();
    ns->mSendBuff.write(1u);
    EXPECT_THROW(ns->mSendBuff.write(std::string(30000, 'x')), ByteStreamError);
    ns->Send_Msg(32);  // the open frame goes first
    EXPECT_EQ(to_hex(wire->sent), "20 00 00 00");

    ns->Begin_Write();
    ns->mSendBuff.write(9u);
    frame_step();  // the flush drops it too
    ns->End_Write(50);
    EXPECT_EQ(to_hex(wire->sent), "20 00 00 00");
    EXPECT_EQ(ns->mSendBuff.mSeek, 0);
}

TEST_F(SessionTest, HandlerMayReplaceItselfOrCloseTheSession) {
    int first = 0, second = 0;
    NetSession::mMsgL[5] = [&](NetSession*, ByteStream& body, uint32_t) {
        ++first;
        NetSession::mMsgL[5] = [&](NetSession*, ByteStream&, uint32_t) { ++second; };
        body.unpack();  // the body outlives the replaced handler
    };
    feed(concat({frame(5, hex("01")), frame(5)}));
    ns->DispatchMsg();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);

    NetSession::mMsgL[6] = [&](NetSession* s, ByteStream&, uint32_t) { s->ForceClose(Stat::err_break); };
    record(7);
    connect();
    feed(concat({frame(6), frame(7)}));
    ns->DispatchMsg();
    EXPECT_TRUE(got.empty());
    EXPECT_EQ(ns->mStat, Stat::err_break);
    EXPECT_EQ(ns->mRecvBuff.mSeek, 0);
}

TEST_F(SessionTest, HandlerTableChecksIds) {
    EXPECT_THROW(NetSession::mMsgL[5000], std::out_of_range);
    EXPECT_THROW(NetSession::RegisterMsg(70000, nullptr), std::out_of_range);
    NetSession::RegisterMsg(4999, [](NetSession*, ByteStream&, uint32_t) {});
    EXPECT_TRUE(NetSession::mMsgL[4999]);
    NetSession::RegisterMsg(4999, nullptr);
    EXPECT_FALSE(NetSession::mMsgL[4999]);
}


// Frame lines are verbose lines: none by default, one per frame received and sent with verbose on.
TEST(SessionFrameLines, OnlyWithVerbose) {
    for (const bool verbose : {false, true}) {
        SCOPED_TRACE(verbose ? "verbose" : "default");
        NetSession::mMsgL.clear();
        engine::World world;
        NetSession* ns = world.create("net")->add_component<NetSession>();
        auto wire = std::make_shared<Wire>();
        ns->AttachTransport(std::make_unique<net_test::FakeTransport>(wire));
        std::optional<engine::VerboseScope> on;
        if (verbose) on.emplace();
        engine::LogCapture log;
        wire->incoming.push_back(frame(21, hex("01 02")));
        world.step(0.016);
        TestMsg msg;
        msg.values = {7};
        ns->Send_Msg(msg, 20);
        ns->Send_Msg(32);
        EXPECT_EQ(log.count("frame received msgid=21 size=2"), verbose ? 1u : 0u);
        EXPECT_EQ(log.count("frame sent msgid=20 size=2"), verbose ? 1u : 0u);
        EXPECT_EQ(log.count("frame sent msgid=32 size=0"), verbose ? 1u : 0u);
        NetSession::mMsgL.clear();
    }
}

}  // namespace

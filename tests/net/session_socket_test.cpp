// NetSession over real loopback sockets: connecting, refusals, frames both ways, a closing peer and
// completions of abandoned attempts.
#include <gtest/gtest.h>

#include <memory>
#include <string>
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
using net_test::Listener;
using net_test::pump_until;
using net_test::to_hex;
using Stat = NetSession::NetStat;

class SocketSessionTest : public testing::Test {
protected:
    void SetUp() override {
        NetSession::mMsgL.clear();
        object = world.create("net");
        ns = object->add_component<NetSession>();
        ns->mOnNetErrorCB = [this](NetSession*) { ++callbacks; };
    }
    void TearDown() override { NetSession::mMsgL.clear(); }

    // Connects to the listener and returns the accepted peer.
    int connect_peer() {
        ns->SetEndPoint("127.0.0.1", listener.port());
        ns->ConnectOne();
        EXPECT_EQ(ns->mStat, Stat::connecting);
        EXPECT_TRUE(pump_until(world, [&] { return ns->mStat != Stat::connecting; }));
        EXPECT_EQ(ns->mStat, Stat::allright);
        const int peer = listener.accept(5000);
        EXPECT_GE(peer, 0);
        return peer;
    }

    // Bytes the peer receives until it has `n` of them.
    Bytes peer_reads(int peer, size_t n) {
        Bytes got;
        pump_until(world, [&] {
            const Bytes more = listener.read_some(peer);
            got.insert(got.end(), more.begin(), more.end());
            return got.size() >= n;
        });
        return got;
    }

    engine::LogCapture log;
    engine::World world;
    engine::GameObject* object = nullptr;
    NetSession* ns = nullptr;
    Listener listener;
    int callbacks = 0;
};

TEST_F(SocketSessionTest, FramesFlowBothWays) {
    std::vector<std::pair<uint32_t, uint32_t>> got;
    NetSession::mMsgL[33] = [&](NetSession* s, ByteStream& body, uint32_t id) {
        got.push_back({id, body.unpack()});
        s->Send_Msg(34);  // answered from the handler
    };
    const int peer = connect_peer();

    ns->Send_Msg(32);
    EXPECT_EQ(to_hex(peer_reads(peer, 4)), "20 00 00 00");

    listener.write_all(peer, concat({frame(33, hex("AC 02")), frame(33, hex("05"))}));
    ASSERT_TRUE(pump_until(world, [&] { return got.size() == 2; }));
    EXPECT_EQ(got, (std::vector<std::pair<uint32_t, uint32_t>>{{33, 300}, {33, 5}}));
    EXPECT_EQ(to_hex(peer_reads(peer, 8)), "22 00 00 00 22 00 00 00");

    // A frame written one byte at a time.
    const Bytes one = frame(33, hex("07"));
    for (uint8_t b : one) {
        listener.write_all(peer, {b});
        world.step(0);
    }
    ASSERT_TRUE(pump_until(world, [&] { return got.size() == 3; }));
    EXPECT_EQ(got.back().second, 7u);
    EXPECT_EQ(ns->mStat, Stat::allright);
    EXPECT_EQ(callbacks, 0);
}

TEST_F(SocketSessionTest, PeerClosingBreaksTheSession) {
    const int peer = connect_peer();
    ::shutdown(peer, SHUT_RDWR);
    ASSERT_TRUE(pump_until(world, [&] { return ns->mStat != Stat::allright; }));
    EXPECT_EQ(ns->mStat, Stat::err_recv);
    EXPECT_EQ(ns->mSocket, nullptr);
    world.step(0);
    world.step(0);
    EXPECT_EQ(callbacks, 1);
}

TEST_F(SocketSessionTest, RefusedConnect) {
    const int port = listener.port();
    listener.close();
    ns->SetEndPoint("127.0.0.1", port);
    ns->ConnectOne();
    ASSERT_TRUE(pump_until(world, [&] { return ns->mStat != Stat::connecting; }));
    EXPECT_EQ(ns->mStat, Stat::err_connect_failed);
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "connect 127.0.0.1:" + std::to_string(port)));
    ns->Send_Msg(10);
    EXPECT_EQ(ns->mSendBuff.mSeek, 0);
    ASSERT_TRUE(pump_until(world, [&] { return callbacks > 0; }));
    world.step(0);
    EXPECT_EQ(callbacks, 1);
}

TEST_F(SocketSessionTest, HostWithoutAddress) {
    for (auto [host, port] : {std::pair<const char*, int>{"127.0.0.1", 70000}, {"no such host.invalid", 1}}) {
        SCOPED_TRACE(host);
        log.clear();
        ns->SetEndPoint(host, port);
        ns->ConnectOne();
        ASSERT_TRUE(pump_until(world, [&] { return ns->mStat != Stat::connecting; }, 30));
        EXPECT_EQ(ns->mStat, Stat::err_get_host_failed);
        EXPECT_TRUE(log.contains(engine::LogLevel::Error, "get host failed"));
    }
}

// An attempt abandoned by Close() completes later: its socket is closed and the state stays.
TEST_F(SocketSessionTest, CompletionOfAnAbandonedAttemptIsIgnored) {
    ns->SetEndPoint("127.0.0.1", listener.port());
    ns->ConnectOne();
    ns->Close();
    const int peer = listener.accept(5000);
    ASSERT_GE(peer, 0);
    bool eof = false;
    ASSERT_TRUE(pump_until(world, [&] {
        listener.read_some(peer, &eof);
        return eof;
    }));
    EXPECT_EQ(ns->mStat, Stat::connecting);
    EXPECT_EQ(ns->mSocket, nullptr);
}

// Two attempts in a row: only the second one's connection is kept, whichever completes first.
TEST_F(SocketSessionTest, OnlyTheCurrentAttemptConnects) {
    ns->SetEndPoint("127.0.0.1", listener.port());
    ns->ConnectOne();
    const uint64_t first = ns->attempt();
    ns->ConnectOne();
    EXPECT_GT(ns->attempt(), first);
    ASSERT_TRUE(pump_until(world, [&] { return ns->mStat == Stat::allright; }));
    int peers[2] = {listener.accept(5000), listener.accept(5000)};
    ASSERT_GE(peers[0], 0);
    ASSERT_GE(peers[1], 0);

    bool eof[2] = {false, false};
    ASSERT_TRUE(pump_until(world, [&] {
        for (int i = 0; i < 2; ++i) listener.read_some(peers[i], &eof[i]);
        return eof[0] || eof[1];
    }));
    ns->Send_Msg(32);
    const int live = eof[0] ? peers[1] : peers[0];
    EXPECT_EQ(to_hex(peer_reads(live, 4)), "20 00 00 00");
    EXPECT_NE(eof[0], eof[1]);
}

// Destroying the session while its attempt runs: the worker finds no session and closes its socket.
TEST_F(SocketSessionTest, DestroyedWhileConnecting) {
    ns->SetEndPoint("127.0.0.1", listener.port());
    ns->ConnectOne();
    world.destroy(object);
    world.step(0);
    const int peer = listener.accept(5000);
    ASSERT_GE(peer, 0);
    bool eof = false;
    ASSERT_TRUE(pump_until(world, [&] {
        listener.read_some(peer, &eof);
        return eof;
    }));
}

TEST_F(SocketSessionTest, ReconnectEmptiesTheBuffers) {
    const int peer = connect_peer();
    ns->Send_Msg(32);
    peer_reads(peer, 4);
    listener.write_all(peer, hex("21 00 05"));  // part of a header
    ASSERT_TRUE(pump_until(world, [&] { return ns->mRecvBuff.mSeek == 3; }));
    ns->ConnectOne();
    EXPECT_EQ(ns->mRecvBuff.mSeek, 0);
    EXPECT_EQ(ns->mSocket, nullptr);
    ASSERT_TRUE(pump_until(world, [&] { return ns->mStat == Stat::allright; }));
    bool eof = false;
    ASSERT_TRUE(pump_until(world, [&] {
        listener.read_some(peer, &eof);
        return eof;
    }));
}

}  // namespace

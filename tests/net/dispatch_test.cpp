// Dispatch over a receive buffer holding many frames: order, bodies, the bytes left behind, and handlers
// that change the session or its buffer halfway through.
#include <gtest/gtest.h>

#include <functional>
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
using net_test::to_hex;

struct Got {
    uint32_t msgid;
    Bytes body;
    bool operator==(const Got&) const = default;
};

class DispatchTest : public testing::Test {
protected:
    void SetUp() override {
        NetSession::mMsgL.clear();
        ns = world.create("net")->add_component<NetSession>();
    }
    void TearDown() override { NetSession::mMsgL.clear(); }

    // Records every frame of msgid, then runs `then` (if any) with the session.
    void record(uint32_t msgid, std::function<void(NetSession&)> then = nullptr) {
        NetSession::mMsgL[msgid] = [this, then](NetSession* s, ByteStream& body, uint32_t id) {
            EXPECT_EQ(body.mSeek, 0);
            got.push_back({id, Bytes(body.mBuff, body.mBuff + body.mCapacity)});
            if (then) then(*s);
        };
    }
    Bytes left() const { return Bytes(ns->mRecvBuff.mBuff, ns->mRecvBuff.mBuff + ns->mRecvBuff.mSeek); }

    engine::LogCapture log;
    engine::World world;
    NetSession* ns = nullptr;
    std::vector<Got> got;
};

// A buffer filled to the last byte with frames of every small size, the last one cut short: every
// complete frame in order with its own body, the cut one kept whole at the front until its rest comes.
TEST_F(DispatchTest, FullBufferInOrderAndTheCutFrameKept) {
    for (uint32_t id = 100; id < 108; ++id) record(id);
    std::vector<Got> frames;
    Bytes stream;
    for (uint32_t i = 0;; ++i) {
        Bytes body(i % 41);
        for (size_t k = 0; k < body.size(); ++k) body[k] = uint8_t(i * 7 + k);
        const Bytes f = frame(100 + i % 8, body);
        if (stream.size() + f.size() > size_t(NetSession::MSG_BODY_MAX)) break;
        stream.insert(stream.end(), f.begin(), f.end());
        frames.push_back({100 + i % 8, body});
    }
    const Bytes last = frame(107, Bytes(60, 0x5A));
    const size_t room = size_t(NetSession::MSG_BODY_MAX) - stream.size();
    ASSERT_LT(room, last.size());
    const Bytes head(last.begin(), last.begin() + std::ptrdiff_t(room));
    const Bytes rest(last.begin() + std::ptrdiff_t(room), last.end());
    stream.insert(stream.end(), head.begin(), head.end());

    ASSERT_EQ(ns->Feed(stream.data(), stream.size()), stream.size());
    ns->DispatchMsg();
    EXPECT_EQ(got.size(), frames.size());
    EXPECT_TRUE(got == frames);
    EXPECT_EQ(to_hex(left()), to_hex(head));

    ASSERT_EQ(ns->Feed(rest.data(), rest.size()), rest.size());
    ns->DispatchMsg();
    ASSERT_EQ(got.size(), frames.size() + 1);
    EXPECT_EQ(got.back(), (Got{107, Bytes(60, 0x5A)}));
    EXPECT_EQ(ns->mRecvBuff.mSeek, 0);
    EXPECT_TRUE(log.lines().empty());
}

// What frame 2's handler does, out of frames 1 to 4.
struct Action {
    const char* name;
    std::function<void(NetSession&)> act;
    std::vector<uint32_t> dispatched;
    Bytes left;
    const char* logged;  // "" for nothing
};

TEST_F(DispatchTest, HandlersThatChangeTheSessionOrItsBuffer) {
    const Bytes f3 = frame(3, {0x33}), f4 = frame(4, {0x44, 0x45});
    const Action cases[] = {
        {"feeds another frame",
         [](NetSession& s) {
             const Bytes f9 = frame(9, {0x99});
             EXPECT_EQ(s.Feed(f9.data(), f9.size()), f9.size());
         },
         {1, 2, 3, 4, 9}, {}, ""},
        {"empties the receive buffer", [](NetSession& s) { s.mRecvBuff.clearData(); }, {1, 2}, {}, ""},
        {"asks for a dispatch again", [](NetSession& s) { s.DispatchMsg(); }, {1, 2, 3, 4}, {}, ""},
        {"disables the session", [](NetSession& s) { s.set_enabled(false); }, {1, 2}, concat({f3, f4}), ""},
        {"closes the session", [](NetSession& s) { s.Close(); }, {1, 2}, {}, ""},
        {"reconnects through a new transport",
         [](NetSession& s) {
             s.AttachTransport(std::make_unique<net_test::FakeTransport>(std::make_shared<net_test::Wire>()));
         },
         {1, 2}, {}, ""},
        {"throws something that is no exception", [](NetSession&) { throw 7; }, {1, 2, 3, 4}, {}, "unknown error"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        got.clear();
        log.clear();
        ns->Close();
        ns->set_enabled(true);
        for (uint32_t id : {1u, 3u, 4u, 9u}) record(id);
        record(2, c.act);
        const Bytes stream = concat({frame(1, {0x11}), frame(2), f3, f4});
        ASSERT_EQ(ns->Feed(stream.data(), stream.size()), stream.size());
        ns->DispatchMsg();
        std::vector<uint32_t> ids;
        for (const Got& g : got) ids.push_back(g.msgid);
        EXPECT_EQ(ids, c.dispatched);
        EXPECT_EQ(to_hex(left()), to_hex(c.left));
        if (*c.logged) {
            EXPECT_TRUE(log.contains(engine::LogLevel::Exception, c.logged));
        } else {
            EXPECT_TRUE(log.lines().empty());
        }
        if (!ns->enabled()) {
            ns->set_enabled(true);
            ns->DispatchMsg();  // the waiting frames follow, in order
            ids.clear();
            for (const Got& g : got) ids.push_back(g.msgid);
            EXPECT_EQ(ids, (std::vector<uint32_t>{1, 2, 3, 4}));
            EXPECT_EQ(ns->mRecvBuff.mSeek, 0);
        }
    }
}

// A handler that removes itself and the handler of a later frame: neither runs again in this dispatch,
// and each callable stays alive until the dispatch is over (its captures are still there while it runs).
TEST_F(DispatchTest, RemovedHandlersNeitherRunAgainNorDieWhileRunning) {
    auto first_state = std::make_shared<int>(1);
    auto third_state = std::make_shared<int>(3);
    std::weak_ptr<int> first_watch = first_state, third_watch = third_state;
    NetSession::mMsgL[1] = [this, state = std::move(first_state)](NetSession*, ByteStream&, uint32_t id) {
        NetSession::mMsgL[1] = nullptr;
        NetSession::mMsgL[3] = nullptr;
        got.push_back({id + uint32_t(*state) - 1, {}});  // reads its capture after letting go of itself
    };
    NetSession::mMsgL[3] = [this, state = std::move(third_state)](NetSession*, ByteStream&, uint32_t) {
        got.push_back({uint32_t(*state), {}});
    };
    record(2);
    const Bytes stream = concat({frame(1), frame(3), frame(2), frame(1), frame(3)});
    ASSERT_EQ(ns->Feed(stream.data(), stream.size()), stream.size());
    ns->DispatchMsg();
    std::vector<uint32_t> ids;
    for (const Got& g : got) ids.push_back(g.msgid);
    EXPECT_EQ(ids, (std::vector<uint32_t>{1, 2}));
    EXPECT_EQ(ns->mRecvBuff.mSeek, 0);
    EXPECT_TRUE(first_watch.expired());
    EXPECT_TRUE(third_watch.expired());
    EXPECT_TRUE(log.lines().empty());
}

}  // namespace

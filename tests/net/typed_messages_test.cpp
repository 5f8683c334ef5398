// Messages sent and handled by their record type: ids from the records, the economy's alternate ids,
// handlers that get the record already read, and registrations that end with their owner.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/app/Servers.h"
#include "core/data/Ctt.h"
#include "core/net/NetSession.h"
#include "core/protocol/AllMessages.h"
#include "engine/log.h"
#include "engine/world.h"
#include "tests/net/net_util.h"

namespace {

using net_test::Bytes;
using net_test::frame;
using net_test::split_frames;
using net_test::Wire;

// The ids are the records' own; checked when compiling.
static_assert(proto::id_of<Protocal::login> == 20 && proto::id_of<Protocal::login::res> == 21);
static_assert(proto::id_of<team_id> == 339);  // declared as msg_id: the record has a field named id
// The two ids differ here: id_of reads 93 from the record, while a send has to put 595 in the
// header. The first test below sends the record and expects 595 on the wire.
static_assert(proto::send_id_of<dashimyscore> == 595 && proto::id_of<dashimyscore> == 93);
static_assert(proto::carries_id<battle_global_movespeed>(70) && !proto::carries_id<battle_global_movespeed>(71));
static_assert(proto::carries_id<get_activity_time>(283));
// The argument is the data version, which the manager test sets through Ctt::ctts[20]. The same
// record goes out as 166 for version 1 and as 196 for version 2.
static_assert(proto::send_id_for<Protocal::ad_dec_opentime_req>(1) == 166);
static_assert(proto::send_id_for<Protocal::ad_dec_opentime_req>(2) == 196);
static_assert(proto::send_id_for<shop_buy_emojis_req>(2) == 198 && proto::send_id_for<ad_re_fight_req>(2) == 199);
static_assert(proto::send_id_for<ad_refresh_select_heros_req>(2) == 200 && proto::send_id_for<shoplist_req>(2) == 134);

// Builds the expected body with proto::write, so the tests compare against the record's own layout
// instead of hand-typed bytes. The stream's buffer may be larger than the record, so the copy ends
// at mSeek, the end of what was written.
template <typename T>
Bytes body_of(const T& record) {
    ByteStream s(NetSession::kBodyLimit);
    proto::write(s, record);
    return Bytes(s.mBuff, s.mBuff + s.mSeek);
}

// The handler table and the Ctt values are static and outlive a test. The fixture therefore clears
// the table on both sides of each test and puts the Ctt values back, or a handler holding
// references to a finished test's locals could still be called.
class TypedMessages : public testing::Test {
protected:
    void SetUp() override {
        NetSession::mMsgL.clear();
        std::copy(std::begin(Ctt::ctts), std::end(Ctt::ctts), saved_ctts_);
        ns = world.create("net")->add_component<NetSession>();
        // The transport and the fixture share one Wire, so what the session sends can be read back
        // through sent().
        ns->AttachTransport(std::make_unique<net_test::FakeTransport>(wire));
    }
    void TearDown() override {
        NetSession::mMsgL.clear();
        std::copy(std::begin(saved_ctts_), std::end(saved_ctts_), Ctt::ctts);
    }

    // Feed must take every byte of the frames. It does not wait for the handlers: the tests call
    // world.step() before they look at results. A failed ASSERT here leaves just this helper, not
    // the calling test.
    void feed(const Bytes& bytes) { ASSERT_EQ(ns->Feed(bytes.data(), bytes.size()), bytes.size()); }
    std::vector<net_test::SentFrame> sent() const { return split_frames(wire->sent); }

    engine::LogCapture log;
    engine::World world;
    std::shared_ptr<Wire> wire = std::make_shared<Wire>();
    NetSession* ns = nullptr;
    float saved_ctts_[Ctt::kCount] = {};
};

TEST_F(TypedMessages, ASessionSendsARecordUnderTheIdsItCarries) {
    team_id team;
    team.id = 2;
    get_rewards claim;
    ns->Send_Msg(team);                       // its own id
    // The template argument selects the id and leaves the body alone: frame 1 below has id 328 and
    // the plain bytes of the record.
    ns->Send_Msg<get_rewards, 328>(claim);    // its second id
    ns->Send_Msg<dashimyscore>();             // header only, under the id it is sent as
    ns->Send_Msg(version_check_req{3, 24});   // a record that is no NetSession::Message
    const auto frames = sent();
    ASSERT_EQ(frames.size(), 4u);
    EXPECT_EQ(frames[0].id, 339u);
    EXPECT_EQ(frames[0].body, body_of(team));
    EXPECT_EQ(frames[1].id, 328u);
    EXPECT_EQ(frames[1].body, body_of(claim));
    EXPECT_EQ(frames[2].id, 595u);
    EXPECT_TRUE(frames[2].body.empty());
    EXPECT_EQ(frames[3].id, 236u);
    EXPECT_EQ(frames[3].body, (Bytes{3, 24}));
}

// The manager routes by the record's id, and a record with a diamond id goes out under it only in the
// diamond-priced economy.
TEST_F(TypedMessages, TheManagerRoutesByTheRecordsIdAndPicksTheEconomysId) {
    auto battle_wire = std::make_shared<Wire>();
    engine::GameObject* main = world.create("GameMain");
    Servers* servers = main->add_component<Servers>();
    // Each session is expected to carry exactly one frame per case, so a frame sent by a routine
    // of Servers would upset the counts.
    servers->stop_all_routines();
    NetSession* battle = main->add_component<NetSession>();
    battle->AttachTransport(std::make_unique<net_test::FakeTransport>(battle_wire));
    servers->mLogicServer = ns;
    servers->mCurBattleServer = battle;

    struct Case {
        int data_version;
        uint32_t logic_id;  // of the chest timer request
    };
    for (const Case c : {Case{1, 166}, Case{2, 196}}) {
        SCOPED_TRACE(c.data_version);
        // Both wires keep their bytes between cases; without clearing them the second case would
        // find two frames on each.
        wire->sent.clear();
        battle_wire->sent.clear();
        Ctt::ctts[20] = float(c.data_version);
        Protocal::ad_dec_opentime_req chest;
        chest.boxidx = 1;
        Servers::SendMsg(chest);
        Servers::SendMsg<Protocal::battle_rand_hero_req>();             // 32: the battle session
        const auto logic = sent();
        ASSERT_EQ(logic.size(), 1u);
        EXPECT_EQ(logic[0].id, c.logic_id);
        EXPECT_EQ(logic[0].body, body_of(chest));
        const auto on_battle = split_frames(battle_wire->sent);
        ASSERT_EQ(on_battle.size(), 1u);
        EXPECT_EQ(on_battle[0].id, 32u);
        EXPECT_TRUE(on_battle[0].body.empty());
    }
}

TEST_F(TypedMessages, HandlersGetTheRecordReadAndKnowWhenAReplayPlaysIt) {
    Protocal::battle_monster_toend sent_record;
    sent_record.eid = 7;
    sent_record.lifec = 3;
    std::vector<std::pair<NetSession*, Protocal::battle_monster_toend>> got;
    // The handler lands in mMsgL under the record's id, 29. That is why the replay below can reach
    // it through the table, without a frame or a session.
    NetSession::On<Protocal::battle_monster_toend>(
        [&](NetSession* from, const Protocal::battle_monster_toend& msg) { got.emplace_back(from, msg); });

    feed(frame(29, body_of(sent_record)));
    world.step(0.016);
    // A replay calls the table with no session.
    const Bytes body = body_of(sent_record);
    // ByteStream wants a mutable pointer, hence the cast. It is built over the bytes of body,
    // which therefore stays alive as a named local until the handler has run.
    ByteStream replayed(const_cast<uint8_t*>(body.data()), int(body.size()));
    NetSession::mMsgL[29](nullptr, replayed, 29);

    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].first, ns);
    EXPECT_EQ(got[1].first, nullptr);
    for (const auto& g : got) EXPECT_EQ(g.second, sent_record);
}

TEST_F(TypedMessages, AHandlerOfASecondIdMayAskForTheIdAndTheRestOfTheBody) {
    battle_global_movespeed speed;
    speed.scale = 1.5f;
    std::vector<uint32_t> ids;
    std::vector<size_t> left;
    // The third parameter is optional for a handler: this one takes it, the one in the previous
    // test does not. It gives the id the message came under and the stream, positioned after the
    // record.
    auto handler = [&](NetSession*, battle_global_movespeed msg, const NetSession::Incoming& in) {
        EXPECT_EQ(msg, speed);
        ids.push_back(in.msgid);
        left.push_back(size_t(in.body.remaining()));
    };
    // One handler is registered twice, under the record's first id 69 and under 70, so in.msgid is
    // how it tells the two apart.
    NetSession::On<battle_global_movespeed>(handler);
    NetSession::On<battle_global_movespeed, 70>(handler);

    // One byte more than the record needs. Reading the record leaves it in the stream, so
    // remaining() is 1 for id 70 and 0 for id 69.
    Bytes with_tail = body_of(speed);
    with_tail.push_back(0x2A);
    feed(frame(69, body_of(speed)));
    feed(frame(70, with_tail));
    world.step(0.016);
    EXPECT_EQ(ids, (std::vector<uint32_t>{69, 70}));
    EXPECT_EQ(left, (std::vector<size_t>{0, 1}));

    // Off with an explicit id empties that one slot; the registration under 69 has to survive it.
    NetSession::Off<battle_global_movespeed, 70>();
    EXPECT_TRUE(NetSession::mMsgL[69]);
    EXPECT_FALSE(NetSession::mMsgL[70]);
}

// A body that cannot be read never reaches the handler: the dispatcher logs it and goes on.
TEST_F(TypedMessages, AnUnreadableBodyIsLoggedAndTheNextFrameStillArrives) {
    int calls = 0;
    NetSession::On<Protocal::login::res>([&](NetSession*, const Protocal::login::res& res) {
        ++calls;
        // The bytes 00 02 read as error 2, high byte first. The cut-short frame carried error 0,
        // so this also shows which of the two frames got here.
        EXPECT_EQ(res.error, 2u);
    });
    feed(frame(21, {0x00, 0x00, 0x0A}));  // error 0, then a player id cut short
    feed(frame(21, {0x00, 0x02}));
    world.step(0.016);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(log.contains("msg id=21"));
    EXPECT_EQ(ns->mStat, NetSession::NetStat::allright);
}

TEST_F(TypedMessages, AListenerRemovesItsHandlerOnlyWhileItIsStillTheRegisteredOne) {
    int first = 0;
    int second = 0;
    {
        NetSession::Listener l = NetSession::Listen<battle_server_list_res>([&](NetSession*, const auto&) { ++first; });
        EXPECT_TRUE(l.active());
        // Moving hands the registration over. The source turns inactive, so its end cannot remove
        // the handler that the new listener now owns.
        NetSession::Listener moved = std::move(l);
        EXPECT_FALSE(l.active());
        EXPECT_TRUE(moved.active());
        feed(frame(172, {0x00}));
        world.step(0.016);
    }
    EXPECT_EQ(first, 1);
    EXPECT_FALSE(NetSession::mMsgL[172]);  // gone with its listener

    NetSession::Listener stale = NetSession::Listen<battle_server_list_res>([&](NetSession*, const auto&) { ++first; });
    // On replaces the entry that the listener had put under 172. From here the listener no longer
    // matches the table, and its reset() must leave the slot alone.
    NetSession::On<battle_server_list_res>([&](NetSession*, const auto&) { ++second; });
    EXPECT_FALSE(stale.active());
    stale.reset();  // the newer handler stays
    feed(frame(172, {0x00}));
    world.step(0.016);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);

    NetSession::Listener raw = NetSession::Listen(240, [&](NetSession*, ByteStream&, uint32_t) { ++second; });
    EXPECT_EQ(raw.msgid(), 240u);
    // Assigning an empty listener ends the old registration at once, just as leaving the scope did
    // above.
    raw = NetSession::Listener();
    EXPECT_FALSE(NetSession::mMsgL[240]);
}

}  // namespace

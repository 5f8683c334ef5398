// The server manager against the stand-in servers on loopback, with the frame clock stepped by hand.
#include <gtest/gtest.h>

#include "core/protocol/Routing.h"
#include "core/protocol/ServerMsg.h"
#include "tests/net/servers_fixture.h"

namespace {

using namespace servers_test;

// The cases pin both edges of the range, 21 against 22 and 119 against 120, and two ids inside it
// that still go to the logic session, 48 and 51. Id 50 lies between those two and must stay with
// battle, so the exceptions are single ids, not a span.
TEST(Routing, BattleRangeGoesToTheBattleSession) {
    struct Case {
        uint32_t id;
        bool battle;
    } cases[] = {{10, false}, {20, false}, {21, false}, {22, true},  {32, true},  {48, false}, {51, false},
                 {50, true},  {83, true},  {119, true}, {120, false}, {171, false}, {236, false}, {4999, false}};
    for (const auto& c : cases) EXPECT_EQ(proto::routes_to_battle(c.id), c.battle) << c.id;
}

// The id a request is sent under can depend on the data version: 166 goes out as 166 under version
// 1 and as 196 under version 2, and both are answered by 167. Id 136 keeps its number under
// version 2. The answer sets also cover two possible answers (281), a request that counts its own
// id as an answer (588, 592) and none at all (176).
TEST(Routing, EconomyVariantIdsAndAnswers) {
    struct Case {
        uint32_t id;
        int data_version;
        uint32_t sent;
        std::vector<uint32_t> answers;
    } cases[] = {
        {166, 1, 166, {167}}, {166, 2, 196, {167}}, {138, 2, 198, {139}}, {183, 2, 199, {184}},
        {185, 2, 200, {186}}, {136, 2, 136, {137}}, {41, 1, 41, {43}},     {222, 1, 222, {221}},
        {224, 1, 224, {162}}, {163, 1, 163, {164}}, {281, 1, 281, {282, 283}}, {588, 1, 588, {588, 589}},
        {592, 1, 592, {592}}, {176, 1, 176, {}},
    };
    for (const auto& c : cases) {
        const uint32_t sent = proto::economy_id(c.id, c.data_version);
        EXPECT_EQ(sent, c.sent) << c.id;
        // The lookup takes the id that was sent, not the one asked for: for {166, 2} it is
        // answer_ids(196) that must give 167.
        EXPECT_EQ(proto::answer_ids(sent), c.answers) << c.id;
    }
}

TEST_F(ServersTest, ConnectsChecksTheVersionAndConnectsTheFirstBattleServer) {
    auto& servers = stand_in(with_battle_servers(2));
    start_client(servers.logic().port());
    ASSERT_TRUE(run_until([&] { return battle_ready(); }));

    EXPECT_EQ(manager_->logicServer()->mStat, NetStat::allright);
    ASSERT_TRUE(Servers::mBattleServers.has_value());
    ASSERT_EQ(Servers::mBattleServers->size(), 2u);
    NetSession* first = (*Servers::mBattleServers)[0].ns;
    EXPECT_EQ(manager_->getCurrentBattleServer(), first);
    EXPECT_EQ(first->mPort, servers.battle(0).port());
    // The second listed server already has a session object, but it stays unconnected until
    // something switches to it.
    EXPECT_EQ((*Servers::mBattleServers)[1].ns->mStat, NetStat::none);
    EXPECT_EQ(channel::gameEnvi, 1);
    // Comparing the whole vector fixes the order and the count: the version check goes first, then
    // the list request, and a repeated or extra message fails the test.
    EXPECT_EQ(servers.logic_received(), (std::vector<uint32_t>{236, 171}));
    EXPECT_TRUE(logged("version check passed"));
    EXPECT_TRUE(logged("login requested"));
    EXPECT_EQ(TipsAlert::shown(), "登陆中...");

    // Routing once the list is in.
    EXPECT_EQ(manager_->WhichServer(32), first);
    // Id 48 is one of the exceptions inside the battle range, so it goes to the logic session even
    // though a battle session is up.
    EXPECT_EQ(manager_->WhichServer(48), manager_->logicServer());
    EXPECT_TRUE(manager_->IsBattleServer(first));
    EXPECT_FALSE(manager_->IsBattleServer(manager_->logicServer()));

    // The login completing closes the tips box and creates the replay recorder.
    UILogin::LoginCmpt = true;
    ASSERT_TRUE(run_until([] { return TipsAlert::shown().empty(); }, 10));
    EXPECT_TRUE(logged("登陆成功"));
}

// The connect-and-login routine's handlers of 237 and 172 refer to its locals. Frames that come after the
// routine is done with them, on either session, must find no handler (run under the sanitizers, a
// handler left behind writes into the freed routine).
template <typename T>
std::vector<uint8_t> frame_of(const T& record) {
    // The size field is written as zero first because the body length is known only after the
    // record is written. It is then patched in, low byte first and without the header: a body of
    // 300 bytes (0x012C) puts 0x2C in byte 2 and 0x01 in byte 3.
    ByteStream s(NetSession::MSG_BODY_MAX);
    s.write_up(uint16_t(proto::id_of<T>));
    s.write_up(uint16_t(0));
    proto::write(s, record);
    const int size = s.mSeek - NetSession::MSG_HEAD_SIZE;
    s.mBuff[2] = uint8_t(size);
    s.mBuff[3] = uint8_t(size >> 8);
    return std::vector<uint8_t>(s.mBuff, s.mBuff + s.mSeek);
}

std::vector<uint8_t> late_frames() {
    battle_server_list_res list;
    list.servers.push_back({"127.0.0.1", 1, "late", 9, 10});
    std::vector<uint8_t> bytes = frame_of(list);
    const auto redirect = frame_of(version_check_res{1, "10.0.0.9", 30009});
    bytes.insert(bytes.end(), redirect.begin(), redirect.end());
    return bytes;
}

TEST_F(ServersTest, LateListsAndVersionAnswersAfterTheLoginAreDroppedOnEitherSession) {
    auto& servers = stand_in(with_battle_servers(2));
    start_client(servers.logic().port());
    ASSERT_TRUE(run_until([&] { return battle_ready(); }));
    UILogin::LoginCmpt = true;
    // The tips box closing shows that the manager has seen the completed login, so the frames fed
    // below really are late.
    ASSERT_TRUE(run_until([] { return TipsAlert::shown().empty(); }, 10));
    NetSession* first = (*Servers::mBattleServers)[0].ns;
    const int port = Servers::LogicServerPort;

    const std::vector<uint8_t> late = late_frames();
    // The handler table is static and shared by the sessions, so a leftover handler could be
    // reached from either one; both are fed.
    for (NetSession* ns : {manager_->logicServer(), manager_->getCurrentBattleServer()}) {
        ASSERT_EQ(ns->Feed(late.data(), late.size()), late.size());
        step();
        step();
    }

    EXPECT_FALSE(NetSession::mMsgL[battle_server_list_res::id]);
    EXPECT_FALSE(NetSession::mMsgL[version_check_res::id]);
    ASSERT_EQ(Servers::mBattleServers->size(), 2u);
    EXPECT_EQ((*Servers::mBattleServers)[0].ns, first);
    EXPECT_EQ(manager_->getCurrentBattleServer(), first);
    EXPECT_EQ(Servers::LogicServerPort, port);
    EXPECT_EQ(manager_->logicServer()->mStat, NetStat::allright);
}

// A routine that ends while it waits (its manager destroyed) takes its handler with it.
TEST_F(ServersTest, AWaitEndedByTheManagersDestructionLeavesNoHandler) {
    struct Case {
        uint32_t swallowed;  // the request the server leaves unanswered
        uint32_t waited;     // the answer the routine waits for
    };
    for (const Case c : {Case{version_check_req::id, version_check_res::id}, Case{171, battle_server_list_res::id}}) {
        SCOPED_TRACE(c.swallowed);
        // SetUp runs once for the whole test, so each round clears the static state itself.
        // Otherwise the second round would begin with the host, port or handlers of the first.
        NetSession::mMsgL.clear();
        Servers::Host.clear();
        Servers::LogicServerPort = 0;
        Servers::mBattleServers.reset();
        auto& servers = stand_in(with_battle_servers(1));
        // The empty handler takes the request and sends no answer, which holds the routine at its
        // wait. In the round for 171 the version check is still answered, so the routine gets as
        // far as the list request.
        servers.logic().on(c.swallowed, [](server::Connection&, ByteStream&, uint32_t) {});
        start_client(servers.logic().port());
        // The handler appearing in the table is the sign that the routine has reached the wait
        // under test.
        ASSERT_TRUE(run_until([&] { return bool(NetSession::mMsgL[c.waited]); }));
        world_.destroy(manager_->game_object());
        // The fixture's pointer would dangle once the object is destroyed; the next round's
        // start_client sets it again.
        manager_ = nullptr;
        step();
        EXPECT_FALSE(NetSession::mMsgL[c.waited]);

        // The same frames on a session of its own still find nothing to write into.
        NetSession* other = world_.create("other")->add_component<NetSession>();
        const std::vector<uint8_t> late = late_frames();
        ASSERT_EQ(other->Feed(late.data(), late.size()), late.size());
        step();
        // No list was delivered in this round, so a value here could only come from the late
        // frame.
        EXPECT_FALSE(Servers::mBattleServers.has_value());
        // Removes this round's bridge, login background and extra session, so that the next
        // start_client does not add a second set beside them.
        world_.destroy_scene_objects();
        step();
    }
}

TEST_F(ServersTest, WithoutBattleServersTheLogicSessionServesBoth) {
    auto& servers = stand_in(with_battle_servers(0));
    start_client(servers.logic().port());
    // There is no fallback before the list arrives; the logic session takes the battle role only
    // once an empty list is in.
    EXPECT_EQ(manager_->getCurrentBattleServer(), nullptr);
    ASSERT_TRUE(run_until([&] { return battle_ready(); }));
    EXPECT_EQ(manager_->getCurrentBattleServer(), manager_->logicServer());
    EXPECT_TRUE(manager_->IsBattleServer(manager_->logicServer()));
    EXPECT_EQ(manager_->WhichServer(32), manager_->logicServer());
}

TEST_F(ServersTest, SendBeforeTheBattleSessionExistsSendsNothing) {
    auto& servers = stand_in(with_battle_servers(1));
    start_client(servers.logic().port());
    // run_until tests its condition before each step, so it stops at the first frame with the
    // logic session connected, before the list has been handled.
    ASSERT_TRUE(run_until([&] { return manager_->logicServer() && manager_->logicServer()->mStat == NetStat::allright; }));
    Servers::SendMsg(32);
    EXPECT_EQ(manager_->getCurrentBattleServer(), nullptr);
    EXPECT_TRUE(logged("On SendMsg msg id=32 (no session)"));
}

// SetBattleServer(id, cb) calls cb exactly once, whatever the list holds and whether the server answers.
struct SwitchCase {
    const char* name;
    // The test body turns each target into an id: 999 for not_listed, the first or second entry
    // for current and other, the second entry moved to a refusing port for unreachable, and 0 with
    // a cleared list for empty_list.
    enum Target { not_listed, current, other, unreachable, empty_list } target;
    // Whether the current battle session ends up different from the first one; not checked for
    // empty_list.
    bool switches;
    double min_wait;  // seconds of real time before the call
};

// ServersTest already derives from testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class BattleServerSwitch : public ServersTest, public testing::WithParamInterface<SwitchCase> {};

TEST_P(BattleServerSwitch, CallsBackExactlyOnce) {
    const SwitchCase& c = GetParam();
    auto& servers = stand_in(with_battle_servers(2));
    start_client(servers.logic().port());
    ASSERT_TRUE(run_until([&] { return battle_ready(); }));
    // A reference, not a copy: clearing the list or changing an endpoint below must reach the list
    // that the manager uses.
    auto& list = *Servers::mBattleServers;
    NetSession* first = list[0].ns;
    uint32_t id = 0;
    switch (c.target) {
        case SwitchCase::not_listed: id = 999; break;
        case SwitchCase::current: id = list[0].id; break;
        case SwitchCase::other: id = list[1].id; break;
        case SwitchCase::unreachable:
            id = list[1].id;
            list[1].ns->SetEndPoint("127.0.0.1", refusing_port());
            break;
        case SwitchCase::empty_list: list.clear(); break;
    }
    int calls = 0;
    const double start = world_.clock().realtime_since_startup();
    double called_at = -1;
    manager_->start_routine(manager_->SetBattleServer(id, [&] {
        ++calls;
        called_at = world_.clock().realtime_since_startup();
    }));
    ASSERT_TRUE(run_until([&] { return calls > 0; }, 4000));
    // Another 50 seconds on the stepped clock, to catch a second call from a timeout or a late
    // connection.
    for (int i = 0; i < 100; ++i) step(0.5);
    EXPECT_EQ(calls, 1);
    EXPECT_GE(called_at - start, c.min_wait);
    // The call must fall within one second after min_wait: at once for a zero wait, and between
    // kSwitchWait and kSwitchWait + 1 for the unreachable server.
    EXPECT_LT(called_at - start, c.min_wait + 1.0);
    if (c.target != SwitchCase::empty_list) {
        // The unreachable case also expects a switch: the current session moves to the chosen
        // server even though the connection is refused.
        EXPECT_EQ(manager_->getCurrentBattleServer() != first, c.switches);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, BattleServerSwitch,
                         testing::Values(SwitchCase{"NotListed", SwitchCase::not_listed, false, 0},
                                         SwitchCase{"Current", SwitchCase::current, false, 0},
                                         SwitchCase{"Other", SwitchCase::other, true, 0},
                                         SwitchCase{"Unreachable", SwitchCase::unreachable, true, Servers::kSwitchWait},
                                         SwitchCase{"EmptyList", SwitchCase::empty_list, false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ServersTest, RedirectMovesToTheNamedServerWithoutASecondCheck) {
    // The target has to be started first, because its port goes into the options of the
    // redirecting server.
    auto& target = stand_in(with_battle_servers(1));
    auto& first = stand_in(redirecting("127.0.0.1", target.logic().port()));
    start_client(first.logic().port());
    ASSERT_TRUE(run_until([&] { return battle_ready(); }));

    EXPECT_EQ(Servers::LogicServerPort, target.logic().port());
    EXPECT_EQ(manager_->logicServer()->mPort, target.logic().port());
    // A followed redirect leaves 2 here, where a check passed on the original server leaves 1.
    EXPECT_EQ(channel::gameEnvi, 2);
    EXPECT_EQ(first.logic_received(), (std::vector<uint32_t>{236}));
    // The list request alone arrives at the target; a repeated version check would put 236 in
    // front of it.
    EXPECT_EQ(target.logic_received(), (std::vector<uint32_t>{171}));
    EXPECT_EQ(manager_->getCurrentBattleServer()->mPort, target.battle(0).port());
}

// A redirect answer whose host is the single character "x" is not followed: the client stays on
// its port and asks the same server for the list.
TEST_F(ServersTest, AOneCharacterHostIsAPassedCheck) {
    auto& servers = stand_in(redirecting("x", 1));
    start_client(servers.logic().port());
    ASSERT_TRUE(run_until([&] { return battle_ready(); }));
    EXPECT_EQ(manager_->logicServer()->mPort, servers.logic().port());
    EXPECT_EQ(channel::gameEnvi, 1);
    EXPECT_EQ(servers.logic_received(), (std::vector<uint32_t>{236, 171}));
}

TEST_F(ServersTest, ConnectsAtTheFirstAttemptWithoutATip) {
    auto& servers = stand_in(with_battle_servers(1));
    start_client(servers.logic().port());
    ASSERT_TRUE(run_until([&] { return battle_ready(); }));
    EXPECT_FALSE(logged("网络连接失败,重连中"));
}

TEST_F(ServersTest, RetriesARefusingServerEveryFiveSeconds) {
    start_client(refusing_port());
    // At the default step of 1/45 second, 4000 frames are about 89 seconds of clock time, well
    // beyond the ten or so that the retries take.
    ASSERT_TRUE(run_until([&] { return logged("login quit tip shown"); }, 4000));
    const auto tips = times_of("网络连接失败,重连中");
    ASSERT_EQ(tips.size(), 3u);
    EXPECT_LT(tips[0], 1.0);
    EXPECT_NEAR(tips[1] - tips[0], 5.0, 0.5);
    EXPECT_NEAR(tips[2] - tips[1], 5.0, 0.5);
    const auto final_tip = times_of("服务器连接失败");
    ASSERT_FALSE(final_tip.empty());
    // The final tip comes together with the third retry tip, not five seconds later: the tips fall
    // near 0, 5 and 10 seconds, and the final one also near 10.
    EXPECT_NEAR(final_tip.front() - tips[2], 0.0, 0.2);
    EXPECT_TRUE(Login_bg::inst->tip_open());

    // No fifth attempt, however long it waits.
    const auto attempts = manager_->logicServer()->attempt();
    // 200 steps of half a second are 100 seconds, room for twenty more retry intervals.
    for (int i = 0; i < 200; ++i) step(0.5);
    EXPECT_EQ(manager_->logicServer()->attempt(), attempts);
}

TEST_F(ServersTest, RetriesASilentServerEveryTwelveSeconds) {
    SilentListener silent;
    start_client(silent.port());
    // Steps of 0.02 seconds keep the timing finer than the 0.1 tolerance below. The limit of 2000
    // frames gives 40 seconds, enough for three waits of 12.
    for (int i = 0; i < 40 * 50 && !logged("login quit tip shown"); ++i) step(0.02);
    const auto tips = times_of("网络连接失败,重连中");
    ASSERT_EQ(tips.size(), 3u);
    // A refusal fails at once, but a silent server gives no error, so even the first tip has to
    // wait out the full 12 seconds.
    EXPECT_NEAR(tips[0], 12.0, 0.1);
    EXPECT_NEAR(tips[1] - tips[0], 12.0, 0.1);
    EXPECT_NEAR(tips[2] - tips[1], 12.0, 0.1);
    const auto final_tip = times_of("服务器连接失败");
    ASSERT_FALSE(final_tip.empty());
    EXPECT_NEAR(final_tip.front(), tips[2], 0.2);
}

}  // namespace

// The server manager keeping its sessions alive: the reconnect after an error (a live battle restored on
// its own session, the logic session logged in again), the pause thresholds, the battle-server
// reselection, the close at quit and the fresh start of ReLogin; against the stand-in servers on loopback
// with the frame clock stepped by hand.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/app/GameMain.h"
#include "core/protocol/ServerMsg.h"
#include "engine/platform.h"
#include "engine/prefs.h"
#include "tests/engine/temp_dir.h"
#include "tests/net/servers_fixture.h"

namespace {

using namespace servers_test;

constexpr const char* kUser = "u-7";

// A logged-in client; the test says whether a battle scene is loaded and whether a replay plays.
class ReconnectTest : public ServersTest {
protected:
    void SetUp() override {
        ServersTest::SetUp();
        Servers::pages.fill(pages_);
        UILogin::loginRes = {};
        Servers::GameMainReConnet = false;
    }
    void TearDown() override {
        ServersTest::TearDown();
        if (saved_) Servers::pages.fill(*saved_);
        Servers::GameMainReConnet = false;
        UILogin::loginRes = {};
    }

    // The stand-ins with n battle servers and the player's account; the client logged in, its tips closed.
    server::StandIn& logged_in(int battle_servers, uint32_t limit_players = 200) {
        server::StandInOptions o = with_battle_servers(battle_servers);
        o.battle_limit_players = limit_players;
        server::StandIn& s = stand_in(o);
        EXPECT_EQ(s.accounts().create(kUser, "断线者"), 0u);
        // A main object that does not start up: CleanData and the restore answer's routine are seen.
        world_.create("main")->add_component<GameMain>()->set_enabled(false);
        start_client(s.logic().port());
        bridge_->uid(kUser);
        EXPECT_TRUE(run_until([] { return UILogin::LoginCmpt && TipsAlert::shown().empty(); }));
        return s;
    }

    size_t count(std::string_view text) const {
        return size_t(std::count_if(lines_.begin(), lines_.end(),
                                    [text](const Line& l) { return l.text.find(text) != std::string::npos; }));
    }

    // The app in the background for d seconds of real time: one frame that long, as after a stop.
    void pause_for(double d) {
        auto& platform = world_.service<engine::Platform>();
        platform.set_paused(true);
        step(d);
        platform.set_paused(false);
    }

    // A fresh client and fresh servers, for the next case of a table.
    void restart() {
        TearDown();
        stand_ins_.clear();
        lines_.clear();
        scene_ = replay_ = false;
        SetUp();
    }

    NetSession* battle() const { return manager_->getCurrentBattleServer(); }
    NetSession* logic() const { return manager_->logicServer(); }

    // The app's pages, but the battle scene and the replay as the test says.
    class Pages final : public Servers::Pages {
    public:
        Pages(ReconnectTest& test, Servers::Pages* app) : test_(test), app_(app) {}
        void status(std::string_view text) override { app_->status(text); }
        void status_done() override { app_->status_done(); }
        void unreachable() override { app_->unreachable(); }
        void logged_in() override { app_->logged_in(); }
        bool battle_scene() override { return test_.scene_; }
        bool replay_playing() override { return test_.replay_; }

    private:
        ReconnectTest& test_;
        Servers::Pages* app_;
    };

    bool scene_ = false;
    bool replay_ = false;
    Servers::Pages* saved_ = Servers::pages.current();
    Pages pages_{*this, saved_};
    const engine::VerboseScope verbose_;  // the stand-in's request lines are counted
};

// What follows a break: read from the log, once the client has settled.
struct Outcome {
    size_t restores = 0;    // battle restore requests the battle server received
    size_t logins = 0;      // login answers handled after the break
    size_t cleanings = 0;   // CleanData calls
    size_t reconnects = 0;  // reconnect routines started
};

struct Situation {
    const char* name;
    bool scene;
    bool replay;
};
constexpr Situation kLiveBattle{"live battle", true, false};
constexpr Situation kReplay{"replay", true, true};
constexpr Situation kLobby{"lobby", false, false};

class ReconnectOutcomes : public ReconnectTest {
protected:
    // Runs until the expected lines came (and a little longer, so that nothing more comes).
    Outcome settle(const Outcome& expected, size_t logins_before) {
        run_until([&] {
            return count("received Protocal.battle_restore_req (30)") >= expected.restores &&
                   count("rec login res") >= logins_before + expected.logins &&
                   battle()->mStat == NetStat::allright && logic()->mStat == NetStat::allright;
        });
        run_until([] { return false; }, 60);
        return {count("received Protocal.battle_restore_req (30)"), count("rec login res") - logins_before,
                count("lobby cleaned"), count("reconnect logic session") + count("reconnect battle session")};
    }
};

TEST_F(ReconnectOutcomes, PauseThresholds) {
    struct Case {
        Situation where;
        double seconds;
        bool battle_broken, logic_broken;
        Outcome outcome;
    } cases[] = {
        {kLiveBattle, 1.9, false, false, {}},
        {kLiveBattle, 2, true, false, {1, 0, 0, 1}},
        {kLiveBattle, 299, true, false, {1, 0, 0, 1}},
        {kLiveBattle, 300, true, false, {1, 0, 0, 1}},
        // A replay plays in a battle scene: a long pause logs in again without clearing the lobby.
        {kReplay, 1.9, false, false, {}},
        {kReplay, 2, false, false, {}},
        {kReplay, 299, false, false, {}},
        {kReplay, 300, true, true, {0, 1, 0, 2}},
        {kLobby, 1.9, false, false, {}},
        {kLobby, 2, false, false, {}},
        {kLobby, 299, false, false, {}},
        {kLobby, 300, true, true, {0, 1, 1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.where.name) + ", " + std::to_string(c.seconds) + " s");
        restart();
        logged_in(1);
        ASSERT_TRUE(UILogin::LoginCmpt);
        scene_ = c.where.scene;
        replay_ = c.where.replay;
        const size_t logins = count("rec login res");

        pause_for(c.seconds);
        EXPECT_EQ(battle()->mStat == NetStat::err_break, c.battle_broken);
        EXPECT_EQ(logic()->mStat == NetStat::err_break, c.logic_broken);

        const Outcome o = settle(c.outcome, logins);
        EXPECT_EQ(o.restores, c.outcome.restores);
        EXPECT_EQ(o.logins, c.outcome.logins);
        EXPECT_EQ(o.cleanings, c.outcome.cleanings);
        EXPECT_EQ(o.reconnects, c.outcome.reconnects);
        EXPECT_EQ(Servers::GameMainReConnet, c.outcome.restores > 0);
        EXPECT_EQ(battle()->mStat, NetStat::allright);
        EXPECT_EQ(logic()->mStat, NetStat::allright);
        EXPECT_TRUE(battle()->mOnNetErrorCB);
        EXPECT_TRUE(logic()->mOnNetErrorCB);
    }
}

// A session that fails on its own is reconnected once, and what follows depends on which it is.
TEST_F(ReconnectOutcomes, AfterASessionError) {
    struct Case {
        const char* name;
        Situation where;
        bool logic_session;  // else the current battle session
        Outcome outcome;
        bool restore_tip;
    } cases[] = {
        {"battle session in a live battle", kLiveBattle, false, {1, 0, 0, 1}, true},
        {"battle session in the lobby", kLobby, false, {0, 0, 0, 1}, false},
        {"battle session during a replay", kReplay, false, {0, 0, 0, 1}, false},
        {"logic session in the lobby", kLobby, true, {0, 1, 1, 1}, false},
        {"logic session in a live battle", kLiveBattle, true, {0, 1, 0, 1}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        logged_in(1);
        scene_ = c.where.scene;
        replay_ = c.where.replay;
        const size_t logins = count("rec login res");

        NetSession* broken = c.logic_session ? logic() : battle();
        broken->OnNetError(NetStat::err_recv);
        step();
        EXPECT_EQ(TipsAlert::shown() == "恢复战斗中", c.restore_tip);

        const Outcome o = settle(c.outcome, logins);
        EXPECT_EQ(o.restores, c.outcome.restores);
        EXPECT_EQ(o.logins, c.outcome.logins);
        EXPECT_EQ(o.cleanings, c.outcome.cleanings);
        EXPECT_EQ(o.reconnects, c.outcome.reconnects);
        EXPECT_EQ(broken->mStat, NetStat::allright);
        EXPECT_TRUE(broken->mOnNetErrorCB);
        if (c.outcome.restores) {
            EXPECT_TRUE(logged("battle restore answer: result"));
        }
    }
}

// An answer the player waits for that does not come: after the bound the box gives way to the
// broken-connection tip, the session it was due on is broken and reconnected as after any break, and the
// tip goes once the session is back. A live battle's session that hears nothing is restored the same way;
// an answer that came in time ends its wait.
TEST_F(ReconnectOutcomes, AnAnswerThatDoesNotComeBreaksItsSession) {
    struct Case {
        const char* name;
        Situation where;
        int request;      // awaited on the session this request routes to; 0: nothing awaited
        uint32_t answer;  // never sent by the test: the stand-ins answer nothing they were not asked
        bool logic_broken, battle_broken;
        Outcome outcome;
    } cases[] = {
        {"fight data in the lobby", kLobby, 48, 49, true, false, {0, 1, 1, 1}},
        {"battle entry in the lobby", kLobby, 22, 23, false, true, {0, 0, 0, 1}},
        {"result in a live battle", kLiveBattle, 52, 50, false, true, {1, 0, 0, 1}},
        {"a live battle that falls silent", kLiveBattle, 0, 0, false, true, {1, 0, 0, 1}},
        {"the login, answered", kLobby, 0, 0, false, false, {}},
    };
    const double saved = Servers::AnswerWait;
    Servers::AnswerWait = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        logged_in(1);
        scene_ = c.where.scene;
        const size_t logins = count("rec login res");
        if (c.request) Servers::Await(c.request, c.answer, "test answer");
        EXPECT_EQ(Servers::Awaiting(c.answer), c.request != 0);

        step(std::max(Servers::AnswerWait, Servers::BattleSilence) + 0.1);
        EXPECT_EQ(logic()->mStat == NetStat::err_break, c.logic_broken);
        EXPECT_EQ(battle()->mStat == NetStat::err_break, c.battle_broken);
        EXPECT_FALSE(Servers::Awaiting(c.answer));
        const bool broken = c.logic_broken || c.battle_broken;
        if (c.request) {
            // In a live battle the restore's tip follows at once.
            EXPECT_TRUE(logged(Servers::kBrokenTip));
            EXPECT_EQ(TipsAlert::shown(), c.outcome.restores ? "恢复战斗中" : Servers::kBrokenTip);
        } else if (broken) {
            EXPECT_TRUE(logged("battle session silent for "));
        }

        const Outcome o = settle(c.outcome, logins);
        EXPECT_EQ(o.restores, c.outcome.restores);
        EXPECT_EQ(o.logins, c.outcome.logins);
        EXPECT_EQ(o.cleanings, c.outcome.cleanings);
        EXPECT_EQ(o.reconnects, c.outcome.reconnects);
        EXPECT_EQ(logic()->mStat, NetStat::allright);
        EXPECT_EQ(battle()->mStat, NetStat::allright);
        // Back: the tip went (or the restore's took its place), and the player is free again.
        if (broken && !c.outcome.restores) {
            EXPECT_EQ(TipsAlert::shown(), "");
        }
    }
    Servers::AnswerWait = saved;
}

// Without battle servers the logic session is the battle session too: a long pause breaks it twice, it
// reconnects once, and the logic server hears a login again (it would not know the player otherwise).
TEST_F(ReconnectOutcomes, ALongPauseWithoutBattleServersLogsInAgain) {
    logged_in(0);
    ASSERT_EQ(battle(), logic());
    const size_t logins = count("rec login res");
    pause_for(300);
    EXPECT_EQ(logic()->mStat, NetStat::err_break);
    const Outcome o = settle({0, 1, 1, 1}, logins);
    EXPECT_EQ(o.logins, 1u);
    EXPECT_EQ(o.cleanings, 1u);
    EXPECT_EQ(o.reconnects, 1u);
    EXPECT_EQ(logic()->mStat, NetStat::allright);
}

// A reconnect that never succeeds ends on the final tip with the quit tip, and what the client had is on
// disk by then.
TEST_F(ReconnectTest, AReconnectThatNeverSucceedsKeepsWhatIsStored) {
    engine_test::TempDir dir;
    const auto file = dir.path() / "prefs.json";
    world_.prefs().open(file);
    logged_in(0);  // one session to lose
    world_.prefs().set_int("fighting", 2);
    world_.prefs().set_string("cur_player_pid", "77");

    stand_ins_.clear();  // every server gone
    logic()->OnNetError(NetStat::err_recv);
    for (int i = 0; i < 40 * 20 && !logged("login quit tip shown"); ++i) step(0.05);
    ASSERT_TRUE(logged("login quit tip shown"));
    EXPECT_EQ(TipsAlert::shown(), "服务器连接失败");
    EXPECT_EQ(count("tips: 网络连接失败,重连中"), 3u);

    engine::Prefs stored(file);
    EXPECT_EQ(stored.get_int("fighting"), 2);
    EXPECT_EQ(stored.get_string("cur_player_pid"), "77");
    EXPECT_EQ(count("lobby cleaned"), 0u);
}

// Before its error callback is armed the logic session is watched by the routine that waits on it: a
// version check or a list request that is swallowed is asked again on a new connection after an
// attempt's time, one answered by a close at once; after three unanswered asks the final tip shows and
// nothing logs in.
TEST_F(ReconnectTest, AnUnansweredRequestBeforeTheLoginIsAskedAgainOnANewConnection) {
    struct Case {
        uint32_t request;
        bool close;  // else swallowed
    } cases[] = {{version_check_req::id, false}, {171, false}, {version_check_req::id, true}, {171, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.request) + (c.close ? " closed" : " swallowed"));
        restart();
        server::StandIn& s = stand_in(with_battle_servers(1));
        std::vector<uint32_t> connections;
        s.logic().on(c.request, [&connections, close = c.close](server::Connection& conn, ByteStream&, uint32_t) {
            connections.push_back(conn.id());
            if (close) conn.close("test: closed instead of an answer");
        });
        start_client(s.logic().port());
        // Small frames with a little real time each: the connects complete within a few of them.
        for (int i = 0; i < 60 * 50 && !logged("login quit tip shown"); ++i) {
            step(0.02);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        ASSERT_TRUE(logged("login quit tip shown"));
        EXPECT_EQ(TipsAlert::shown(), "服务器连接失败");
        ASSERT_EQ(connections.size(), 3u);
        EXPECT_NE(connections[0], connections[1]);
        EXPECT_NE(connections[1], connections[2]);
        const auto asks = times_of("while connecting (ask ");
        ASSERT_EQ(asks.size(), 3u);
        if (!c.close) {
            EXPECT_NEAR(asks[1] - asks[0], Servers::kAttemptLimit, 1.0);
            EXPECT_NEAR(asks[2] - asks[1], Servers::kAttemptLimit, 1.0);
        } else {
            EXPECT_LT(asks[2] - asks[0], 2.0);
        }
        EXPECT_FALSE(logged("rec login res"));
        EXPECT_EQ(count("reconnect logic session"), 0u);
        // No fourth ask, however long it waits.
        for (int i = 0; i < 100; ++i) step(0.5);
        EXPECT_EQ(connections.size(), 3u);
    }
}

// A battle session given up for another one is no longer reconnected behind the player's back.
TEST_F(ReconnectTest, ASwitchStopsTheReconnectOfTheSessionItReplaces) {
    logged_in(2);
    NetSession* first = battle();
    NetSession* second = (*Servers::mBattleServers)[1].ns;
    first->SetEndPoint("127.0.0.1", refusing_port());
    first->OnNetError(NetStat::err_recv);
    ASSERT_TRUE(run_until([&] { return logged("网络连接失败,重连中"); }));

    bool called = false;
    manager_->start_routine(manager_->SetBattleServer((*Servers::mBattleServers)[1].id, [&] { called = true; }));
    ASSERT_TRUE(run_until([&] { return called; }));
    EXPECT_EQ(battle(), second);
    const uint64_t attempts = first->attempt();
    for (int i = 0; i < 100; ++i) step(0.2);
    EXPECT_EQ(first->attempt(), attempts);
    EXPECT_EQ(first->mStat, NetStat::none);
    EXPECT_FALSE(first->mOnNetErrorCB);
    EXPECT_FALSE(logged("服务器连接失败"));
}

TEST_F(ReconnectTest, QuitClosesEverySession) {
    logged_in(2);
    manager_->OnApplicationQuit();
    for (const auto& entry : *Servers::mBattleServers) EXPECT_FALSE(entry.ns->mSocket);
    EXPECT_FALSE(logic()->mSocket);
    EXPECT_EQ(logic()->mStat, NetStat::allright);  // closed, not failed: nothing reconnects
    for (int i = 0; i < 30; ++i) step();
    EXPECT_EQ(count("reconnect logic session") + count("reconnect battle session"), 0u);
}

TEST_F(ReconnectTest, ReLoginStartsOverWithNewSessions) {
    server::StandIn& s = logged_in(1);
    NetSession* old_logic = logic();
    NetSession* old_battle = battle();
    manager_->ReLogin();
    ASSERT_TRUE(run_until([&] { return battle() && battle() != old_battle && battle()->mStat == NetStat::allright; }));
    EXPECT_NE(logic(), old_logic);
    EXPECT_EQ(old_logic->mStat, NetStat::none);
    EXPECT_EQ(old_battle->mStat, NetStat::none);
    EXPECT_FALSE(old_logic->mOnNetErrorCB);
    EXPECT_EQ(std::count(s.logic_received().begin(), s.logic_received().end(), 236u), 2);
    EXPECT_EQ(std::count(s.logic_received().begin(), s.logic_received().end(), 171u), 2);
    EXPECT_EQ((*Servers::mBattleServers)[0].ns, battle());
}

// ---- reselection ----

// How each of three battle servers answers the player-count query.
struct Answer {
    enum Kind { count, held, refusing, silent } kind = count;
    uint32_t players = 0;
};

struct ReselectCase {
    const char* name;
    uint32_t limit;
    Answer answers[3];
    int chosen;  // index of the server that becomes current; -1: none has room
    // The held answers go out, in this order, once every other one was handled.
    std::vector<int> release;
};

void PrintTo(const ReselectCase& c, std::ostream* os) { *os << c.name; }

class Reselection : public ReconnectTest, public testing::WithParamInterface<ReselectCase> {};

TEST_P(Reselection, ChoosesTheFirstAnswerWithRoom) {
    const ReselectCase& c = GetParam();
    server::StandIn& s = logged_in(3, c.limit);
    auto& list = *Servers::mBattleServers;
    ASSERT_EQ(list.size(), 3u);
    NetSession* first = list[0].ns;
    ASSERT_EQ(battle(), first);

    std::optional<SilentListener> silent;
    std::vector<std::optional<uint32_t>> held(3);
    for (int i = 0; i < 3; ++i) {
        const Answer a = c.answers[i];
        server::Server& battle_server = s.battle(size_t(i));
        if (a.kind == Answer::refusing) list[size_t(i)].ns->SetEndPoint("127.0.0.1", refusing_port());
        if (a.kind == Answer::silent) list[size_t(i)].ns->SetEndPoint("127.0.0.1", silent.emplace().port());
        battle_server.on<battle_players_query>([&, i, a](server::Connection& conn, battle_players_query) {
            if (a.kind == Answer::held) held[size_t(i)] = conn.id();
            else s.battle(size_t(i)).send(conn, battle_players_count{a.players});
        });
    }

    int chosen_calls = 0, none_calls = 0;
    NetSession* chosen = nullptr;
    manager_->AutoReSelectBattleServer([&] {
        ++chosen_calls;
        chosen = battle();
    }, [&] { ++none_calls; });

    // Until every query that is answered at once was handled (a silent server takes the attempt's limit).
    const double start = world_.clock().realtime_since_startup();
    auto asked = [&] {
        size_t n = 0;
        for (int i = 0; i < 3; ++i) n += c.answers[i].kind == Answer::count || c.answers[i].kind == Answer::held;
        return count("players of ") + size_t(std::count_if(held.begin(), held.end(), [](auto h) { return h.has_value(); })) >= n;
    };
    for (int i = 0; i < 3000 && !asked(); ++i) {
        step(0.02);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    ASSERT_TRUE(asked());
    for (int i : c.release) {
        ASSERT_TRUE(held[size_t(i)]);
        server::Connection* conn = s.battle(size_t(i)).connection(*held[size_t(i)]);
        ASSERT_NE(conn, nullptr);
        s.battle(size_t(i)).send(*conn, battle_players_count{c.answers[i].players});
        const size_t answered = count("players of ");
        ASSERT_TRUE(run_until([&] { return count("players of ") > answered; }));
    }
    // Past the answer wait: a reselection without a server with room gives up by then.
    for (int i = 0; i < int((Servers::kSelectAnswerWait + 1) / 0.05); ++i) step(0.05);

    EXPECT_EQ(chosen_calls, c.chosen >= 0 ? 1 : 0);
    EXPECT_EQ(none_calls, c.chosen >= 0 ? 0 : 1);
    EXPECT_FALSE(manager_->auto_re_select_bs_waiter);
    NetSession* expected = c.chosen >= 0 ? list[size_t(c.chosen)].ns : first;
    EXPECT_EQ(battle(), expected);
    if (c.chosen >= 0) {
        EXPECT_EQ(chosen, expected);
    }
    EXPECT_TRUE(battle()->mOnNetErrorCB);
    for (int i = 0; i < 3; ++i) {
        const auto& entry = list[size_t(i)];
        if (entry.ns == battle()) continue;
        EXPECT_EQ(entry.ns->mStat, NetStat::none) << i;
        EXPECT_FALSE(entry.ns->mSocket) << i;
        EXPECT_FALSE(entry.ns->mOnNetErrorCB) << i;
        const Answer::Kind kind = c.answers[i].kind;
        EXPECT_EQ(entry.online, kind != Answer::refusing && kind != Answer::silent) << i;
    }
    for (int i = 0; i < 3; ++i) {
        if (c.answers[i].kind == Answer::count) {
            EXPECT_EQ(list[size_t(i)].players, c.answers[i].players * 2) << i;
        }
    }
    // A silent server holds the walk up for one attempt's limit, no more.
    if (std::any_of(std::begin(c.answers), std::end(c.answers), [](const Answer& a) { return a.kind == Answer::silent; })) {
        EXPECT_LT(world_.clock().realtime_since_startup() - start, Servers::kSelectAttemptLimit + Servers::kSelectAnswerWait + 3);
    }
    EXPECT_FALSE(logged("网络连接失败,重连中"));
    EXPECT_FALSE(logged("服务器连接失败"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Reselection,
    testing::Values(
        // 180 = 200 - 20 has no room; 179 has.
        ReselectCase{"ExactlyLimitMinusMarginIsFull", 200, {{Answer::count, 200}, {Answer::count, 180}, {Answer::count, 179}}, 2, {}},
        ReselectCase{"NoServerHasRoom", 200, {{Answer::count, 200}, {Answer::count, 180}, {Answer::count, 190}}, -1, {}},
        ReselectCase{"ALimitBelowTheMarginNeverHasRoom", 19, {{Answer::count, 0}, {Answer::count, 0}, {Answer::count, 0}}, -1, {}},
        ReselectCase{"TheCurrentServerAnsweringFirstStays", 200, {{Answer::count, 10}, {Answer::count, 0}, {Answer::count, 0}}, 0, {}},
        ReselectCase{"TheFirstAnswerWithRoomWinsWhateverTheOrder", 200, {{Answer::count, 200}, {Answer::held, 5}, {Answer::held, 6}}, 2, {2, 1}},
        ReselectCase{"AFullAnswerAfterwardsChangesNothing", 200, {{Answer::count, 200}, {Answer::count, 3}, {Answer::held, 200}}, 1, {2}},
        ReselectCase{"ARefusingServerIsPassedOver", 200, {{Answer::count, 200}, {Answer::refusing}, {Answer::count, 7}}, 2, {}},
        ReselectCase{"ASilentServerIsPassedOverAfterItsAttempt", 200, {{Answer::count, 200}, {Answer::silent}, {Answer::count, 7}}, 2, {}},
        ReselectCase{"TheCurrentServerChosenWhileTheWalkWaitsOnASilentOne", 200, {{Answer::count, 1}, {Answer::silent}, {Answer::count, 200}}, 0, {}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

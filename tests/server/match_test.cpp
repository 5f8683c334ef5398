// Battle entry on the stand-in servers over loopback: fight data, quick match against a bot or a second
// player, rooms by number, the entry answers, the restore of a running battle, and the result credited to
// the account that the next login shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "core/data/dbconfig.h"
#include "core/protocol/AllMessages.h"
#include "engine/resources.h"
#include "engine/log.h"
#include "server/ServerOptions.h"
#include "server/StandIn.h"
#include "tests/engine/temp_dir.h"
#include "tests/server/test_support.h"

namespace {

using namespace Protocal;
using testsupport::Bytes;
using testsupport::RawClient;

// A raw connection and the frames it received that no one took yet.
struct Wire {
    explicit Wire(uint16_t port) : raw(port) {}
    RawClient raw;
    // Frames stay here in arrival order until take() removes them, so a test may ask for messages
    // in another order than the server sent them.
    std::vector<std::pair<uint16_t, Bytes>> got;

    void pull() {
        raw.drain();
        while (auto f = raw.next_frame()) got.push_back(std::move(*f));
    }
    // Removes and returns the oldest frame with this id and leaves the others in place. Two
    // messages with the same id therefore come out in the order they arrived.
    std::optional<Bytes> take(uint16_t id) {
        const auto it = std::find_if(got.begin(), got.end(), [id](const auto& f) { return f.first == id; });
        if (it == got.end()) return std::nullopt;
        Bytes body = std::move(it->second);
        got.erase(it);
        return body;
    }
    // Counts without removing, and sees just what pull() has already collected.
    size_t count(uint16_t id) const {
        return size_t(std::count_if(got.begin(), got.end(), [id](const auto& f) { return f.first == id; }));
    }
    template <typename T>
    void send(uint16_t id, const T& record) {
        raw.write(testsupport::frame(id, testsupport::encode([&](ByteStream& out) { proto::write(out, record); })));
    }
    // For requests that consist of an id with no body, such as the summon and the exit.
    void send(uint16_t id) { raw.write(testsupport::frame(id)); }
};

template <typename T>
T decode(Bytes body) {
    // The reader must end exactly at the end of the body. Bytes left over mean the sender wrote
    // more than the record's reader knows of, which a field comparison alone would miss.
    ByteStream in(body);
    T record = proto::read<T>(in);
    EXPECT_EQ(in.mSeek, in.mCapacity) << "not read to its end";
    return record;
}

// A player: logged in on the logic server, with a connection to one battle server.
struct Player {
    // The two connections are separate objects so that a test can drop the battle one with reset()
    // and keep the login.
    std::unique_ptr<Wire> logic, battle;
    Protocal::login::res login;
};

class MatchTest : public testing::Test {
protected:
    void start(server::StandInOptions o = {}) {
        // Port 0 lets the system pick a free port, so the tests ask the running server for its
        // port instead of assuming one.
        o.port = 0;
        // Several tests connect to battle index 1, so a count of one is raised to two.
        if (o.battle_servers == 1) o.battle_servers = 2;
        // The file lies in the fixture's directory, so a second start() within one test finds the
        // accounts the first one stored.
        if (!o.state_file) o.state_file = dir / "players.json";
        stand_in = std::make_unique<server::StandIn>(o);
        // A fatal assertion in a helper returns from the helper and not from the test, so the test
        // body would still run on after a failed start.
        ASSERT_TRUE(stand_in->start());
    }

    // Waits for a frame of this id on w; between looks the servers poll and the battle clock moves by step.
    template <typename T>
    T await(Wire& w, uint16_t id, double step = 0) {
        // The deadline is real time, while step moves battle time. A test can thus pass many
        // battle seconds within a short real wait, and a missing message ends in a failure instead
        // of a hang.
        const auto deadline = std::chrono::steady_clock::now() + testsupport::kPatience;
        while (std::chrono::steady_clock::now() < deadline) {
            stand_in->poll();
            w.pull();
            // A frame collected by an earlier wait is found here too, so a message that came
            // before it was asked for is not lost.
            if (auto body = w.take(id)) return decode<T>(std::move(*body));
            // With a step there is no sleep, since each round moves the battle on. Without one,
            // the short sleep gives the loopback sockets time to deliver.
            if (step > 0) stand_in->advance(step);
            else ::usleep(500);
        }
        // The failure is not fatal, and the caller goes on with an empty record. Checks that
        // follow a timeout may therefore fail as well; this message names the cause.
        ADD_FAILURE() << "no message " << id;
        return T{};
    }
    // Polls for a while so that whatever is on its way arrives.
    void settle(std::initializer_list<Wire*> wires) {
        // Fifty rounds with 200 microseconds of sleep each make at least 10 ms. This serves checks
        // that a message does not come, where await() would have nothing to wait for.
        for (int i = 0; i < 50; ++i) {
            stand_in->poll();
            for (Wire* w : wires) w->pull();
            ::usleep(200);
        }
    }

    login::res log_in(Wire& logic, const std::string& uid) {
        login req;
        req.an = uid;
        logic.send(login::id, req);
        return await<login::res>(logic, login::res::id);
    }

    // A player past the first-battle tutorial unless `tutorial`: a player in it always plays a bot.
    Player player(const std::string& uid, const std::string& nick, size_t battle_index = 0, uint32_t exp = 0,
                  bool tutorial = false) {
        Player p;
        // exp and tutorial take effect just when the account is created here. Calling this again
        // for a known uid logs in with the progress the account already has.
        if (!stand_in->accounts().find(uid)) {
            EXPECT_EQ(stand_in->accounts().create(uid, nick), 0u);
            stand_in->accounts().update(stand_in->accounts().find(uid)->pid, [exp, tutorial](server::Account& a) {
                a.exp = exp;
                // Zero leaves the account in the tutorial, where it would get a bot instead of a
                // waiting player, so tests that pair two players need the 1.
                a.novice_guild = tutorial ? 0 : 1;
            });
        }
        p.logic = std::make_unique<Wire>(stand_in->logic().port());
        p.login = log_in(*p.logic, uid);
        EXPECT_EQ(p.login.error, 0u);
        // battle_index counts from 0. Opening this connection tells the battle server nothing
        // about the player; the pid travels in the entry request.
        p.battle = std::make_unique<Wire>(stand_in->battle(battle_index).port());
        return p;
    }

    // Goes over the logic connection, while the entry that uses the answer goes over the battle
    // connection.
    fight_enter_data_req::res fight_data(Player& p, uint32_t mode = 0, uint32_t team = 0) {
        fight_enter_data_req req;
        req.type = mode;
        req.team = team;
        p.logic->send(fight_enter_data_req::id, req);
        return await<fight_enter_data_req::res>(*p.logic, fight_enter_data_req::res::id);
    }

    // Sends the fight data exactly as handed in and does not wait, so a test can pass altered data
    // or another player's and read the answer itself.
    void enter(Player& p, uint32_t type, const fight_enter_datas& datas, uint32_t room = 0) {
        battle_enter_req req;
        req.pid = p.login.pid;
        req.type = type;
        req.room_num = room;
        req.set_datas(datas);
        req.cur_locallanguage = 1;
        p.battle->send(battle_enter_req::id, req);
    }

    // Fight data, then the entry; the first answer 23.
    battle_enter_req::res enter(Player& p, uint32_t type, uint32_t mode = 0, uint32_t room = 0) {
        // Fresh fight data is fetched for each entry. Type is the kind of entry (0 quick match, 1
        // open a room, 2 join one) and mode the kind of battle, and the two are independent.
        const auto data = fight_data(p, mode);
        EXPECT_EQ(data.error, 0u);
        enter(p, type, data.data, room);
        return await<battle_enter_req::res>(*p.battle, battle_enter_req::res::id);
    }

    // Returns the live account, not a copy; a test that needs the earlier state has to copy it.
    const server::Account& account(const Player& p) { return *stand_in->accounts().find(p.login.pid); }

    engine::LogCapture log;
    engine_test::TempDir dir;
    std::unique_ptr<server::StandIn> stand_in;
};

TEST_F(MatchTest, FightDataOfTheChosenTeamWithItsErrors) {
    start();
    Player p = player("u1", "甲", 0, 120);
    const auto ok = fight_data(p, 0, 1);
    ASSERT_EQ(ok.error, 0u);
    const server::Account& a = account(p);
    EXPECT_EQ(ok.data.type, 0u);
    EXPECT_EQ(ok.data.exp, 120u);
    EXPECT_EQ(ok.data.nick, "甲");
    EXPECT_EQ(ok.data.coin, a.coin);
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(ok.data.heros[i].sid, a.teams[1][i]);
    // An all-zero token would mean that the answer was sent without one being issued.
    EXPECT_NE(ok.data.token, proto::Token{});

    // Each case changes the account, asks once and expects an error. Ten co-op tries block when
    // they are dated today (error 2), while the same ten dated day 1 no longer count (error 0).
    struct Case {
        const char* what;
        std::function<void(server::Account&)> change;
        uint32_t mode;
        uint32_t error;
    } cases[] = {
        {"a hero not owned", [](server::Account& a) { a.teams[0][2] = 99; }, 0, 1},
        {"an empty place", [](server::Account& a) { a.teams[0][4] = 0; }, 0, 1},
        {"no co-op tries left", [this](server::Account& a) { a.pve_day = stand_in->accounts().today(), a.pve_day_times = 10; }, 1, 2},
        {"tries of an earlier day", [](server::Account& a) { a.pve_day = 1, a.pve_day_times = 10; }, 1, 0},
        {"an unknown mode", [](server::Account&) {}, 7, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // This has to be a copy: account() returns a reference, which would show the changed
        // account and leave nothing to put back at the end of the case.
        const server::Account saved = account(p);
        stand_in->accounts().update(p.login.pid, c.change);
        EXPECT_EQ(fight_data(p, c.mode).error, c.error);
        stand_in->accounts().update(p.login.pid, [&saved](server::Account& a) { a = saved; });
    }
}

TEST_F(MatchTest, QuickMatchWaitsThenMeetsABotAndLeavingCostsTrophies) {
    start();
    Player p = player("u1", "甲", 0, 100);
    const auto data = fight_data(p);
    // The entry is sent without the waiting overload because two answers with the same id follow:
    // first 2, then 0 once an opponent is found.
    enter(p, 0, data.data);
    EXPECT_EQ(await<battle_enter_req::res>(*p.battle, battle_enter_req::res::id).result, 2u);  // matching
    const double before = stand_in->battles().now();
    const auto res = await<battle_enter_req::res>(*p.battle, battle_enter_req::res::id, 0.05);
    ASSERT_EQ(res.result, 0u);
    // The default wait is 1.5 battle seconds, which is 30 steps of 0.05. The tolerance of 0.11
    // leaves room for about two steps either way.
    EXPECT_NEAR(stand_in->battles().now() - before, 1.5, 0.11);
    EXPECT_EQ(res.pid, p.login.pid);
    EXPECT_EQ(res.pvpexp, 100u);
    // The player starts with 100 SP and a first summon priced at 10; after one summon the price
    // stands at 20, as checked below.
    EXPECT_EQ(res.sp, 100u);
    EXPECT_EQ(res.rand_hero_spneed, 10u);
    EXPECT_GE(res.o_puid, server::BattleService::kFirstBotId);
    EXPECT_FALSE(res.o_nick.empty());
    // The bot: a player of the same account level, five different heroes of the hero table.
    const server::BattleData data_tables(dbconfig::DefaultDir(), engine::Resources::default_root() / "prefabs" / "levelmap");
    // Levels are compared instead of trophies, because the bot's trophies may differ from 100 as
    // long as they fall in the same level.
    EXPECT_EQ(data_tables.level_of(res.o_pvpexp).lvl, data_tables.level_of(100).lvl);
    std::set<uint32_t> kinds;
    for (const auto& h : res.o_heros) {
        EXPECT_NE(data_tables.hero(int32_t(h.sid)), nullptr) << h.sid;
        EXPECT_GE(h.lvl, 1u);
        // A set drops duplicates, so its size is 5 just when the bot's five heroes are all
        // different.
        kinds.insert(h.sid);
    }
    EXPECT_EQ(kinds.size(), 5u);

    // The battle streams; a summon is paid from SP and answered to the summoner.
    const auto spawn = await<battle_monster_enter>(*p.battle, battle_monster_enter::id, 0.05);
    EXPECT_NE(spawn.eid, 0u);
    EXPECT_NE(spawn.eid_o, 0u);
    p.battle->send(battle_rand_hero_req::id);
    // The opponent's summons arrive under the same id, so answers are skipped until one carries
    // the player's own pid.
    auto summon = await<battle_rand_hero_req::res>(*p.battle, battle_rand_hero_req::res::id);
    while (summon.pid != p.login.pid) summon = await<battle_rand_hero_req::res>(*p.battle, battle_rand_hero_req::res::id);
    EXPECT_EQ(summon.error, 0u);
    EXPECT_EQ(summon.rand_hero_spneed, 20u);
    ASSERT_NE(stand_in->battles().battle_of(p.login.pid), nullptr);

    // Leaving loses: the versus fields of a loss, then the account shows it.
    p.battle->send(battle_exit_req::id);
    EXPECT_EQ(await<battle_exit_req::response>(*p.battle, battle_exit_req::response::id).error, 0u);
    const auto result = await<battle_result_nt>(*p.battle, battle_result_nt::id);
    EXPECT_EQ(result.sd.type, 0u);
    EXPECT_EQ(result.fail, 1u);
    // 100 trophies minus 20 leave the 80 expected in the result, at the next login and after the
    // restart.
    EXPECT_EQ(result.fail_exp, 20u);
    EXPECT_EQ(result.sd.cur_exp, 80u);
    EXPECT_EQ(result.sd.pid, p.login.pid);
    EXPECT_EQ(result.sd.o_nick, res.o_nick);
    EXPECT_EQ(result.sd.o_heros, res.o_heros);
    EXPECT_EQ(result.sd.fight_times, 1u);
    EXPECT_EQ(result.sd.fight_times_all, 1u);
    // Once the result is out the battle no longer exists for this player, so a new entry would not
    // be answered with a restore.
    EXPECT_EQ(stand_in->battles().battle_of(p.login.pid), nullptr);
    // The servers have to be polled for a while first; without that, the count of zero could just
    // mean that a chest message was still on its way.
    settle({p.battle.get()});
    EXPECT_EQ(p.battle->count(fight_result_save::res::id), 0u);  // no chest for a loss

    Wire again(stand_in->logic().port());
    const auto next = log_in(again, "u1");
    EXPECT_EQ(next.exp, 80u);
    EXPECT_EQ(next.fight_times, 1u);
    EXPECT_EQ(next.fight_win_times, 0u);
    // A restarted server read it back from its state file.
    stand_in.reset();
    // Starts with default options again, so the state file is the same players.json and the 80
    // trophies can come from nowhere but the disk.
    start();
    Wire restarted(stand_in->logic().port());
    EXPECT_EQ(log_in(restarted, "u1").exp, 80u);
}

TEST_F(MatchTest, APlayerInTheFirstBattleTutorialMeetsItsBotNotAWaitingPlayer) {
    server::StandInOptions o;
    // The wait is long enough for the first player to be still in the queue when the novice
    // enters.
    o.match.match_wait = 2;
    start(o);
    Player waiting = player("u1", "甲", 0, 200);
    Player novice = player("u2", "乙", 0, 0, true);
    EXPECT_EQ(enter(waiting, 0).result, 2u);
    // A player paired on entry gets 0 as the first answer, so the 2 here shows that the novice was
    // put to wait.
    EXPECT_EQ(enter(novice, 0).result, 2u) << "not paired with the player who waits";
    const auto res = await<battle_enter_req::res>(*novice.battle, battle_enter_req::res::id, 0.05);
    ASSERT_EQ(res.result, 0u);
    // Bot ids start at kFirstBotId, so an id from there on tells a bot from an account.
    EXPECT_GE(res.o_puid, server::BattleService::kFirstBotId);
}

TEST_F(MatchTest, TwoPlayersMeetAndTheOneWhoStaysWinsTrophiesCoinsAndAChest) {
    server::StandInOptions o;
    // A long wait keeps a bot from taking the first player's opponent place before the second one
    // enters.
    o.match.match_wait = 30;
    start(o);
    Player a = player("u1", "甲", 0, 200);
    Player b = player("u2", "乙", 0, 40);
    EXPECT_EQ(enter(a, 0).result, 2u);
    // The second player finds an opponent at once, so the first answer is already 0. The first
    // player, who has had the 2, gets the 0 as a second message.
    const auto seen_by_b = enter(b, 0);
    const auto seen_by_a = await<battle_enter_req::res>(*a.battle, battle_enter_req::res::id);
    ASSERT_EQ(seen_by_a.result, 0u);
    ASSERT_EQ(seen_by_b.result, 0u);
    EXPECT_EQ(seen_by_a.o_nick, "乙");
    EXPECT_EQ(seen_by_a.o_puid, b.login.pid);
    EXPECT_EQ(seen_by_a.o_pvpexp, 40u);
    EXPECT_EQ(seen_by_b.o_nick, "甲");
    EXPECT_EQ(seen_by_b.o_puid, a.login.pid);
    // A summon shows on both boards.
    b.battle->send(battle_rand_hero_req::id);
    const auto own = await<battle_rand_hero_req::res>(*b.battle, battle_rand_hero_req::res::id);
    // The whole record is compared: both sides must be told the same entity and the same summoner.
    EXPECT_EQ(await<battle_rand_hero_req::res>(*a.battle, battle_rand_hero_req::res::id), own);
    EXPECT_EQ(own.pid, b.login.pid);

    // Read before the exit, because the reward is credited when the battle ends and would
    // otherwise be counted in.
    const uint32_t coins = account(b).coin;
    a.battle->send(battle_exit_req::id);
    EXPECT_EQ(await<battle_result_nt>(*a.battle, battle_result_nt::id).fail, 1u);
    const auto win = await<battle_result_nt>(*b.battle, battle_result_nt::id);
    EXPECT_EQ(win.fail, 0u);
    EXPECT_EQ(win.reward_exp_base, 30u);
    EXPECT_EQ(win.reward_coin_base, 50u);
    // 40 trophies plus the base reward of 30 make 70; the coins grow by the base reward of 50.
    EXPECT_EQ(win.sd.cur_exp, 70u);
    EXPECT_EQ(win.sd.cur_coin, coins + 50);
    EXPECT_EQ(win.sd.fight_win_times, 1u);
    EXPECT_EQ(win.sd.o_pid, a.login.pid);
    const auto chest = await<fight_result_save::res>(*b.battle, fight_result_save::res::id);
    EXPECT_EQ(chest.slot_index, 1u);  // the first slot holds the starting chest
    // The message and the account must name the same chest: slot_index 1 is the key under which
    // the account keeps it.
    EXPECT_EQ(account(b).tboxs.at(1).sid, chest.sid);
    EXPECT_GE(chest.sid, 1u);
    EXPECT_LE(chest.sid, 4u);
    EXPECT_EQ(account(b).exp, 70u);
    EXPECT_EQ(account(b).fight_keep_win, 1u);
}

// The random arena: no trophies either way, the win counted in the arena's own field and carried by the
// next fight data; chat and emotes reach the other player.
TEST_F(MatchTest, RandomArenaWinsAreCountedAndTrophiesStay) {
    server::StandInOptions o;
    o.match.match_wait = 30;
    start(o);
    Player a = player("u1", "甲", 0, 200);
    Player b = player("u2", "乙", 0, 40);
    // Mode 2 is the random arena. Both players enter with it and are paired by the same
    // wait-then-meet path as in a versus match.
    EXPECT_EQ(enter(a, 0, 2).result, 2u);
    ASSERT_EQ(enter(b, 0, 2).result, 0u);
    ASSERT_EQ(await<battle_enter_req::res>(*a.battle, battle_enter_req::res::id).result, 0u);
    battle_conv_req line;
    line.content = "你好";
    a.battle->send(battle_conv_req::id, line);
    // The sender gets the line back as a response and the opponent gets it as a notice, under two
    // different ids.
    EXPECT_EQ(await<battle_conv_req::res>(*a.battle, battle_conv_req::res::id).content, "你好");
    EXPECT_EQ(await<battle_conv_req::nt>(*b.battle, battle_conv_req::nt::id).content, "你好");
    battle_emoji_req emote;
    emote.emoji_sid = 3;
    b.battle->send(battle_emoji_req::id, emote);
    EXPECT_EQ(await<battle_emoji_req::nt>(*a.battle, battle_emoji_req::nt::id).emoji_sid, 3u);

    a.battle->send(battle_exit_req::id);
    const auto loss = await<battle_result_nt>(*a.battle, battle_result_nt::id);
    EXPECT_EQ(loss.sd.type, 2u);
    EXPECT_EQ(loss.fail, 1u);
    // In the versus mode this loss would cost 20 trophies; here both accounts keep what they had,
    // 200 and 40.
    EXPECT_EQ(loss.fail_exp, 0u);
    EXPECT_EQ(loss.sd.ra_bwin, 0u);
    const auto win = await<battle_result_nt>(*b.battle, battle_result_nt::id);
    EXPECT_EQ(win.fail, 0u);
    EXPECT_EQ(win.sd.ra_bwin, 1u);
    EXPECT_EQ(win.reward_exp_base, 0u);
    EXPECT_EQ(win.sd.cur_exp, 40u);
    EXPECT_EQ(account(a).exp, 200u);
    // Fight data is asked for anew after the battle, so the count comes from the stored account
    // and not from the battle that just ended.
    EXPECT_EQ(fight_data(b, 2).data.ra_wt, 1u);
    EXPECT_EQ(fight_data(a, 2).data.ra_wt, 0u);
}

TEST_F(MatchTest, RoomsByNumber) {
    start();
    Player host = player("u1", "甲", 1);
    const auto created = enter(host, 1);
    ASSERT_EQ(created.result, 5u);
    // The number's upper 16 bits hold the battle server, counted from 1, so a room on the second
    // server has a number from 131072 (2 times 65536) upward.
    EXPECT_EQ(created.room_num >> 16, 2u);  // the second battle server holds it
    EXPECT_EQ(stand_in->battles().rooms(), 1u);

    Player stranger = player("u3", "丙", 1);
    // Just one room is open, so the next number belongs to none.
    EXPECT_EQ(enter(stranger, 2, 0, created.room_num + 1).result, 1u);  // no such room

    Player coop = player("u4", "丁", 1);
    // The room was opened with mode 0 and this player comes with mode 1. The refusal must leave
    // the room open, since the guest below still joins it.
    EXPECT_EQ(enter(coop, 2, 1, created.room_num).result, 7u);  // a co-op player at a versus room

    Player guest = player("u2", "乙", 1);
    // The guest's answer to the join is already the start of the battle, while the host, who was
    // told 5 before, gets the start as a further message.
    const auto joined = enter(guest, 2, 0, created.room_num);
    ASSERT_EQ(joined.result, 0u);
    const auto host_start = await<battle_enter_req::res>(*host.battle, battle_enter_req::res::id);
    ASSERT_EQ(host_start.result, 0u);
    EXPECT_EQ(host_start.o_puid, guest.login.pid);
    EXPECT_EQ(joined.o_puid, host.login.pid);
    // A room is given up when its battle starts, so its number can't admit a third player.
    EXPECT_EQ(stand_in->battles().rooms(), 0u);

    // Cancelling: a waiting room goes; nothing to cancel; a battle has begun.
    Player other = player("u5", "戊", 1);
    const auto room2 = enter(other, 1);
    ASSERT_EQ(room2.result, 5u);
    // The order matters: the first cancel dissolves the room (0), the second from the same player
    // finds nothing left (1), and the host is already in a battle (2).
    struct Case {
        Player* who;
        uint32_t stat;
    } cases[] = {{&other, 0}, {&other, 1}, {&host, 2}};
    for (const Case& c : cases) {
        c.who->battle->send(battle_enter_cancel_id);
        EXPECT_EQ(await<battle_enter_cancel_response>(*c.who->battle, battle_enter_cancel_response::id).stat, c.stat);
    }
    EXPECT_EQ(enter(stranger, 2, 0, room2.room_num).result, 1u);  // dissolved
}

TEST_F(MatchTest, EntryAnswers) {
    server::StandInOptions o;
    // Full servers are numbered from 1, while player() takes an index from 0, so this entry closes
    // the server at index 0.
    o.match.full_servers = {1};
    // With no wait a bot joins at once, and an accepted entry is answered with 0 straight away.
    o.match.match_wait = 0;
    start(o);
    Player p = player("u1", "甲", 0);
    EXPECT_EQ(enter(p, 0).result, 8u);  // the first battle server is full

    Player q = player("u2", "乙", 1);
    auto data = fight_data(q);
    auto forged = data.data;
    // One flipped bit is enough to make the token a different one; the rest of the data stays as
    // issued.
    forged.token[0] ^= 1;
    enter(q, 0, forged);
    EXPECT_EQ(await<battle_enter_req::res>(*q.battle, battle_enter_req::res::id).result, 1u);
    // Fight data of another player is refused too.
    const auto others = fight_data(p);
    // The token here is genuine but was issued to p, so this shows that a token counts just for
    // the player it was issued to.
    enter(q, 0, others.data);
    EXPECT_EQ(await<battle_enter_req::res>(*q.battle, battle_enter_req::res::id).result, 1u);
    // The client's copy of the data is not believed: the issued one is played.
    auto doctored = data.data;
    doctored.heros[0].lvl = 18;
    // The token is q's own and unchanged, so the entry is accepted, even after the two refusals
    // before it.
    enter(q, 0, doctored);
    EXPECT_EQ(await<battle_enter_req::res>(*q.battle, battle_enter_req::res::id).result, 0u);
    // The deck in the running battle must show the issued level and not the 18 the client sent.
    EXPECT_EQ(stand_in->battles().battle_of(q.login.pid)->setup(0).deck[0].lvl, data.data.heros[0].lvl);
    // A second entry while the battle runs: restore it.
    EXPECT_EQ(enter(q, 0).result, 3u);
    Player r = player("u3", "丙", 1);
    // Type 9 is not a known kind of entry. A new player is used because q has a battle running and
    // would get 3.
    EXPECT_EQ(enter(r, 9).result, 6u);
}

TEST_F(MatchTest, RestoreRejoinsTheRunningBattleUntilItEnds) {
    server::StandInOptions o;
    o.match.match_wait = 0;
    start(o);
    Player p = player("u1", "甲", 0, 100);
    ASSERT_EQ(enter(p, 0).result, 0u);
    p.battle->send(battle_rand_hero_req::id);
    auto summon = await<battle_rand_hero_req::res>(*p.battle, battle_rand_hero_req::res::id);
    while (summon.pid != p.login.pid) summon = await<battle_rand_hero_req::res>(*p.battle, battle_rand_hero_req::res::id);
    ASSERT_EQ(summon.error, 0u);
    // Waits until a monster is on the board, so the battle is well under way when the connection
    // drops.
    await<battle_monster_enter>(*p.battle, battle_monster_enter::id, 0.05);

    // The client goes away; the battle runs on.
    p.battle.reset();
    // Forty steps of 0.05 let 2 seconds of battle pass with no client connected.
    for (int i = 0; i < 40; ++i) {
        stand_in->poll();
        stand_in->advance(0.05);
    }
    auto back = std::make_unique<Wire>(stand_in->battle(0).port());
    // The restore request identifies the player by pid and by the token from the login, not by a
    // token from the fight data.
    battle_restore_req req;
    req.pid = p.login.pid;
    req.token = p.login.token;
    req.token[3] ^= 0x40;
    back->send(battle_restore_req::id, req);
    EXPECT_EQ(await<battle_restore_req::res>(*back, battle_restore_req::res::id).result, 1u);  // not its login's token
    req.token = p.login.token;
    back->send(battle_restore_req::id, req);
    const auto restored = await<battle_restore_req::res>(*back, battle_restore_req::res::id);
    // 2 means that the battle is still running and its state follows in the same answer. The
    // earlier refusal on this connection must not stand in the way.
    ASSERT_EQ(restored.result, 2u);
    EXPECT_EQ(restored.type, 0u);
    EXPECT_EQ(restored.player1.pid, p.login.pid);
    EXPECT_EQ(restored.player1.nick, "甲");
    ASSERT_EQ(restored.player1.hero_entities.size(), 1u);
    // The hero keeps the entity id it got at the summon, so the returning client is shown the same
    // hero and not a new one.
    EXPECT_EQ(restored.player1.hero_entities[0].eid, summon.eid);
    EXPECT_EQ(restored.player1.rand_hero_need_sp, 20u);
    EXPECT_GE(restored.player2.pid, server::BattleService::kFirstBotId);
    EXPECT_EQ(restored.player1.heros.size(), 5u);
    // The stream goes on to the new connection.
    await<battle_monster_sync_pos>(*back, battle_monster_sync_pos::id, 0.05);

    // Away again until the battle is over: the result is kept on the account, and the next restore says so once.
    Wire last(stand_in->battle(0).port());
    back.reset();
    // The battle has to end by itself within 3000 steps of one second. The bound stops the loop if
    // it does not, and the assertion below then reports it.
    for (int i = 0; i < 3000 && stand_in->battles().battle_of(p.login.pid); ++i) {
        stand_in->poll();
        stand_in->advance(1.0);
    }
    ASSERT_EQ(stand_in->battles().battle_of(p.login.pid), nullptr);
    // The same request is sent twice: 0 tells once that the battle has ended, then 1 says there is
    // nothing to restore.
    for (uint32_t expected : {0u, 1u}) {
        last.send(battle_restore_req::id, req);
        EXPECT_EQ(await<battle_restore_req::res>(last, battle_restore_req::res::id).result, expected);
    }
    // The battle is counted once, although the player was away when it ended and asked twice
    // afterwards.
    EXPECT_EQ(account(p).fight_times, 1u);
}

TEST(ServerOptions, BattleOptions) {
    // The defaults of this struct are the options' own defaults, so a case names just what
    // differs. For a refused case they are not looked at.
    struct Case {
        std::vector<std::string_view> args;
        bool ok;
        uint64_t seed = 1;
        double wait = 1.5;
        std::set<uint32_t> full = {};
    } cases[] = {
        {{}, true},
        {{"--seed", "0"}, true, 0},
        {{"--seed", "18446744073709551615"}, true, 18446744073709551615ull},
        {{"--seed", "18446744073709551616"}, false},
        {{"--seed", "-1"}, false},
        {{"--seed"}, false},
        {{"--match-wait", "0"}, true, 1, 0},
        {{"--match-wait", "2.5"}, true, 1, 2.5},
        {{"--match-wait", "61"}, false},
        {{"--match-wait", "nan"}, false},
        {{"--match-wait", "1s"}, false},
        {{"--full-battle-server", "1", "--full-battle-server", "3"}, true, 1, 1.5, {1, 3}},
        {{"--full-battle-server", "0"}, false},
        {{"--full-battle-server", "17"}, false},
    };
    // The largest 64-bit seed, 18446744073709551615, passes and one more is refused instead of
    // wrapping to 0. Server numbers 0 and 17 and a wait of 61 lie outside the accepted ranges.
    for (const Case& c : cases) {
        std::string error;
        const auto options = server::parse_server_options(c.args, error);
        SCOPED_TRACE(c.args.empty() ? "(none)" : std::string(c.args[0]) + " " + (c.args.size() > 1 ? std::string(c.args[1]) : ""));
        ASSERT_EQ(options.has_value(), c.ok) << error;
        // A refused line has no options to compare, so the case ends here.
        if (!options) continue;
        EXPECT_EQ(options->seed, c.seed);
        EXPECT_DOUBLE_EQ(options->match_wait, c.wait);
        EXPECT_EQ(options->full_battle_servers, c.full);
    }
}

// --starter-cards N: a new account's starting heroes hold N cards each (the gallery shows a level-up).
TEST_F(MatchTest, StarterCardsGoToEveryStartingHeroOfANewAccount) {
    struct Case {
        std::vector<std::string_view> args;
        std::optional<uint32_t> cards;  // nothing: refused
    };
    // An empty optional marks a refused argument. 9999 is the largest count accepted here and
    // 10000 the first refused; without the option the count is 0.
    for (const Case& c : {Case{{}, 0}, Case{{"--starter-cards", "20"}, 20}, Case{{"--starter-cards", "9999"}, 9999},
                          Case{{"--starter-cards", "10000"}, std::nullopt}, Case{{"--starter-cards", "-1"}, std::nullopt},
                          Case{{"--starter-cards"}, std::nullopt}}) {
        std::string error;
        const auto options = server::parse_server_options(c.args, error);
        SCOPED_TRACE(c.args.size() > 1 ? std::string(c.args[1]) : "(none)");
        ASSERT_EQ(options.has_value(), c.cards.has_value()) << error;
        if (options) {
            EXPECT_EQ(options->starter_cards, *c.cards);
        }
    }
    server::StandInOptions o;
    // The option has to be set before start(), as it acts when an account is created.
    o.starter_cards = 20;
    start(o);
    ASSERT_EQ(stand_in->accounts().create("carded", "carded"), 0u);
    const server::Account* a = stand_in->accounts().find("carded");
    ASSERT_NE(a, nullptr);
    // Without this check an account with no heroes would pass the loop below without a single
    // comparison.
    ASSERT_FALSE(a->heros.empty());
    for (const auto& h : a->heros) EXPECT_EQ(h.cards, 20u) << h.sid;
}

}  // namespace

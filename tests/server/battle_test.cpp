// The stand-in's battle without sockets: path lengths from the shipped level maps, monsters walking to the
// end of the path, summons and level-ups paid from SP, the end, the restore view, and determinism.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <set>

#include "core/data/dbconfig.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "server/Battle.h"
#include "server/BattleData.h"
#include "tests/engine/temp_dir.h"

namespace {

using namespace Protocal;
using server::Battle;
using server::BattleData;

std::filesystem::path levelmaps() { return engine::Resources::default_root() / "prefabs" / "levelmap"; }

const BattleData& shipped() {
    static const BattleData data(dbconfig::DefaultDir(), levelmaps());
    return data;
}

// What one side received, in order.
struct Frame {
    uint32_t id;
    std::vector<uint8_t> body;
};

template <typename T>
T decode(const Frame& f) {
    std::vector<uint8_t> copy = f.body;
    ByteStream in(copy);
    T record = proto::read<T>(in);
    EXPECT_EQ(in.mSeek, in.mCapacity) << "message " << f.id << " not read to its end";
    return record;
}

class BattleTest : public testing::Test {
protected:
    std::unique_ptr<Battle> make(uint32_t mode = 0, uint64_t seed = 7, bool bot = true, const BattleData& data = shipped()) {
        std::array<Battle::SideSetup, 2> sides;
        sides[0] = {10001, "甲", 0, {{{1, 1}, {2, 1}, {3, 1}, {4, 1}, {7, 3}}}, false};
        sides[1] = {3000000001ull, "乙", 40, {{{1, 2}, {2, 2}, {3, 2}, {4, 2}, {5, 2}}}, bot};
        const std::string map = data.map_of(mode, sides[0].exp, sides[1].exp);
        return std::make_unique<Battle>(data, mode, map, sides, seed,
                                        [this](int side, uint32_t id, const std::function<void(ByteStream&)>& write) {
                                            ByteStream out(20476);
                                            write(out);
                                            got[side].push_back({id, std::vector<uint8_t>(out.mBuff, out.mBuff + out.mSeek)});
                                        });
    }
    // Steps until the side has received a message with this id; its frame, or nothing after `limit` seconds.
    std::optional<Frame> run_until(Battle& b, int side, uint32_t id, double limit = 120) {
        size_t seen = got[side].size();
        while (b.time() < limit && !b.over()) {
            b.step();
            for (; seen < got[side].size(); ++seen)
                if (got[side][seen].id == id) return got[side][seen];
        }
        return std::nullopt;
    }
    std::vector<Frame> of(int side, uint32_t id) {
        std::vector<Frame> out;
        for (const Frame& f : got[side])
            if (f.id == id) out.push_back(f);
        return out;
    }

    engine::LogCapture log;
    std::map<int, std::vector<Frame>> got;
};

TEST(BattleData, PathLengthsOfTheLevelMapsAgreeWithTheLevelTable) {
    const BattleData& data = shipped();
    ASSERT_FALSE(data.levels().empty());
    for (const auto& level : data.levels())
        for (uint32_t mode = 0; mode < 4; ++mode) {
            const std::string& map = AccountLvl::MapOf(level, int(mode));
            const float table[] = {level.pvp_pathl, level.pve_pathl, level.ra_pathl, level.gpvp_pathl};
            SCOPED_TRACE(map);
            ASSERT_TRUE(std::filesystem::exists(levelmaps() / (map + ".json")));
            for (int side = 0; side < 2; ++side) EXPECT_NEAR(data.path_length(map, mode, side), table[mode], 1e-3);
        }
    // The map follows the larger experience.
    EXPECT_EQ(data.map_of(0, 0, 1900), "pvp_bamboo");
    EXPECT_EQ(data.map_of(1, 1900, 0), "pve_bamboo");
    EXPECT_EQ(data.map_of(2, 0, 0), "ra_garden");
    EXPECT_EQ(data.map_of(4, 0, 0), "");
}

TEST(BattleData, ReadsTheWaypointsOfATemplateAndFallsBackToTheTable) {
    engine::LogCapture log;
    engine_test::TempDir dir;
    // Waypoints under a scaled parent, one of them two levels down.
    std::ofstream(dir / "pvp_meadow.json") << R"({"name":"m","components":[{"type":"scenesManager",
        "waypoints1":["p/0","p/1","p/q/2"],"waypoints2":["p/0","p/1"]}],
        "children":[{"name":"p","scale":[2,1,1],"children":[{"name":"0","position":[0,0,0]},
        {"name":"1","position":[3,0,0]},{"name":"q","position":[3,0,0],"children":[{"name":"2","position":[0,0,4]}]}]}]})";
    std::ofstream(dir / "pve_meadow.json") << "{ not json";
    const BattleData data(dbconfig::DefaultDir(), dir.path());
    EXPECT_NEAR(data.path_length("pvp_meadow", 0, 0), 10.0f, 1e-4);  // 6, then 4
    EXPECT_NEAR(data.path_length("pvp_meadow", 0, 1), 6.0f, 1e-4);
    EXPECT_NEAR(data.path_length("pve_meadow", 1, 0), 36.0f, 1e-4);  // the table's
    EXPECT_NEAR(data.path_length("ra_garden", 2, 0), 30.0f, 1e-4);   // no template: the table's
    EXPECT_NEAR(data.path_length("../pvp_meadow", 0, 0), 36.0f, 1e-4);  // no paths outside the folder
}

TEST_F(BattleTest, MonstersWalkTheWholePathThenCostAHeart) {
    auto b = make();
    const auto spawn = run_until(*b, 0, battle_monster_enter::id);
    ASSERT_TRUE(spawn);
    const auto enter = decode<battle_monster_enter>(*spawn);
    EXPECT_NEAR(b->time(), Battle::kFirstSpawn, Battle::kTick);
    // The other side sees the same monster with the two paths swapped.
    const auto other = decode<battle_monster_enter>(of(1, battle_monster_enter::id).front());
    EXPECT_EQ(other.eid, enter.eid_o);
    EXPECT_EQ(other.eid_o, enter.eid);
    EXPECT_EQ(other.sid, enter.sid);
    ASSERT_NE(shipped().monster(int32_t(enter.sid)), nullptr);
    EXPECT_FLOAT_EQ(enter.mspeed, shipped().monster(int32_t(enter.sid))->mspeed);

    // Nobody defends the own path: the first monster reaches its end when it has walked the path.
    std::optional<battle_monster_toend> end;
    while (!end && b->time() < 120) {
        const auto f = run_until(*b, 0, battle_monster_toend::id);
        ASSERT_TRUE(f);
        const auto e = decode<battle_monster_toend>(*f);
        if (e.eid == enter.eid) end = e;
    }
    ASSERT_TRUE(end);
    const double walked = (b->time() - Battle::kFirstSpawn) * double(enter.mspeed);
    EXPECT_NEAR(walked, b->path_length(0), double(enter.mspeed) * Battle::kTick + 1e-6);
    EXPECT_EQ(end->lifec, shipped().rules().hearts - 1);
    // Every sync before that put it on the path, whole hundredths of the distance.
    for (const Frame& f : of(0, battle_monster_sync_pos::id))
        for (const auto& m : decode<battle_monster_sync_pos>(f).monsters)
            EXPECT_LE(m.idist, uint32_t(std::lround(b->path_length(0) * 100)));
    EXPECT_FALSE(of(0, battle_monster_sync_pos::id).empty());
    // The start notices came first.
    ASSERT_GE(got[0].size(), 2u);
    EXPECT_EQ(got[0][0].id, battle_start_round_nt::id);
    EXPECT_EQ(got[0][1].id, 82u);
    const auto warning = decode<battle_boss_warning_nt>(got[0][1]);
    EXPECT_EQ(warning.cd, uint32_t(Battle::kBossAfter));
    EXPECT_GE(warning.boss_sid, 3001u);
}

TEST_F(BattleTest, TheBossComesAtTheEndOfItsCountdownAndTheNextOneIsAnnounced) {
    BattleData data = shipped();
    server::BattleRules rules = data.rules();
    rules.hearts = 1000;  // nobody defends: the battle must last until the boss
    data.set_rules(rules);
    auto b = make(0, 7, false, data);
    const auto first = decode<battle_boss_warning_nt>(*run_until(*b, 0, 82, 1));
    std::optional<battle_monster_enter> boss;
    while (!boss && b->time() < Battle::kBossAfter + 1) {
        const auto f = run_until(*b, 0, battle_monster_enter::id, Battle::kBossAfter + 1);
        ASSERT_TRUE(f);
        const auto m = decode<battle_monster_enter>(*f);
        if (m.sid == first.boss_sid) boss = m;
    }
    ASSERT_TRUE(boss);
    EXPECT_NEAR(b->time(), Battle::kBossAfter, Battle::kTick);
    const auto next = decode<battle_boss_warning_nt>(of(0, 82).back());
    EXPECT_EQ(of(0, 82).size(), 2u);
    EXPECT_EQ(next.cd, uint32_t(Battle::kBossAfter));
}

TEST_F(BattleTest, TheSideOutOfHeartsLoses) {
    auto b = make();
    while (!b->over() && b->time() < 600) b->step();
    ASSERT_TRUE(b->over());
    EXPECT_EQ(b->outcome().how, Battle::End::hearts);
    const int loser = b->outcome().loser;
    ASSERT_TRUE(loser == 0 || loser == 1);
    EXPECT_EQ(b->lives(loser), 0u);
    EXPECT_EQ(b->monsters_on_path(0) + b->monsters_on_path(1), 0u);
    const size_t before = got[0].size();
    b->step();
    b->summon(0);
    EXPECT_EQ(got[0].size(), before + 1);  // only the refusal
    EXPECT_EQ(decode<battle_rand_hero_req::res>(got[0].back()).error, 3u);
}

TEST_F(BattleTest, SummonsArePaidFromSpAndGrowInCost) {
    auto b = make(0, 7, false);
    struct Expect {
        uint32_t error, sp, next;
    };
    const server::BattleRules& r = shipped().rules();
    uint32_t sp = r.start_sp, cost = r.summon_base;
    std::vector<Expect> table;
    while (sp >= cost) {
        sp -= cost;
        cost += r.summon_add;
        table.push_back({0, sp, cost});
    }
    table.push_back({1, 0, 0});
    std::set<std::pair<uint32_t, uint32_t>> places;
    for (const Expect& e : table) {
        b->summon(0);
        const auto res = decode<battle_rand_hero_req::res>(got[0].back());
        ASSERT_EQ(res.error, e.error);
        if (e.error != 0) break;
        EXPECT_EQ(res.pid, 10001u);
        EXPECT_EQ(res.sp, e.sp);
        EXPECT_EQ(res.rand_hero_spneed, e.next);
        EXPECT_LT(res.row, 5u);
        EXPECT_LT(res.col, 3u);
        EXPECT_TRUE(places.insert({res.row, res.col}).second);
        const auto& deck = b->setup(0).deck;
        EXPECT_TRUE(std::any_of(deck.begin(), deck.end(), [&](const auto& h) { return h.sid == res.sid; }));
        // The other side sees the same hero with the summoner's id.
        EXPECT_EQ(decode<battle_rand_hero_req::res>(got[1].back()), res);
    }
    EXPECT_EQ(b->heroes_on_board(0), table.size() - 1);
    EXPECT_EQ(of(1, battle_rand_hero_req::res::id).size(), table.size() - 1);  // refusals go to the asker only
}

TEST_F(BattleTest, LevelUpsCostTheirTableSp) {
    auto b = make(0, 7, false);
    ASSERT_GE(b->sp(0), shipped().rules().lvlup_cost[2]);
    struct Case {
        uint32_t sid, error;
    } cases[] = {{99, 3}, {1, 0}, {1, 1}};
    for (const Case& c : cases) {
        b->level_up(0, c.sid);
        const auto res = decode<battle_hero_lvlup_req::res>(got[0].back());
        EXPECT_EQ(res.error, c.error) << c.sid;
        if (res.error != 0) continue;
        EXPECT_EQ(res.lvl, 2u);
        EXPECT_EQ(res.who, 1u);
        EXPECT_EQ(res.sp, shipped().rules().start_sp - shipped().rules().lvlup_cost[2]);
        const auto seen = decode<battle_hero_lvlup_req::res>(got[1].back());
        EXPECT_EQ(seen.who, 0u);
        EXPECT_EQ(seen.hero_sid, 1u);
    }
}

TEST_F(BattleTest, TwoEqualHeroesMergeIntoOneWithAStarMore) {
    BattleData data = shipped();
    server::BattleRules rules = data.rules();
    rules.start_sp = 100000;
    data.set_rules(rules);
    auto b = make(0, 7, false, data);
    std::vector<battle_rand_hero_req::res> board;
    for (int i = 0; i < 6; ++i) {  // six heroes of five kinds: two of them are alike
        b->summon(0);
        board.push_back(decode<battle_rand_hero_req::res>(got[0].back()));
    }
    std::optional<std::pair<battle_rand_hero_req::res, battle_rand_hero_req::res>> pair;
    std::optional<std::pair<uint32_t, uint32_t>> unlike;
    for (size_t i = 0; i < board.size(); ++i)
        for (size_t j = i + 1; j < board.size(); ++j) {
            if (board[i].sid == board[j].sid && !pair) pair = {board[i], board[j]};
            if (board[i].sid != board[j].sid && !unlike) unlike = {board[i].eid, board[j].eid};
        }
    ASSERT_TRUE(pair && unlike);
    const size_t other_side = got[1].size();
    b->merge(0, unlike->first, unlike->second);
    EXPECT_EQ(decode<battle_hero_merge_req::res>(got[0].back()).error, 1u);
    EXPECT_EQ(got[1].size(), other_side);  // refusals go to the asker only
    b->merge(0, pair->first.eid, pair->second.eid);
    const auto res = decode<battle_hero_merge_req::res>(got[0].back());
    ASSERT_EQ(res.error, 0u);
    EXPECT_EQ(res.pid, 10001u);
    EXPECT_EQ(res.stars, 2u);
    EXPECT_EQ(res.from, pair->first.eid);
    EXPECT_EQ(res.to, pair->second.eid);
    EXPECT_EQ(res.row, pair->second.row);
    EXPECT_EQ(res.col, pair->second.col);
    EXPECT_EQ(res.mcount_hero_sid, pair->first.sid);
    EXPECT_EQ(res.mcount, 1u);
    EXPECT_EQ(decode<battle_hero_merge_req::res>(got[1].back()), res);
    EXPECT_EQ(b->heroes_on_board(0), board.size() - 1);
    b->merge(0, pair->first.eid, res.eid);  // the merged heroes are gone
    EXPECT_EQ(decode<battle_hero_merge_req::res>(got[0].back()).error, 1u);
}

TEST_F(BattleTest, HeroesHitTheLeadingMonsterAndKillsPaySp) {
    auto b = make(0, 7, false);
    b->summon(0);
    b->summon(0);
    const uint32_t sp_after_summons = b->sp(0);
    const auto f = run_until(*b, 0, battle_atk::id);
    ASSERT_TRUE(f);
    const auto atk = decode<battle_atk>(*f);
    ASSERT_EQ(atk.hits.size(), 1u);
    EXPECT_EQ(atk.hits[0].atype, 1u);
    EXPECT_GT(atk.hits[0].hurts, 0u);
    // Keep going until a kill: the SP of the kill comes with it, to each side its own.
    std::optional<battle_atk> kill;
    while (!kill && b->time() < 60) {
        const auto g = run_until(*b, 0, battle_atk::id, 60);
        ASSERT_TRUE(g);
        const auto a = decode<battle_atk>(*g);
        if (a.hits[0].hp == 0) kill = a;
    }
    ASSERT_TRUE(kill);
    EXPECT_TRUE(kill->hassp);
    EXPECT_EQ(kill->hits[0].spAdd, Battle::kKillSp);
    EXPECT_EQ(kill->sp, sp_after_summons + Battle::kKillSp);
    const auto seen = decode<battle_atk>(of(1, battle_atk::id).back());
    EXPECT_EQ(seen.sp, b->sp(1));
}

TEST_F(BattleTest, RestoreViewListsTheRequesterFirst) {
    auto b = make(0, 7, false);
    b->summon(0);
    b->summon(1);
    b->summon(1);
    b->level_up(1, 1);
    ASSERT_TRUE(run_until(*b, 0, battle_monster_sync_pos::id, 10));
    const auto view = b->restore_view(1);
    EXPECT_EQ(view.result, 2u);
    EXPECT_EQ(view.type, 0u);
    EXPECT_EQ(view.player1.pid, 3000000001ull);
    EXPECT_EQ(view.player2.pid, 10001u);
    EXPECT_EQ(view.player1.hero_entities.size(), 2u);
    EXPECT_EQ(view.player2.hero_entities.size(), 1u);
    EXPECT_EQ(view.player1.heros.size(), 5u);
    EXPECT_EQ(view.player1.sp, b->sp(1));
    EXPECT_EQ(view.player1.rand_hero_need_sp, b->summon_cost(1));
    EXPECT_EQ(view.player1.lifec, b->lives(1));
    EXPECT_EQ(view.player1.nick, "乙");
    EXPECT_EQ(view.player1.monsters.size(), b->monsters_on_path(1));
    EXPECT_NE(view.warning_boss_sid, 0u);
    EXPECT_EQ(view.boss_cd, uint32_t(std::ceil(Battle::kBossAfter - b->time())));
    // It survives the wire.
    ByteStream out(20476);
    proto::write(out, view);
    ByteStream in(out.mBuff, out.mSeek);
    EXPECT_EQ(proto::read<battle_restore_req::res>(in), view);
}

TEST_F(BattleTest, TheSameSeedPlaysTheSameBattle) {
    auto play = [this](uint64_t seed) {
        got.clear();
        auto b = make(0, seed);
        for (int i = 0; i < 1200; ++i) {
            if (i % 40 == 0) b->summon(0);
            b->step();
        }
        std::vector<uint8_t> all;
        for (const Frame& f : got[0]) {
            all.push_back(uint8_t(f.id));
            all.insert(all.end(), f.body.begin(), f.body.end());
        }
        return all;
    };
    const auto first = play(11);
    EXPECT_EQ(play(11), first);
    EXPECT_NE(play(12), first);
}

TEST_F(BattleTest, ModesEndTheirOwnWay) {
    {  // leaving loses
        auto b = make(0);
        b->step();
        b->exit(1);
        EXPECT_EQ(b->outcome().how, Battle::End::exit);
        EXPECT_EQ(b->outcome().loser, 1);
    }
    {  // co-op: rounds with their banners; nobody loses alone
        got.clear();
        auto b = make(1);
        const auto round2 = run_until(*b, 0, battle_start_round_nt::id, 1);
        ASSERT_TRUE(round2);
        EXPECT_EQ(decode<battle_start_round_nt>(*round2).rounds, 1u);
        EXPECT_EQ(decode<battle_boss_warning_nt>(of(0, 82).front()).cd, Battle::kCoopBossRound);
        while (!b->over() && b->time() < 900) b->step();
        ASSERT_TRUE(b->over());
        EXPECT_EQ(b->outcome().loser, -1);
    }
    {  // master tournament: a clock counting its time down
        got.clear();
        auto b = make(3);
        while (!b->over() && b->time() < 900) b->step();
        ASSERT_TRUE(b->over());
        EXPECT_FALSE(of(0, 87).empty());
        EXPECT_EQ(decode<battle_great_pvp_rtime>(of(0, 87).front()).cd, uint32_t(Battle::kMasterLength));
    }
}

}  // namespace

// A live versus battle from the lobby to its result, recorded; the history lists it, and a tap on its row
// replays it through the same handlers to the same board at 1, 2 and 4 times the speed. The board is
// compared just before the result clears it: entities, stars, positions, hit points, hearts and SP.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "battle/SpCollect.h"
#include "battle/scenesManager.h"
#include "core/protocol/BattleMsg.h"
#include "match/BattleReview.h"
#include "match/BoardDigest.h"
#include "match/Combatlog.h"
#include "match/UIjiesuan.h"
#include "tests/engine/temp_dir.h"
#include "tests/match/match_fixture.h"

namespace match_test {
namespace {

// Goes in as the pid of the opposing side's summons. The test's own side uses 1001, which is also
// the prefix of the replay's file name.
constexpr uint64_t kOther = 2002;
constexpr int kMonster = 1001;

// One living entity in a form that can be compared and printed. Heroes fill stars, row and col;
// monsters fill hp and dist. The fields of the other kind stay zero, so one equality serves both.
struct Piece {
    int id, sid, side, stars, row, col, hp;
    float dist;
    // Compares dist exactly as well, so a caller that tolerates drift has to level dist first.
    friend bool operator==(const Piece&, const Piece&) = default;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Piece;
// without it a failed comparison would print raw bytes.
void PrintTo(const Piece& p, std::ostream* os) {
    *os << "{" << p.id << " sid " << p.sid << " side " << p.side << " stars " << p.stars << " at " << p.row << ","
        << p.col << " hp " << p.hp << " dist " << p.dist << "}";
}

// A default Board has taken false, which tells "there was no board" apart from a board with no
// pieces.
struct Board {
    std::vector<Piece> pieces;
    int life1 = 0, life2 = 0;
    uint32_t sp = 0;
    bool taken = false;
};

Board Snapshot() {
    Board b;
    scenesManager* sm = scenesManager::inst;
    if (!sm) return b;
    b.taken = true;
    for (const auto& e : sm->mAllEntities) {
        // Entities marked dead can still be in the list; they are no part of the comparison.
        if (e->death) continue;
        Piece p{int(e->id), e->sid, e->teamIdx, 0, 0, 0, 0, 0};
        if (e->IsHero()) {
            auto* h = static_cast<scenesManager::Hero*>(e.get());
            p.stars = h->stars;
            p.row = h->row;
            p.col = h->col;
        } else {
            auto* m = static_cast<scenesManager::Monster*>(e.get());
            p.hp = m->mCurHp();
            p.dist = m->pathdist;
        }
        b.pieces.push_back(p);
    }
    // ExpectSameBoard pairs pieces by index, so both snapshots need an order that does not depend
    // on how the entity list is arranged.
    std::sort(b.pieces.begin(), b.pieces.end(), [](const Piece& x, const Piece& y) { return x.id < y.id; });
    b.life1 = sm->mTeam1.life;
    b.life2 = sm->mTeam2.life;
    b.sp = SpCollect::CurSp();
    return b;
}

// The size assertion guards the indexing below. A failed ASSERT leaves just this function; the
// calling test goes on.
void ExpectSameBoard(const Board& live, const Board& replayed, double scale) {
    SCOPED_TRACE(testing::Message() << "at " << scale << "x");
    ASSERT_TRUE(replayed.taken);
    ASSERT_EQ(live.pieces.size(), replayed.pieces.size());
    for (size_t i = 0; i < live.pieces.size(); ++i) {
        Piece a = live.pieces[i], b = replayed.pieces[i];
        // Monsters walk between the server's positions by the frame clock: allow a few frames of walk.
        EXPECT_NEAR(a.dist, b.dist, 0.3) << i;
        // Levelled on the copies, after the tolerant check, so that the exact comparison covers
        // the remaining fields.
        a.dist = b.dist = 0;
        EXPECT_EQ(a, b) << i;
    }
    EXPECT_EQ(live.life1, replayed.life1);
    EXPECT_EQ(live.life2, replayed.life2);
    EXPECT_EQ(live.sp, replayed.sp);
}

class ReplayRoadTest : public MatchTest {
protected:
    void SetUp() override {
        MatchTest::SetUp();
        prefs().open(dir.path() / "prefs.json");
    }

    // Takes the board just before the result clears it: wraps the result handler that the board of the
    // battle registered.
    void take_board_at_result() {
        // Call this once the battle's board exists and before its result arrives, again for each
        // new battle.
        ASSERT_NE(scenesManager::inst, nullptr);
        // A copy, because the table entry is replaced next and the wrapper must still be able to
        // call the handler.
        NetSession::onmsg_t original = NetSession::mMsgL[Protocal::battle_result_nt::id];
        ASSERT_TRUE(original);
        NetSession::mMsgL[Protocal::battle_result_nt::id] = [this, original](NetSession* ns, ByteStream& body, uint32_t id) {
            boards.push_back(Snapshot());
            digests.push_back(BoardDigest::Take());
            original(ns, body, id);
        };
    }

    // Frames of the live battle, each after `frames` frames of 1/45 s.
    void live(int frames, uint32_t id, const net_test::Bytes& body) {
        // The wait comes before the message: a 10 here lets 10 frames, about 0.22 s, pass on the
        // board as it was, and then the message lands.
        step(frames);
        receive(id, body);
    }

    static net_test::Bytes summon(uint64_t pid, uint32_t sid, uint32_t eid, uint32_t row, uint32_t col, uint32_t sp) {
        Protocal::battle_rand_hero_req::res r;
        r.pid = pid;
        r.sid = sid;
        r.eid = eid;
        r.row = row;
        r.col = col;
        r.sp = sp;
        r.rand_hero_spneed = 20;
        return encode(r);
    }
    // One message brings in a pair of monsters, one entity id per side, with shared sid, hit
    // points and speed.
    static net_test::Bytes monsters(uint32_t own, uint32_t other) {
        Protocal::battle_monster_enter r;
        r.eid = own;
        r.eid_o = other;
        r.sid = kMonster;
        r.hp = 100;
        r.mspeed = 1.0f;
        return encode(r);
    }
    static net_test::Bytes positions(std::vector<std::pair<uint32_t, uint32_t>> at) {
        Protocal::battle_monster_sync_pos r;
        for (auto [eid, idist] : at) r.monsters.push_back({eid, idist});
        return encode(r);
    }
    // hp is what remains after the hit, and the value after it is counted from the full 100 of
    // monsters(): hp 60 gives 40, hp 0 gives 100. A kill also carries a 5 in the hit and sets SP
    // to 95.
    static net_test::Bytes hit(uint32_t atker, uint32_t eid, uint32_t hp) {
        Protocal::battle_atk r;
        r.atker = atker;
        r.hurtc = 1;
        r.hits.push_back({eid, hp, 100 - hp, 1, 0, hp == 0 ? 5u : 0u});
        if (hp == 0) r.sp = 95;
        return encode(r);
    }
    // The test checks several of these numbers again: 37 ends the replay's file name, and 20 + 10
    // is the "+30" of the history row.
    static net_test::Bytes result() {
        Protocal::battle_result_nt r;
        r.sd.type = 0;
        r.sd.nick = "小豆芽";
        r.sd.o_nick = "机器人";
        r.sd.cur_exp = 150;
        r.sd.o_exp = 90;
        r.sd.fight_times_all = 37;
        r.sd.heros = {{{1, 1}, {2, 1}, {3, 1}, {4, 2}, {7, 3}}};
        r.sd.o_heros = {{{1, 2}, {2, 2}, {3, 2}, {4, 2}, {7, 2}}};
        r.fail = 0;
        r.reward_exp_base = 20;
        r.reward_exp_keep = 10;
        return encode(r);
    }

    engine_test::TempDir dir;
    // Filled together with digests by the result wrapper, so equal indexes belong to the same
    // battle. Entry 0 is the live one and the replays follow in order.
    std::vector<Board> boards;
    std::vector<BoardDigest> digests;
};

TEST_F(ReplayRoadTest, ALiveBattleIsRecordedListedAndReplayedToTheSameBoard) {
    start_battle(0);
    ASSERT_NE(scenesManager::inst, nullptr);
    ASSERT_TRUE(BattleReview::inst && BattleReview::inst->recording());
    take_board_at_result();

    live(3, 33, summon(1001, 1, 101, 0, 0, 90));
    live(2, 33, summon(kOther, 2, 201, 1, 1, 90));
    live(4, 25, monsters(301, 302));
    live(10, 26, positions({{301, 150}, {302, 120}}));
    live(5, 33, summon(1001, 3, 102, 2, 1, 70));
    live(6, 35, hit(101, 301, 60));
    Protocal::battle_sp_add_nt sp;
    sp.from_eid = 101;
    sp.number = 5;
    // The total after the gain: the 70 set by the summon of 102, plus 5.
    sp.sp = 75;
    live(1, 40, encode(sp));
    live(8, 25, monsters(303, 304));
    live(20, 26, positions({{301, 420}, {302, 380}, {303, 100}, {304, 90}}));
    // Kills 301, so the next positions leave it out.
    live(3, 35, hit(102, 301, 0));
    live(12, 26, positions({{302, 610}, {303, 300}, {304, 310}}));
    live(2, 50, result());
    run_routine();
    ASSERT_EQ(boards.size(), 1u);
    // A copy, since the replays push more boards and a reference into the vector could dangle when
    // it grows.
    const Board board = boards[0];
    // Heroes 101, 102 and 201 plus monsters 302, 303 and 304 make six; 301 is dead by then.
    ASSERT_GE(board.pieces.size(), 6u);
    ASSERT_EQ(digests.size(), 1u);
    EXPECT_TRUE(digests[0].board);
    EXPECT_EQ(digests[0].heroes + digests[0].monsters, board.pieces.size());

    // The replay file and the history's row naming it.
    const std::filesystem::path file = BattleReview::ReplayDir() / "1001_37.brv";
    EXPECT_TRUE(std::filesystem::is_regular_file(file));
    ASSERT_EQ(Combatlog::inst->mAllInformations.size(), 1u);
    EXPECT_EQ(Combatlog::inst->mAllInformations[0].ReviewName, "1001_37.brv");
    EXPECT_EQ(Combatlog::inst->mAllInformations[0].result, 1);
    ASSERT_EQ(Combatlog::inst->mAllGroups.size(), 1u);
    // Kept across all three replays, so the row object has to survive the page being hidden and
    // shown again.
    CombatlogGroup* row = Combatlog::inst->mAllGroups[0];
    EXPECT_EQ(row->mJiangbeiCounts, "+30");

    for (const double scale : {1.0, 2.0, 4.0}) {
        page::hide(UIjiesuan::inst);
        page::show(Combatlog::inst);
        step();
        world.clock().set_time_scale(scale);
        // Drops what was sent earlier, so the check for message 32 sees this replay alone.
        clear_sent();
        row->ReviewBtn->on_click().invoke();
        EXPECT_FALSE(page::shown(Combatlog::inst));
        ASSERT_TRUE(BattleReview::inst->bplaying);
        // The board appears some frames after the tap, and its handler can be wrapped only then.
        // The limit of 450 steps keeps a replay that never starts from hanging the test.
        for (int i = 0; i < 45 * 10 && !scenesManager::inst; ++i) step();
        take_board_at_result();
        for (int i = 0; i < 45 * 60 && BattleReview::inst->bplaying; ++i) step();
        EXPECT_FALSE(BattleReview::inst->bplaying);
        // One more board per replay also shows that the wrapper ran exactly once, with no wrapper
        // of an earlier battle still in the chain.
        ASSERT_EQ(boards.size(), scale == 1 ? 2u : scale == 2 ? 3u : 4u);
        ExpectSameBoard(board, boards.back(), scale);
        // The digest the headless player logs agrees: the same board, whatever the monsters' walk.
        EXPECT_EQ(digests.back(), digests[0]) << digests.back().text() << " vs " << digests[0].text();
        // A replay sends nothing (no summon, no restore) and saves no history.
        for (const auto& s : sent()) EXPECT_NE(s.id, 32u) << "at " << scale;
        EXPECT_EQ(Combatlog::inst->mAllInformations.size(), 1u);
        EXPECT_TRUE(page::shown(UIjiesuan::inst));
    }
    world.clock().set_time_scale(1);
}

// A row whose replay is gone: the busy text closes and the page stays.
TEST_F(ReplayRoadTest, ARowWithoutItsReplayPlaysNothing) {
    Combatlog::Information info;
    // No battle was recorded in this test, so the history row names a replay that nothing here has
    // written.
    info.ReviewName = "1001_99.brv";
    Combatlog::inst->SaveCombatLog(info);
    page::show(Combatlog::inst);
    step();
    Combatlog::inst->mAllGroups[0]->ReviewBtn->on_click().invoke();
    step();
    EXPECT_TRUE(page::shown(Combatlog::inst));
    EXPECT_EQ(TipsAlert::shown(), "");
    // Passes both when no BattleReview exists and when one exists but is not playing.
    EXPECT_FALSE(BattleReview::inst && BattleReview::inst->bplaying);
}

}  // namespace
}  // namespace match_test

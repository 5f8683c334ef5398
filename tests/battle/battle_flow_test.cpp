// A battle's start and end on the board: the restore answer, frames held while the map loads, the summon
// answer, the battle result by mode and by live or replayed, the notices after a battle, and late
// notices once the board is cleared.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "battle/SpCollect.h"
#include "battle/StandposEffMgr.h"
#include "battle/UIatking.h"
#include "battle/scenesManager.h"
#include "core/app/Playerdata.h"
#include "core/app/UILogin.h"
#include "core/net/NetSession.h"
#include "core/protocol/BattleEntryMsg.h"
#include "core/protocol/BattleMsg.h"
#include "core/protocol/Record.h"
#include "engine/prefs.h"
#include "match/BattleReview.h"
#include "match/Combatlog.h"
#include "match/UIVictory.h"
#include "match/UIfightmainpage.h"
#include "match/UIjiesuan.h"
#include "match/UIjiesuandashi.h"
#include "match/UIjiesuanxietong.h"
#include "progression/BaoxiangSlot.h"
#include "tests/battle/battle_fixture.h"
#include "ui/common/UIselectbtns.h"

namespace {

using namespace battle_test;
using engine::GameObject;
using Monster = scenesManager::Monster;
using HeroE = scenesManager::Hero;
using Restore = Protocal::battle_restore_req::res;
using Result = Protocal::battle_result_nt;

// The id SetUp stores as the logged-in player and Entry sends as the battle's own side. The two
// have to agree for a summon answer to be told apart as own or other.
constexpr uint64_t kOwnPid = 7001;
constexpr uint64_t kOtherPid = 7002;

// Declared in this unnamed namespace, it is found before the fixture's Encode and hides it in
// these tests. It does the same work but asks for a stream of 8192 bytes instead of 4096. Only the
// bytes up to the write position are returned.
template <typename T>
Bytes Encode(const T& rec) {
    ByteStream s(8192);
    proto::write(s, rec);
    return Bytes(s.mBuff, s.mBuff + s.mSeek);
}

// Builds a whole frame without dispatching it, so that several can be queued first. Id and size go
// in low byte first, and the vector starts zeroed, so any head byte not set here is 0.
Bytes Frame(uint32_t msgid, const Bytes& body) {
    Bytes f(NetSession::MSG_HEAD_SIZE + body.size());
    f[0] = uint8_t(msgid);
    f[1] = uint8_t(msgid >> 8);
    f[2] = uint8_t(body.size());
    f[3] = uint8_t(body.size() >> 8);
    std::copy(body.begin(), body.end(), f.begin() + NetSession::MSG_HEAD_SIZE);
    return f;
}

Restore::player Player(uint64_t pid, std::vector<uint32_t> kinds) {
    Restore::player p;
    p.pid = pid;
    for (uint32_t k : kinds) p.heros.push_back({k, 1, 1});
    return p;
}

Protocal::battle_enter_req::res Entry() {
    Protocal::battle_enter_req::res r;
    r.pid = kOwnPid;
    r.o_puid = uint32_t(kOtherPid);
    return r;
}

// The argument order is not the usual reading order of the results: sp is the SP left after the
// summon and cost the price of the next one, shown on the button. A nonzero error makes it a
// refusal, while the other fields stay filled so a test can see that they are ignored.
Bytes Summon(uint64_t pid, uint32_t sid, uint32_t eid, uint32_t row, uint32_t col, uint32_t sp, uint32_t cost,
             uint32_t error = 0) {
    Protocal::battle_rand_hero_req::res r;
    r.error = error;
    r.pid = pid;
    r.sid = sid;
    r.eid = eid;
    r.row = row;
    r.col = col;
    r.sp = sp;
    r.rand_hero_spneed = cost;
    return Encode(r);
}

// Both values are static and outlive a test, so they are cleared on the way in and out. They are
// written directly, without the setters.
void ResetSp() {
    SpCollect::mCurSp = 0;
    SpCollect::mCurTextSp = 0;
}

// Base for the flow tests: a logged-in player and a HUD that has already had its first frame, but
// no map. Each test loads the board itself, because the moment of loading is part of what some of
// them check.
class BattleFlowTest : public BattleFixture {
protected:
    void SetUp() override {
        ResetSp();
        UILogin::loginRes = {};
        UILogin::loginRes.pid = kOwnPid;
        // The template is named "summon" so that the summon test can find the effect by that name
        // under the stand point.
        prefabs.add(scenesManager::kSummonEff, {{"name", "summon"}});
        hud = MakeHud();
        Step();  // the HUD's first start, long before a battle
        // Cleared a second time so that nothing the HUD did to the SP in its first frame is
        // carried into the test.
        ResetSp();
    }
    void TearDown() override {
        ResetSp();
        UILogin::loginRes = {};
    }
    std::string Cost() const { return hud->mBtnCreatHeroSptext->text(); }
    // The board at the start of a battle against kOtherPid.
    scenesManager* Start() {
        // LoadMap alone gives a board without teams; Init with the entry answer sets the players.
        // If the map fails to load, null is returned and the caller's ASSERT stops the test.
        LoadMap();
        if (scene) scene->Init(Entry());
        return scene;
    }

    UIatking* hud = nullptr;
};

// ---------------------------------------------------------------- restore

// Both decks with their merge counts, monsters at their path distance, heroes on their stand points, the
// SP and the summon cost. Lists shorter than five leave the other places empty, each side from its own.
TEST_F(BattleFlowTest, RestoreFillsBothSides) {
    // The decks vary while everything else in the answer stays the same. Unequal lengths in both
    // directions show that one side's length is not used for the other, and seven own cards show
    // that only the first five are taken.
    struct Case {
        const char* name;
        std::vector<uint32_t> own, other;
    };
    const Case cases[] = {
        {"five each", {kHero, kHero2, kHero, kHero2, kHero}, {kHero2, kHero, kHero2, kHero, kHero2}},
        {"short own", {kHero2}, {kHero, kHero, kHero, kHero, kHero}},
        {"short other, longer than five own", {kHero, kHero, kHero, kHero, kHero, kHero2, kHero2}, {kHero2, kHero2}},
        {"empty lists", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoadMap();
        Restore res;
        res.result = 2;
        res.player1 = Player(kOwnPid, c.own);
        res.player2 = Player(kOtherPid, c.other);
        res.player1.sp = 140;
        res.player1.rand_hero_need_sp = 30;
        // Always five counts, even with a shorter deck. A place without a card has to stay at 0:
        // with one own card only place 0 gets its count of 1, and the 2 to 5 behind it are
        // dropped.
        res.player1_hero_mcount = {1, 2, 3, 4, 5};
        res.player2_hero_mcount = {6, 7, 8, 9, 10};
        // The fields are kind, entity id, distance, HP and speed. Kind 9999 is in no table, so
        // entity 502 must be left out without stopping the restore of what comes after it.
        res.player1.monsters = {{kMonster, 501, 12.0f, 80, 1.0f}, {9999, 502, 1, 1, 1}};
        res.player2.monsters = {{kMonsterBig, 601, 3.0f, 50, 2.0f}};
        // Entity id, kind, stars, row, column. The stand index is row x 3 + column: row 1, column
        // 2 gives 5, and the other side's row 4, column 0 gives 12.
        res.player1.hero_entities = {{701, kHero, 2, 1, 2}};
        res.player2.hero_entities = {{801, kHero2, 3, 4, 0}};
        scene->Init(res);

        for (size_t i = 0; i < 5; ++i) {
            const uint32_t own = i < c.own.size() ? c.own[i] : 0;
            const uint32_t other = i < c.other.size() ? c.other[i] : 0;
            EXPECT_EQ(scene->mTeam1.heros[i].sid, own) << i;
            EXPECT_EQ(scene->mTeam1.heros[i].mcount, own ? uint32_t(i + 1) : 0u) << i;
            EXPECT_EQ(scene->mTeam2.heros[i].sid, other) << i;
            EXPECT_EQ(scene->mTeam2.heros[i].mcount, other ? uint32_t(i + 6) : 0u) << i;
        }
        EXPECT_EQ(scene->mTeam1.pid, kOwnPid);
        EXPECT_EQ(scene->mTeam2.pid, kOtherPid);
        EXPECT_EQ(SpCollect::CurSp(), 140u);
        EXPECT_EQ(SpCollect::CurTextSp(), 140u);
        EXPECT_EQ(Cost(), "30");

        Monster* m = scene->findEntity<Monster>(501);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->myteam, &scene->mTeam1);
        EXPECT_FLOAT_EQ(m->pathdist, 12.0f);
        EXPECT_EQ(m->mHpMax, 80);
        EXPECT_EQ(m->go->parent(), scene->game_object()) << "restored monsters hang under the map";
        // Distance 12 is 2 past the first corner, so the monster should stand at (10, 0, 12) on
        // its own side. The local position can be compared directly, as its parent is the map
        // root, which has no offset.
        const engine::Vec3 p = m->go->local_position(), want = PathPoint(0, 12);
        EXPECT_NEAR(p.x, want.x, 1e-4);
        EXPECT_NEAR(p.z, want.z, 1e-4);
        EXPECT_EQ(scene->findEntity(502), nullptr) << "no record: skipped";
        Monster* o = scene->findEntity<Monster>(601);
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->myteam, &scene->mTeam2);
        EXPECT_FLOAT_EQ(o->mSpeed, 2.0f);

        HeroE* h = scene->findEntity<HeroE>(701);
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(h->stance, 5);
        EXPECT_EQ(h->stars, 2);
        HeroE* oh = scene->findEntity<HeroE>(801);
        ASSERT_NE(oh, nullptr);
        EXPECT_EQ(oh->teamidx, 1);
        EXPECT_EQ(oh->stance, 12);
        // The log is captured for the whole test, so this also covers the cases that ran before.
        EXPECT_FALSE(log.contains("boss")) << "no boss tip on restore";

        // The next case loads a new map, so this one is destroyed and a frame is run first;
        // otherwise two boards would be in the world at once. The SP goes back to 0 so that the
        // next case has to set its 140 anew.
        world.destroy(scene->game_object());
        Step();
        ResetSp();
    }
}

// A restore with no monsters and no heroes leaves the board empty but sets the decks and the SP.
TEST_F(BattleFlowTest, EmptyRestore) {
    LoadMap();
    Restore res;
    res.player1 = Player(kOwnPid, {kHero, kHero2, kHero, kHero, kHero});
    res.player2 = Player(kOtherPid, {kHero2});
    res.player1.sp = 55;
    scene->Init(res);
    // Empty lists must not end Init early: the decks and SP checked next are set even though no
    // entity is created.
    EXPECT_TRUE(scene->mAllEntities.empty());
    EXPECT_EQ(scene->mTeam1.heros[1].sid, uint32_t(kHero2));
    EXPECT_EQ(SpCollect::CurSp(), 55u);
}

// ---------------------------------------------------------------- frames held during the load

// The battle session is paused while the map loads: what arrives meanwhile waits, and after Init and
// the resume the frames reach the new board in their order of arrival.
TEST_F(BattleFlowTest, FramesDuringTheLoadComeAfterInitInOrder) {
    // Disabled before the first frame is fed. Feed still accepts the bytes, but DispatchMsg hands
    // out nothing until the session is enabled again.
    session->set_enabled(false);
    const Bytes frames[] = {
        Frame(25, Body25(31, 0, kMonster, 100, 1)),     // spawn 31
        Frame(86, Body86(31, 9.0f)),                     // then move it
        Frame(25, Body25(32, 33, kMonster, 100, 1)),    // spawn 32 and 33
        Frame(29, Body29(32, 2)),                        // 32 reaches the end: one heart less
        Frame(33, Summon(kOwnPid, kHero, 41, 0, 0, 70, 25)),
    };
    for (const Bytes& f : frames) ASSERT_EQ(session->Feed(f.data(), f.size()), f.size());
    session->DispatchMsg();
    Step();
    // There is no board yet, so a frame handled at this point would be lost. The checks at the end
    // would then miss its result.
    EXPECT_EQ(scenesManager::inst, nullptr);

    // The board is created and given its players before the session resumes. The summon answer in
    // the queue depends on that, since it is matched to a side by player id.
    ASSERT_NE(Start(), nullptr);
    session->set_enabled(true);
    session->DispatchMsg();

    Monster* m31 = scene->findEntity<Monster>(31);
    ASSERT_NE(m31, nullptr);
    EXPECT_FLOAT_EQ(m31->pathdist, 9.0f) << "86 applied after its spawn";
    EXPECT_EQ(scene->findEntity(32), nullptr) << "29 applied after its spawn";
    // The notice carries the number of hearts left, 2, and not the number lost.
    EXPECT_EQ(scene->mTeam1.life, 2);
    EXPECT_NE(scene->findEntity<Monster>(33), nullptr);
    EXPECT_NE(scene->findEntity<HeroE>(41), nullptr) << "the summon answer found the own pid set by Init";
    EXPECT_EQ(SpCollect::CurSp(), 70u);
}

// ---------------------------------------------------------------- summon answer

TEST_F(BattleFlowTest, SummonAnswer) {
    // Three answers that share the same SP and cost but differ in player and error. Only an own
    // answer without an error may touch the HUD; the other player's still creates a hero, on side
    // 1.
    struct Case {
        const char* name;
        uint64_t pid;
        uint32_t error;
        bool created;
        int side;
        bool sp_and_cost;
    };
    const Case cases[] = {
        {"own", kOwnPid, 0, true, 0, true},
        {"other", kOtherPid, 0, true, 1, false},
        {"refused", kOwnPid, 3, false, 0, false},
    };
    // Raised before each use, so the cases get 51, 52 and 53 and no lookup can find a hero from an
    // earlier case.
    uint32_t eid = 50;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(Start(), nullptr);
        // Start values that differ from the 90 and 40 in the answer, so a value that was left
        // alone can be told from one that was set.
        SpCollect::SetCurSp(200);
        SpCollect::SetCurTextSp(200);
        hud->SetCreatHeroCost(10);
        ++eid;
        Dispatch(33, Summon(c.pid, kHero, eid, 2, 1, 90, 40, c.error));
        HeroE* h = scene->findEntity<HeroE>(eid);
        EXPECT_EQ(h != nullptr, c.created);
        if (h) {
            EXPECT_EQ(h->teamidx, c.side);
            EXPECT_EQ(h->stars, 1);
            // Row 2, column 1: 2 x 3 + 1.
            EXPECT_EQ(h->stance, 7);
            GameObject* point = scene->StandPointsOf(c.side)[7].get();
            EXPECT_NE(point->find("summon"), nullptr) << "the summon effect under the stand point";
        }
        EXPECT_EQ(SpCollect::CurSp(), c.sp_and_cost ? 90u : 200u);
        EXPECT_EQ(Cost(), c.sp_and_cost ? "40" : "10");
        world.destroy(scene->game_object());
        Step();
    }
}

// ---------------------------------------------------------------- result

class BattleResultTest : public BattleFlowTest {
protected:
    // The base SetUp runs first, since it prepares the login and the HUD. The result pages are
    // then created and hidden, so a page found shown later was shown by the result.
    void SetUp() override {
        BattleFlowTest::SetUp();
        auto page = [&](const char* name) { return world.create(name); };
        jiesuan = page("UIjiesuan")->add_component<UIjiesuan>();
        dashi = page("UIjiesuandashi")->add_component<UIjiesuandashi>();
        xietong = page("UIjiesuanxietong")->add_component<UIjiesuanxietong>();
        victory = page("UIVictory")->add_component<UIVictory>();
        dashiVictory = page("UIdashiVictory")->add_component<UIdashiVictory>();
        history = page("Combatlog")->add_component<Combatlog>();
        lobby = page("UIfightmainpage")->add_component<UIfightmainpage>();
        coins = page("UIselectbtns")->add_component<UIselectbtns>();
        for (auto* p : std::initializer_list<engine::Component*>{jiesuan, dashi, xietong}) p->game_object()->set_active(false);
        // Start values unlike those in Res (900 and 4321), and a stored battle state of 2, which a
        // live result changes to 1. A replay has to leave all three as they are.
        Playerdata::Exp = 100;
        Playerdata::Coins = 5;
        world.prefs().set_int(UILogin::kFighting, 2);
    }
    // Playerdata is static, so its values would otherwise reach the next test. The stored battle
    // state needs no reset, as it belongs to the fixture's own world.
    void TearDown() override {
        Playerdata::Exp = 0;
        Playerdata::Coins = 0;
        BattleFlowTest::TearDown();
    }
    // A result with the fields the pages and the history read. The three rewards add up to 10 + 2
    // + 1 = 13, the gain expected for a won versus battle.
    static Result Res(uint32_t type) {
        Result r;
        r.sd.type = type;
        r.sd.cur_exp = 900;
        r.sd.cur_coin = 4321;
        r.sd.nick = "me";
        r.sd.o_nick = "them";
        r.sd.fight_times_all = 12;
        r.reward_exp_base = 10;
        r.reward_exp_keep = 2;
        r.reward_exp_ad = 1;
        return r;
    }

    UIjiesuan* jiesuan = nullptr;
    UIjiesuandashi* dashi = nullptr;
    UIjiesuanxietong* xietong = nullptr;
    UIVictory* victory = nullptr;
    UIdashiVictory* dashiVictory = nullptr;
    Combatlog* history = nullptr;
    UIfightmainpage* lobby = nullptr;
    UIselectbtns* coins = nullptr;
};

// What each mode shows, and what only a live result saves and credits.
TEST_F(BattleResultTest, DispatchByTypeAndByLiveOrReplayed) {
    enum Page { kNone, kVersus, kMaster, kCoop };
    struct Case {
        uint32_t type;
        bool live;
        Page page;
        bool history;  // a record for the battle history
        bool credited; // experience and coins
    };
    // History and credit do not go together: a live type 2 is credited but not recorded, live
    // types 1 and 3 are recorded but not credited, and type 7 has no page but still gets its
    // record. No replayed row has either.
    const Case cases[] = {
        {0, true, kVersus, true, true},  {0, false, kVersus, false, false}, {2, true, kVersus, false, true},
        {2, false, kVersus, false, false}, {3, true, kMaster, true, false}, {3, false, kMaster, false, false},
        {1, true, kCoop, true, false},   {1, false, kCoop, false, false},  {7, true, kNone, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << (c.live ? " live" : " replayed"));
        ASSERT_NE(Start(), nullptr);
        Spawn(61);
        Hero(0, 0, 0, kHero, 62);
        // The pages and player values outlive the single case, so each is put back before the next
        // result. Without this a page left open by the previous case would pass for one shown now.
        history->mAllInformations.clear();
        jiesuan->mResult.reset();
        dashi->mResult.reset();
        xietong->mResult.reset();
        for (auto* p : std::initializer_list<engine::Component*>{jiesuan, dashi, xietong}) p->game_object()->set_active(false);
        Playerdata::Exp = 100;
        Playerdata::Coins = 5;
        world.prefs().set_int(UILogin::kFighting, 2);
        // Both models are taken before the result, because the board forgets its entities when it
        // arrives. The monster's is held by a handle, which turns false once the object is
        // destroyed; a raw pointer is enough for the hero's, which is read while the map still
        // exists.
        GameObject* heroModel = scene->findEntity<HeroE>(62)->go.get();
        engine::Handle<GameObject> monsterModel(scene->findEntity<Monster>(61)->go.get());

        // Passing the session makes the result a live one; null makes it a replay of the same
        // bytes.
        Dispatch(50, Encode(Res(c.type)), c.live ? session : nullptr);

        EXPECT_EQ(page::shown(jiesuan), c.page == kVersus);
        EXPECT_EQ(page::shown(dashi), c.page == kMaster);
        EXPECT_EQ(page::shown(xietong), c.page == kCoop);
        if (c.page == kVersus) {
            ASSERT_TRUE(jiesuan->mResult);
            EXPECT_EQ(jiesuan->mReview, !c.live);
            EXPECT_TRUE(victory->mResult);
        }
        if (c.page == kMaster) {
            EXPECT_EQ(dashi->mReview, !c.live);
            EXPECT_TRUE(dashiVictory->mResult);
        }
        if (c.page == kCoop) {
            // This page stores the live flag itself, while mReview on the other two is its
            // opposite.
            EXPECT_EQ(xietong->mLive, c.live);
        }
        EXPECT_EQ(victory->Looking_LG, !c.live);
        EXPECT_EQ(xietong->Looking_LG, !c.live);
        EXPECT_EQ(history->mAllInformations.size(), c.history ? 1u : 0u);
        EXPECT_EQ(Playerdata::Exp, c.credited ? 900 : 100);
        EXPECT_EQ(Playerdata::Coins, c.credited ? 4321 : 5);
        EXPECT_EQ(world.prefs().get_int(UILogin::kFighting), c.live ? 1 : 2);

        // The component still exists and the test keeps its own pointer to it; it is only no
        // longer the current board, so handlers do not reach it.
        EXPECT_EQ(scenesManager::inst, nullptr) << "the board stops listening";
        EXPECT_TRUE(scene->mAllEntities.empty());
        Step();
        EXPECT_FALSE(monsterModel) << "monster models are destroyed";
        EXPECT_TRUE(heroModel->alive()) << "hero models stay until the map goes";
        // Comes after the check on the hero model, since the model goes together with the map and
        // heroModel must not be used from here on.
        world.destroy(scene->game_object());
        Step();
    }
}

// The history record of a live result: names, experiences, rewards and the result by mode.
TEST_F(BattleResultTest, HistoryRecord) {
    struct Case {
        uint32_t type, fail;
        int result, added;
    };
    // A won versus battle gives result 1 and the summed rewards, 13; a lost one gives 2 and
    // fail_exp, 8. The type 1 and type 3 rows give result 0 and pve_points_add, 6, and the type 3
    // row does so even with fail set.
    const Case cases[] = {{0, 0, 1, 13}, {0, 1, 2, 8}, {1, 0, 0, 6}, {3, 1, 0, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << "/" << c.fail);
        Result r = Res(c.type);
        r.fail = c.fail;
        r.fail_exp = 8;
        r.sd.pve_points_add = 6;
        r.sd.o_exp = 300;
        r.sd.rounds = 4;
        // Called without a board or a page: the record is built from the result alone, with the
        // review name passed in.
        const Combatlog::Information info = Combatlog::Record(r, "rv");
        EXPECT_EQ(info.name[0], "me");
        EXPECT_EQ(info.name[1], "them");
        EXPECT_EQ(info.Pvp_exp[0], 900);
        EXPECT_EQ(info.Pvp_exp[1], 300);
        EXPECT_EQ(info.result, c.result);
        EXPECT_EQ(info.Pvp_add, c.added);
        EXPECT_EQ(info.Rounds, 4);
        EXPECT_EQ(info.ReviewName, "rv");
    }
}

// A failing step of a live result is logged and the later steps still run.
TEST_F(BattleResultTest, LiveStepsAreGuardedOneByOne) {
    ASSERT_NE(Start(), nullptr);
    // Makes the history step fail while the rest of the result can still work. The extra frame
    // lets the removal finish before the result arrives.
    world.destroy(history->game_object());  // the history page is gone
    Step();
    Dispatch(50, Encode(Res(0)), session);
    EXPECT_TRUE(log.contains("no battle history page"));
    EXPECT_EQ(world.prefs().get_int(UILogin::kFighting), 1) << "the stored battle state is still written";
    EXPECT_TRUE(page::shown(jiesuan));
    EXPECT_TRUE(log.contains("res.sd.type  0"));
}

// 63 puts the chest into the lobby slot whose number - 1 is the slot index; 165 shows the co-op tries.
// Both come after the battle, with no board.
TEST_F(BattleResultTest, NoticesAfterTheBattle) {
    ASSERT_NE(Start(), nullptr);
    for (int n = 1; n <= 4; ++n) {
        GameObject* slot = world.create("slot" + std::to_string(n));
        // Numbers run from 1 to 4 while the list is indexed from 0, so the slot_index of 2 sent
        // below belongs to number 3, at list index 2.
        slot->add_component<BaoxiangSlot>()->num = n;
        lobby->mTboxs.push_back(slot);
    }
    Dispatch(50, Encode(Res(0)), session);
    ASSERT_EQ(scenesManager::inst, nullptr);

    Protocal::fight_result_save::res chest;
    chest.slot_index = 2;
    chest.sid = 4;
    Dispatch(63, Encode(chest));
    EXPECT_TRUE(victory->mHasBox);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(lobby->mTboxs[i]->get_component<BaoxiangSlot>()->sid, i == 2 ? 4u : 0u) << i;
    // No slot has number 10, so this chest must not end up anywhere, neither in the last slot nor
    // in the one filled before.
    chest.slot_index = 9;
    chest.sid = 5;
    Dispatch(63, Encode(chest));
    for (size_t i = 0; i < 4; ++i) EXPECT_NE(lobby->mTboxs[i]->get_component<BaoxiangSlot>()->sid, 5u);

    // The first value is the number of tries used and the second the limit; the text shows what is
    // left, 3 - 1 = 2, over the limit.
    Dispatch(165, Encode(Protocal::fight_result_save::res_pve_day_times_chg{1, 3}));
    EXPECT_EQ(lobby->mPveCountText, "2/3");
}

// Once the result cleared the board, late notices change nothing and touch no destroyed object.
TEST_F(BattleResultTest, LateNoticesAfterTheResult) {
    ASSERT_NE(Start(), nullptr);
    Monster* m = Spawn(71);
    ASSERT_NE(m, nullptr);
    Hero(0, 1, 1, kHero, 72);
    SpCollect::SetCurSp(80);
    SpCollect::SetCurTextSp(80);
    Dispatch(50, Encode(Res(0)), session);
    ASSERT_EQ(scenesManager::inst, nullptr);
    // Changed after the first result, which has already stored 1. If the repeated result stored
    // its state again, the 3 would be gone; the cleared mResult does the same job for the page.
    world.prefs().set_int(UILogin::kFighting, 3);
    jiesuan->mResult.reset();
    // Lets the destruction of the monster's model finish, so the notices that name entity 71
    // arrive when its object is really gone.
    Step();

    Protocal::battle_hero_lvlup_req::res up;
    up.hero_sid = kHero;
    up.lvl = 3;
    up.sp = 10;
    up.who = 1;
    const struct {
        uint32_t id;
        Bytes body;
    } late[] = {
        {25, Body25(73, 74, kMonster, 10, 1)},
        {26, Body26({{71, 500}})},
        {29, Body29(71, 0)},
        {33, Summon(kOwnPid, kHero, 75, 0, 0, 5, 5)},
        {39, Body39(71, 0)},
        {43, Encode(up)},
        {69, Body69(0.5f, 1000)},
        {70, Body69(0.5f, 1000)},
        {86, Body86(71, 3)},
        {50, Encode(Res(0))},
    };
    for (const auto& n : late) {
        SCOPED_TRACE(n.id);
        // Sent as live, the stricter case for the repeated result: a live one would also save and
        // credit.
        Dispatch(n.id, n.body, session);
    }
    // Runs 23 frames, so that a change a notice had only scheduled would still show up in the
    // checks.
    StepFor(0.5);
    EXPECT_TRUE(scene->mAllEntities.empty());
    // The late summon answer is for the own player and carries 5 SP, so 80 shows that it was
    // dropped as a whole and not just its hero.
    EXPECT_EQ(SpCollect::CurSp(), 80u);
    EXPECT_FALSE(jiesuan->mResult) << "a second result shows nothing";
    EXPECT_EQ(world.prefs().get_int(UILogin::kFighting), 3);
    EXPECT_EQ(scene->mTeam1.life, 0);
}

}  // namespace

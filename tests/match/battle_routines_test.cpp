// The battle start and restore routines: map, loading look, music and HUD mode per mode and per restore
// type, the restore of a battle that is over (176, the stored battle state, the launch flag) and of one
// that runs.
#include <string>

#include "battle/UIatking.h"
#include "core/app/GameMain.h"
#include "core/data/AccountLvl.h"
#include "engine/scene.h"
#include "match/BattleRoutines.h"
#include "match/Loading.h"
#include "tests/match/match_fixture.h"

namespace match_test {
namespace {

using BattleRoutines::Look;
using BattleRoutines::Music;

// Checks which map, look number, music and HUD mode a battle gets on entry and on restore, then
// runs the restore routine on hand-built server answers. The look checks need no world: they pass
// a record whose four map names differ, so a mode that reads the wrong column fails. The restore
// tests start the routine on GameMain, run it, and only then read the state it leaves behind: the
// launch flag, the stored battle state, the messages sent and the scene. These flags are static
// and outlive a test, so the cases set them before the restore.
AccountLvl::Record maps() {
    AccountLvl::Record r;
    r.pvpmap = "pvp";
    r.pvemap = "pve";
    r.ramap = "ra";
    r.gpvpmap = "gpvp";
    return r;
}

// An empty map name in entry stands for no entry look at all. Mode 7 uses this: it can be restored
// but not entered.
struct LookCase {
    uint32_t mode;
    Look entry;
    Look restore;
};

class Looks : public testing::TestWithParam<LookCase> {};

TEST_P(Looks, PerModeAndPerRestoreType) {
    const LookCase& c = GetParam();
    const auto entry = BattleRoutines::EntryLook(maps(), c.mode);
    if (c.entry.map.empty()) {
        EXPECT_FALSE(entry.has_value());
    } else {
        // Has to stop the test here, because the next line dereferences the optional.
        ASSERT_TRUE(entry.has_value());
        EXPECT_EQ(*entry, c.entry);
    }
    EXPECT_EQ(BattleRoutines::RestoreLook(maps(), c.mode), c.restore);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, Looks,
    testing::Values(LookCase{0, {"pvp", 1, Music::pvp, 1}, {"pvp", 1, Music::pvp, 1}},
                    LookCase{1, {"pve", 2, Music::pve, 2}, {"pve", 2, Music::pve, 2}},
                    LookCase{2, {"ra", 1, Music::pvp, 1}, {"ra", 1, Music::pvp, 1}},
                    // The master tournament starts with the versus look and music, and is restored with the
                    // co-op ones.
                    LookCase{3, {"gpvp", 1, Music::pvp, 3}, {"gpvp", 2, Music::pve, 3}},
                    LookCase{7, {}, {"pve", 2, Music::pve, 2}}));

// A load value of 0.9 already counts as full and is shown as 1.0, while 0.6 passes through
// unchanged.
TEST(LoadingPage, ShowsTheLoadInTheLookOfItsNumber) {
    EXPECT_EQ(BattleRoutines::ShownLoadValue(0.6f), 0.6f);
    EXPECT_EQ(BattleRoutines::ShownLoadValue(0.9f), 1.0f);
    EXPECT_EQ(Loading::PercentText(0.5f), "50%");
    EXPECT_EQ(Loading::PercentText(1.0f), "100%");
}

class BattleRestoreTest : public MatchTest {
protected:
    // The result 2 marks a battle that still runs. The two experiences are parameters because the
    // higher one picks the map, whichever player has it.
    static Protocal::battle_restore_req::res running(uint32_t type, uint32_t exp1 = 1200, uint32_t exp2 = 300) {
        Protocal::battle_restore_req::res res;
        res.result = 2;
        res.type = type;
        res.player1.pid = 1001;
        res.player1.exp = exp1;
        res.player1.sp = 40;
        res.player1.nick = "小豆芽";
        res.player2.pid = 2002;
        res.player2.exp = exp2;
        res.player2.nick = "对手";
        res.player2.heros = {{1, 1, 3}, {2, 1, 3}, {3, 1, 3}};  // shorter than a deck
        return res;
    }
    // The answer as the server manager's handler of 31 hands it over.
    void restore(const Protocal::battle_restore_req::res& res) {
        GameMain::inst->start_routine(GameMain::inst->OnAutoRestoreReq(res));
        run_routine();
    }
};

struct OverCase {
    const char* name;
    uint32_t result;
    bool launch;
    bool reconnect;
    size_t breaks;  // 176 sent
};

// Adds only the parameter interface, since the fixture already brings the test base class and
// TestWithParam would bring a second one.
class RestoreOver : public BattleRestoreTest, public testing::WithParamInterface<OverCase> {};

TEST_P(RestoreOver, ClearsTheBattleState) {
    const OverCase& c = GetParam();
    // Starts from 2 so that the 1 expected below must have been written by the restore.
    prefs().set_int(UILogin::kFighting, 2);
    GameMain::IsFromLanuch = c.launch;
    Servers::GameMainReConnet = c.reconnect;
    Protocal::battle_restore_req::res res;
    res.result = c.result;
    restore(res);
    EXPECT_EQ(sent_of(176).size(), c.breaks);
    EXPECT_FALSE(GameMain::IsFromLanuch);
    EXPECT_EQ(prefs().get_int(UILogin::kFighting), 1) << "a finished battle is not asked for again";
    EXPECT_TRUE(TipsAlert::shown().empty());
    EXPECT_EQ(page::shown(UIfightmainpage::inst), true);
    // The routine clears the launch flag itself, but this one is reset by hand so that it does not
    // reach the next test.
    Servers::GameMainReConnet = false;
}

// A 176 goes out only for result 0 at launch; changing either the result or the launch flag alone
// brings the count to 0.
INSTANTIATE_TEST_SUITE_P(Cases, RestoreOver,
                         testing::Values(OverCase{"LaunchOver", 0, true, false, 1},
                                         OverCase{"LaunchGone", 1, true, false, 0},
                                         OverCase{"NotAtLaunch", 0, false, false, 0},
                                         OverCase{"AfterReconnect", 1, false, true, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BattleRestoreTest, ARunningBattleLoadsTheMapOfTheHigherExperience) {
    GameMain::IsFromLanuch = true;
    // The opponent has the higher experience here, so a map chosen by player1's 300 would show up
    // as the wrong scene.
    restore(running(1, 300, 1200));
    ASSERT_NE(scenesManager::inst, nullptr);
    EXPECT_EQ(world.service<engine::Scenes>().active_scene(), AccountLvl::GetRecordByExp(1200)->pvemap);
    EXPECT_EQ(UIatking::inst->mCurrentGametype, 1);
    EXPECT_TRUE(Servers::inst->getCurrentBattleServer()->enabled());
    EXPECT_FALSE(GameMain::IsFromLanuch) << "cleared after a successful restore too";
    EXPECT_EQ(UIjiesuan::inst->eName, "对手");
    // The three heroes fill indexes 0 to 2, so index 4 must still hold a default entry.
    EXPECT_EQ(UIjiesuan::inst->eSlotsData[4], Protocal::hero_pd{}) << "a short deck leaves the rest empty";
}

TEST_F(BattleRestoreTest, ARestoreDuringABattleLoadsEmptyFirst) {
    start_battle(0);
    ASSERT_NE(scenesManager::inst, nullptr);
    restore(running(0));
    // The scene manager existed before the restore too, so this log line is what tells that the
    // restore took place.
    EXPECT_NE(line_of("battle restored on"), std::string::npos);
    EXPECT_NE(scenesManager::inst, nullptr);
}

}  // namespace
}  // namespace match_test

// The headless player plays one game through the UI: quick match from the lobby, the exit from the
// battle, continue and OK on the settlement, and logs each step.
#include <string>

#include "battle/UIatking.h"
#include "app/HeadlessPlayer.h"
#include "tests/match/match_fixture.h"
#include "ui/common/TipsAlert.h"

namespace match_test {
namespace {

class HeadlessPlayerTest : public MatchTest {
protected:
    void play(int frames, HeadlessPlayer& player) {
        for (int i = 0; i < frames; ++i) {
            player.frame();
            step();
        }
    }
};

TEST_F(HeadlessPlayerTest, PlaysOneQuickMatchToTheEnd) {
    HeadlessPlayer player(world);
    play(90, player);
    ASSERT_NE(line_of("headless player: quick match"), std::string::npos);
    ASSERT_EQ(sent_of(48).size(), 1u);

    receive_record(49, fight_data(0));
    receive_record(23, entry_answer(0));
    play(60, player);
    ASSERT_NE(line_of("headless player: in battle"), std::string::npos);

    // No summon button on this HUD: the player leaves after its time in the battle.
    for (int i = 0; i < int(HeadlessPlayer::kBattleSeconds * 45) + 90; ++i) {
        player.frame();
        step();
        if (!sent_of(52).empty()) break;
    }
    ASSERT_NE(line_of("headless player: exit"), std::string::npos);
    EXPECT_EQ(sent_of(52).size(), 1u);

    // The battle end shows the settlement of a win.
    Protocal::battle_result_nt r;
    r.fail = 0;
    r.reward_exp_base = 20;
    r.sd.cur_exp = 140;
    UIVictory::inst->SetData(r);
    UIjiesuan::inst->SetData(r, false);
    page::show(UIjiesuan::inst);
    play(120, player);
    EXPECT_NE(line_of("headless player: continue"), std::string::npos);
    EXPECT_NE(line_of("headless player: OK"), std::string::npos);
    EXPECT_NE(line_of("headless player: back in the lobby"), std::string::npos);
    EXPECT_FALSE(page::shown(UIjiesuan::inst));

    // One game per run.
    clear_sent();
    play(90, player);
    EXPECT_TRUE(sent_of(48).empty());
}

TEST_F(HeadlessPlayerTest, StaysInTheBattleWhenAskedTo) {
    HeadlessPlayer player(world, {true});
    play(90, player);
    receive_record(49, fight_data(0));
    receive_record(23, entry_answer(0));
    for (int i = 0; i < int(HeadlessPlayer::kBattleSeconds * 45) + 200; ++i) {
        player.frame();
        step();
    }
    EXPECT_EQ(line_of("headless player: exit"), std::string::npos);
    EXPECT_TRUE(sent_of(52).empty());
    EXPECT_EQ(prefs().get_int(UILogin::kFighting), 2);
}

}  // namespace
}  // namespace match_test

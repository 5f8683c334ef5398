// The game's own pages drawn off screen after the road a player takes: the lobby after the login, the
// shared dialogs over it (settings, the language list, the more-menu, the matchmaking box with a toast),
// the battle of a quick match with its board and HUD, and the settlement of a lost versus battle, each
// compared with its stored reference.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>

#include "battle/UIatking.h"
#include "core/app/UILogin.h"
#include "core/protocol/BattleMsg.h"
#include "core/text/LocalLanguage.h"
#include "core/text/ModifyLanguage.h"
#include "engine/platform.h"
#include "engine/render/backend.h"
#include "match/UIVictory.h"
#include "match/UIjiesuan.h"
#include "tests/battle/battle_fixture.h"
#include "tests/match/match_fixture.h"
#include "tests/render/reference.h"
#include "ui/common/Menupage.h"
#include "ui/common/MessageAlert.h"
#include "ui/common/SetPage.h"
#include "ui/common/TipsAlert.h"

namespace {

using engine::render::Offscreen;

class PagePicture : public match_test::MatchTest {
protected:
    // A player who has played the first battle's tutorial: no guide and no intro comic over the pages.
    Protocal::login::res login_answer() const override {
        auto res = login_test::ok_answer();
        res.novice_guild = 1;
        res.daysign_datas = SignedToday();  // and has no day's sign-in waiting over the lobby
        return res;
    }
    void SetUp() override {
        MatchTest::SetUp();
        world.service<engine::Platform>().random().seed(1);
        screen = std::make_unique<Offscreen>(world, 540, 960);
        ASSERT_TRUE(screen->ok());
        // The player's first tap takes the login screen away.
        UILogin::inst->OnLoginBgClick();
        step();
    }
    void TearDown() override {
        screen.reset();
        MatchTest::TearDown();
    }
    // A few frames for the pages to settle, then the picture.
    void draw(int frames = 20) {
        step(frames);
        screen->draw();
    }

    std::unique_ptr<Offscreen> screen;
};

// Every label that the pages keep in the current language reads in each of them: in English a text
// without a row of the translation table would lose every Chinese character and show nothing.
TEST_F(PagePicture, EveryLabelOfThePagesReadsInEveryLanguage) {
    start_battle();
    std::string unreadable;
    size_t labels = 0;
    for (int language = 0; language < 5; ++language) {
        LocalLanguage::mLocalLanguageType = language;
        for (const ModifyLanguage* label : ModifyLanguage::msAll) {
            if (label->key.empty()) continue;
            ++labels;
            if (LocalLanguage::L(label->key).empty()) unreadable += " '" + label->key + "' (" + std::to_string(language) + ")";
        }
    }
    LocalLanguage::mLocalLanguageType = 0;
    EXPECT_GE(labels, 5u * 20);
    EXPECT_EQ(unreadable, "");
}

TEST_F(PagePicture, TheLobbyAfterTheLogin) {
    ASSERT_TRUE(page::shown(UIfightmainpage::inst));
    draw();
    EXPECT_GE(screen->renderer().stats().texts, 5u);
    render_test::expect_matches_reference(*screen, "lobby");
}

// Each shared dialog over the lobby, in Chinese and, where long English words could break, in English.
TEST_F(PagePicture, TheSharedDialogsOverTheLobby) {
    ASSERT_TRUE(page::shown(UIfightmainpage::inst));
    ASSERT_NE(SetPage::inst, nullptr);
    ASSERT_NE(Menupage::inst, nullptr);
    struct Case {
        const char* reference;
        int language;
        std::function<void()> open;
        std::function<void()> close;
    };
    const auto settings = [] { page::show(SetPage::inst); };
    const auto no_settings = [] { page::hide(SetPage::inst); };
    const Case cases[] = {
        {"settings", 0, settings, no_settings},
        {"settings_en", 1, [] {  // with the music switch off: both states in one picture
             page::show(SetPage::inst);
             SetPage::inst->SetMusic(false);
         }, [] {
             SetPage::inst->SetMusic(true);
             page::hide(SetPage::inst);
         }},
        {"language_list", 1, [] {
             page::show(SetPage::inst);
             SetPage::inst->S_btnLanguage->on_click().invoke();
         }, no_settings},
        {"more_menu", 1, [] { page::show(Menupage::inst); }, [] { page::hide(Menupage::inst); }},
        {"matching", 0, [] {
             TipsAlert::Pipei(0);
             MessageAlert::Show("匹配中");
         }, [] { TipsAlert::Close(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reference);
        LocalLanguage::mLocalLanguageType = c.language;
        ModifyLanguage::RefreshAll();
        c.open();
        draw();
        render_test::expect_matches_reference(*screen, c.reference);
        c.close();
    }
    LocalLanguage::mLocalLanguageType = 0;
    ModifyLanguage::RefreshAll();
}

TEST_F(PagePicture, TheBattleOfAQuickMatch) {
    start_battle();
    ASSERT_NE(scenesManager::inst, nullptr);
    ASSERT_TRUE(page::shown(UIatking::inst));
    // Three heroes a side, then monsters walking in on both paths.
    uint32_t eid = 100;
    for (uint32_t i = 0; i < 6; ++i) {
        Protocal::battle_rand_hero_req::res summon;
        summon.pid = i < 3 ? 1001 : 2002;
        summon.sid = std::array<uint32_t, 3>{1, 2, 3}[i % 3];
        summon.eid = eid++;
        summon.row = i % 3;
        summon.col = i % 2;
        summon.sp = 90;
        summon.rand_hero_spneed = 20;
        receive_record(Protocal::battle_rand_hero_req::res::id, summon);
    }
    for (int i = 0; i < 4; ++i, eid += 2) {
        receive(Protocal::battle_monster_enter::id, battle_test::Body25(eid, eid + 1, 1001 + uint32_t(i), 100, 2.0f));
        step(20);
    }
    draw(10);
    EXPECT_GT(screen->renderer().stats().renderers, 10u);
    render_test::expect_matches_reference(*screen, "battle_hud");
}

TEST_F(PagePicture, TheSettlementOfALostVersusBattle) {
    start_battle();
    Protocal::battle_result_nt r;
    r.fail = 1;
    r.fail_exp = 12;
    r.sd.cur_exp = 108;
    r.sd.o_exp = 90;
    r.sd.fight_times = 3;
    r.sd.fight_win_times = 1;
    r.o_fight_times = 7;
    r.o_win_times = 5;
    receive_record(Protocal::battle_result_nt::id, r);
    draw(45);
    ASSERT_TRUE(page::shown(UIjiesuan::inst));
    render_test::expect_matches_reference(*screen, "settlement");
}

}  // namespace

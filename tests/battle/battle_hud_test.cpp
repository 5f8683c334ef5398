// The battle HUD as the main scene builds it: every widget the HUD reads is there, in the places it reads
// them from, and each battle layout shows its own panels.
#include <gtest/gtest.h>

#include "battle/BossDesc.h"
#include "battle/RoundShow.h"
#include "battle/UIatking.h"
#include "engine/ui/text.h"
#include "heroes/UIHeroDetail.h"
#include "heroes/UIHeroSlot.h"
#include "core/data/HeroSD.h"
#include "engine/ui/canvas.h"
#include "engine/single_instance.h"
#include "tests/app/app_fixture.h"

namespace app_test {
namespace {

engine::ui::Text* TextAt(engine::GameObject* o, size_t i) {
    return o && o->child_count() > i ? o->child(i)->get_component<engine::ui::Text>() : nullptr;
}

class BattleHudTest : public AppTest {
protected:
    UIatking* hud() {
        build_main_scene();
        engine::GameObject* page = world.find("GameMain/UIatking");
        return page ? page->get_component<UIatking>() : nullptr;
    }
};

TEST_F(BattleHudTest, EveryCardAndControlIsWhereTheHudReadsIt) {
    UIatking* h = hud();
    ASSERT_NE(h, nullptr);
    ASSERT_EQ(h->mybloodHeart.size(), 3u);
    ASSERT_EQ(h->enemybloodHeart.size(), 3u);
    for (size_t i = 0; i < UIatking::kDeck; ++i) {
        SCOPED_TRACE(i);
        const UIatking::DeckCard& own = h->myHeroSlot[i];
        const UIatking::DeckCard& other = h->enemyHeroSlot[i];
        ASSERT_TRUE(own.get() && other.get());
        for (const UIatking::DeckCard* card : {&own, &other}) {
            EXPECT_NE(card->get()->get_component<UIHeroSlot>(), nullptr);
            EXPECT_TRUE(card->lvl);
            EXPECT_TRUE(card->lvl && card->lvl->game_object()->parent() == card->get()) << "on its card";
        }
        // The own card's picture, cost label with its icon, and the count of this kind on the board.
        EXPECT_TRUE(own.picture && own.cost && own.costIcon && own.count);
        EXPECT_TRUE(h->HeroMes[i]);
    }
    // Without the grey material an unaffordable card would never look it.
    ASSERT_TRUE(h->mBlackWhiteMaterial);
    EXPECT_LT(h->mBlackWhiteMaterial->color.r, 1.0f);
    EXPECT_TRUE(h->btnCreatHero && h->mBtnCreatHeroSptext && h->allNengliang && h->UISpPosition && h->btnExit);
    EXPECT_TRUE(h->mName && h->eName && h->mExpIcon && h->eExpIcon);
    EXPECT_TRUE(h->NextBossText && h->NextBossIcon && h->timeBg && h->mBossTip && h->mEffect_bosstip);
    EXPECT_TRUE(h->Pve_round_text && h->Pve_jf_text && h->dashiTime && h->dashidfjf && h->dashiwfjf);
    EXPECT_TRUE(h->Mask_Image && h->Mask_btnexit && h->Mask_fastForward);
    ASSERT_TRUE(h->Mask_fastForward->game_object()->child_count() > 0);
    EXPECT_NE(h->Mask_fastForward->game_object()->child(0)->get_component<engine::ui::Text>(), nullptr);
    EXPECT_TRUE(h->mConversationPage && h->mScrollView && h->mConv_text && h->mBtn_send && h->mConv_closebtn);
    ASSERT_TRUE(h->mEnemyAlert);
    EXPECT_NE(TextAt(h->mEnemyAlert.get(), 0), nullptr);
    // The boss panel and the round banners sit beside the HUD.
    EXPECT_NE(world.find("GameMain/BossDesc"), nullptr);
    EXPECT_NE(world.find("GameMain/RoundShow"), nullptr);
}

TEST_F(BattleHudTest, EachLayoutShowsItsPanels) {
    struct Case {
        int type;
        bool hearts, round, master, exit, timer, send;
    };
    const Case cases[] = {
        {1, true, false, false, true, true, false},   // versus and random arena
        {2, false, true, false, false, true, true},   // co-op
        {3, false, false, true, false, false, false}, // master tournament
    };
    UIatking* h = hud();
    ASSERT_NE(h, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        h->Pvp_Pve(c.type);
        EXPECT_EQ(h->mBloodObj1->active_self(), c.hearts);
        EXPECT_EQ(h->mBloodObj2->active_self(), c.hearts);
        EXPECT_EQ(h->Pve_round_jf->active_self(), c.round);
        EXPECT_EQ(h->dashiObj->active_self(), c.master);
        EXPECT_EQ(h->btnExit->game_object()->active_self(), c.exit);
        EXPECT_EQ(h->timeBg->active_self(), c.timer);
        EXPECT_EQ(h->mBtn_send->active_self(), c.send);
    }
}

// A card's information button opens the hero detail above the HUD and its banners; once the HUD is hidden
// the page goes back to its place for the hero tab.
TEST_F(BattleHudTest, CardDetailOpensAboveTheBattle) {
    auto* table = world.create("tables")->add_component<HeroSD>();
    HeroSD_Record rec;
    rec.id = 7;
    rec.name = "hero7";
    table->records.push_back(rec);
    table->Created();
    UIatking* h = hud();
    ASSERT_NE(h, nullptr);
    step();
    page::show(h);
    step();  // the HUD's first start wires its buttons
    h->myHeroSlot[0]->get_component<UIHeroSlot>()->heroStaticDatas = rec;
    h->HeroMes[0]->on_click().invoke();
    UIHeroDetail* detail = UIHeroDetail::inst;
    ASSERT_NE(detail, nullptr);
    EXPECT_TRUE(detail->game_object()->active_self());
    auto order = [&](const char* path) { return world.find(path)->get_component<engine::ui::Canvas>()->sort_order(); };
    for (const char* above : {"GameMain/UIatking", "GameMain/RoundShow", "GameMain/BossDesc"}) {
        SCOPED_TRACE(above);
        EXPECT_GT(detail->game_object()->get_component<engine::ui::Canvas>()->sort_order(), order(above));
    }
    page::hide(h);
    EXPECT_EQ(detail->game_object()->get_component<engine::ui::Canvas>()->sort_order(), UIHeroDetail::kBaseOrder);
}

}  // namespace
}  // namespace app_test

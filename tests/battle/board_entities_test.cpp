// Teams, entities, hero creation and the board's life cycle.
#include <gtest/gtest.h>

#include "battle/ActorModel.h"
#include "battle/SceneStateMgr.h"
#include "battle/SpCollect.h"
#include "battle/StandposEffMgr.h"
#include "battle/UIatking.h"
#include "battle/scenesManager.h"
#include "core/app/GameMain.h"
#include "engine/camera.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "tests/battle/battle_fixture.h"

namespace {

using namespace battle_test;
using Monster = scenesManager::Monster;
using Team = scenesManager::Team;

TEST(BoardTeamTest, DeckEntryCounts) {
    Team team;
    team.heros = {{{1, 10}, {2, 20}, {0, 0}, {4, 40}, {0, 0}}};
    struct Step {
        uint32_t sid, mcount;
        std::array<uint32_t, 5> sids;
    };
    const Step steps[] = {
        {2, 21, {1, 2, 0, 4, 0}},  // listed: takes the count
        {5, 50, {1, 2, 5, 4, 0}},  // first empty entry
        {6, 60, {1, 2, 5, 4, 6}},
        {7, 70, {1, 2, 5, 4, 6}},  // a sixth kind: nothing changes
    };
    for (const Step& s : steps) {
        team.setHeroMCount(s.sid, s.mcount);
        for (size_t i = 0; i < 5; ++i) EXPECT_EQ(team.heros[i].sid, s.sids[i]) << s.sid << " at " << i;
    }
    EXPECT_EQ(team.getHeroMCount(2), 21u);
    EXPECT_EQ(team.getHeroMCount(6), 60u);
    EXPECT_EQ(team.getHeroMCount(7), 0u);
    EXPECT_EQ(team.getHeroMCount(99), 0u);
}

TEST(BoardHudTest, LoseBloodClampsTheIndex) {
    engine::World world;
    struct Case {
        int life;
        std::array<bool, 3> shown;
    };
    const Case cases[] = {{0, {false, false, false}}, {1, {true, false, false}}, {2, {true, true, false}},
                          {3, {true, true, true}},    {99, {true, true, true}},  {-5, {false, false, false}}};
    for (const Case& c : cases) {
        std::vector<engine::Handle<engine::GameObject>> hearts;
        for (int i = 0; i < 3; ++i) hearts.emplace_back(world.create("h"));
        UIatking::LoseBlood(c.life, hearts);
        for (size_t i = 0; i < 3; ++i) EXPECT_EQ(hearts[i]->active_self(), c.shown[i]) << c.life << " at " << i;
    }
    UIatking::LoseBlood(1, {});  // no hearts at all
}

class BoardEntityTest : public BattleFixture {
protected:
    void SetUp() override {
        hud = MakeHud({kHero, kHero2, 0, 0, 0});
        Step();  // the HUD's first start (it sets the starting SP), long before a battle
        ASSERT_NE(LoadMap(), nullptr);
    }
    std::string CardCount(size_t card) const {
        return hud->myHeroSlot[card].count->text();
    }
    UIatking* hud = nullptr;
};

// HP bar: the maximum keeps a hidden bar hidden, below shows it, 0 hides it; slider and text follow.
TEST_F(BoardEntityTest, HpBar) {
    Monster* m = Spawn(1, 0, kMonster, 1, 200);
    ActorModel* am = m->am();
    ASSERT_NE(am, nullptr);
    engine::GameObject* bar = am->mBloodSlider.get();
    ASSERT_NE(bar, nullptr);
    auto slider = [&] { return bar->child(0)->get_component<engine::ui::Slider>()->value(); };
    auto text = [&] { return bar->child(1)->get_component<engine::ui::Text>()->text(); };
    struct Case {
        int hp;
        bool shown;
        float value;
    };
    const Case cases[] = {{200, false, 1}, {150, true, 0.75f}, {200, true, 1}, {0, false, 0}, {50, true, 0.25f}};
    for (const Case& c : cases) {
        m->mCurHp(c.hp);
        EXPECT_EQ(bar->active_self(), c.shown) << c.hp;
        EXPECT_FLOAT_EQ(slider(), c.value) << c.hp;
        EXPECT_EQ(text(), std::to_string(c.hp));
    }
    m->mHpMax = 0;
    m->mCurHp(5);  // no division by a zero maximum
    EXPECT_FLOAT_EQ(slider(), 0);
}

// A dying monster leaves the board at once, its model plays "dead" and then goes.
TEST_F(BoardEntityTest, DyingMonsterKeepsItsModelForItsDeath) {
    Monster* m = Spawn(1, 0);
    engine::Handle<engine::GameObject> model = m->go;
    m->Die();
    EXPECT_EQ(scene->findEntity(1), nullptr);
    EXPECT_EQ(scene->findEntity<Monster>(1), nullptr);
    ASSERT_TRUE(model);
    EXPECT_TRUE(model->get_component<engine::Animation>()->is_playing("dead"));
    StepFor(0.7, 0.1);
    EXPECT_TRUE(model);
    StepFor(0.2, 0.1);
    EXPECT_FALSE(model);
}

TEST_F(BoardEntityTest, FindHeroByStandPosOwnSideOnly) {
    Hero(1, 1, 1, kHero, 20);
    EXPECT_EQ(scene->findHeroByStandPos(4), nullptr);
    auto* own = Hero(0, 1, 1, kHero, 21);
    EXPECT_EQ(scene->findHeroByStandPos(4), own);
    EXPECT_EQ(scene->findHeroByStandPos(5), nullptr);
}

// CreateHero: the model under its stand point, the grid cell, the deck star counts; refusals log.
TEST_F(BoardEntityTest, CreateHero) {
    auto* h = Hero(0, 2, 1, kHero, 30, 2);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->stance, 7);
    EXPECT_EQ(h->teamidx, 0);
    EXPECT_EQ(h->go->parent(), scene->creatheroPoints1[7].get());
    EXPECT_EQ(h->go->parent()->name(), "8");
    EXPECT_EQ(h->am()->mEid, 30);
    EXPECT_TRUE(h->am()->mStar);
    EXPECT_EQ(scene->mSpEffMgr->OnSpHeros[0][2][1], h);
    Hero(0, 0, 0, kHero, 31, 3);
    Hero(1, 0, 0, kHero, 32, 5);  // other side: not counted
    EXPECT_EQ(CardCount(0), "5");
    Hero(0, 4, 2, kHero2, 33, 1);
    EXPECT_EQ(CardCount(1), "1");
    auto* other = Hero(1, 4, 2, kHero, 34);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->go->parent(), scene->creatheroPoints2[14].get());

    struct Bad {
        int row, col, sid;
        uint32_t eid;
        const char* logged;
    };
    const Bad bad[] = {{5, 0, kHero, 40, "row=5"},          {-1, 0, kHero, 41, "row=-1"},
                       {0, 3, kHero, 42, "col=3"},          {0, -1, kHero, 43, "col=-1"},
                       {0, 0, kHero, 0, "hero id 0"},       {0, 0, 77, 44, "sid=77"},
                       {0, 0, kHeroNoModel, 45, "sid=3"},   {0, 0, kHeroBadModel, 46, "models/hero/missing"}};
    const size_t count = scene->mAllEntities.size();
    for (const Bad& b : bad) {
        log.clear();
        EXPECT_EQ(Hero(0, b.row, b.col, b.sid, b.eid), nullptr) << b.logged;
        EXPECT_TRUE(log.contains(b.logged)) << b.logged;
    }
    EXPECT_EQ(scene->mAllEntities.size(), count);
}

// Removing a hero clears its cell and its aura; the deck count drops.
TEST_F(BoardEntityTest, HeroDestroyClearsItsCellAndAura) {
    auto* h = Hero(0, 1, 1, kHero2, 50, 2);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(scene->mSpEffMgr->mGrids[0][4].refcount[3], 1u);
    EXPECT_EQ(CardCount(1), "2");
    engine::Handle<engine::GameObject> model = h->go;
    h->Destroy();
    EXPECT_FALSE(model);
    EXPECT_EQ(scene->findEntity(50), nullptr);
    EXPECT_EQ(scene->mSpEffMgr->OnSpHeros[0][1][1], nullptr);
    EXPECT_EQ(scene->mSpEffMgr->mGrids[0][4].refcount[3], 0u);
    Step();
}

// An id already on the board: the old entity and its model go, logged.
TEST_F(BoardEntityTest, EntityIdReplaced) {
    Monster* first = Spawn(5, 0);
    engine::Handle<engine::GameObject> old_model = first->go;
    log.clear();
    Monster* second = Spawn(5, 1);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_FALSE(old_model);
    EXPECT_TRUE(log.contains("entity id 5"));
    EXPECT_EQ(scene->mAllEntities.size(), 1u);
    auto* h = Hero(0, 0, 0, kHero, 5);  // a hero with the monster's id
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(scene->findEntity(5), h);
    EXPECT_EQ(scene->findEntity<Monster>(5), nullptr);
    auto* h2 = Hero(0, 0, 1, kHero, 5);
    EXPECT_EQ(scene->findEntity(5), h2);
    EXPECT_EQ(scene->mSpEffMgr->OnSpHeros[0][0][0], nullptr);
    Step();
}

// An entity kept by a delayed action outlives its board safely.
TEST_F(BoardEntityTest, EntityKeptPastItsBoard) {
    Spawn(8, 0);
    std::shared_ptr<scenesManager::Entity> kept = scene->findEntityPtr(8);
    ASSERT_NE(kept, nullptr);
    world.destroy(scene->game_object());
    Step();
    EXPECT_EQ(kept->scene(), nullptr);
    kept->Destroy();
    kept->Die();
    EXPECT_FALSE(kept->go);
}

TEST_F(BoardEntityTest, LvlUpeffByWho) {
    Hero(0, 0, 0, kHero, 60);
    Hero(1, 0, 1, kHero, 61);
    Hero(0, 0, 2, kHero2, 62);
    auto effects = [&](int side, int stance) {
        engine::GameObject* p = scene->StandPointsOf(side)[size_t(stance)].get();
        size_t n = 0;
        for (size_t i = 0; i < p->child_count(); ++i) n += p->child(i)->name() == "effect_levelup";
        return n;
    };
    scene->LvlUpeff(kHero, 2);
    EXPECT_EQ(effects(0, 0) + effects(1, 1), 0u);
    scene->LvlUpeff(kHero, 0);
    EXPECT_EQ(effects(0, 0), 0u);
    EXPECT_EQ(effects(1, 1), 1u);
    scene->LvlUpeff(kHero, 1);
    EXPECT_EQ(effects(0, 0), 1u);
    EXPECT_EQ(effects(0, 2), 0u);
}

// Merge counts go to the models of the team's entities of that kind.
TEST_F(BoardEntityTest, UpdateHerosMCountOnlyWithDigits) {
    auto* h = Hero(0, 0, 0, kHero, 70);
    scene->mTeam1.setHeroMCount(kHero, 42);
    scene->mTeam1.UpdateHerosMCount(kHero);  // the fixture's model has no digits: nothing to show
    EXPECT_FALSE(h->am()->matShowMergeCount);
}

// The shown SP catches up with the real SP at once and every 3 s.
TEST_F(BoardEntityTest, AdjSpEveryThreeSeconds) {
    SpCollect::mCurSp = 90;
    SpCollect::mCurTextSp = 60;
    StepFor(2.9, 0.1);
    EXPECT_EQ(SpCollect::CurTextSp(), 60u);
    StepFor(0.2, 0.1);
    EXPECT_EQ(SpCollect::CurTextSp(), 90u);
    EXPECT_EQ(hud->allNengliang->text(), "90");
}

// The UI camera clears only depth while the board lives; the board's handlers stay registered.
TEST_F(BoardEntityTest, UiCameraAndInstance) {
    engine::GameObject* main = world.create("main");
    auto* gm = main->add_component<GameMain>();
    gm->set_enabled(false);
    gm->UIcamera = world.create("uicam");
    auto* cam = gm->UIcamera->add_component<engine::Camera>();
    cam->clear_flags = engine::CameraClearFlags::SolidColor;
    scenesManager* second = LoadMap();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(scenesManager::inst, second);
    Step();
    EXPECT_EQ(cam->clear_flags, engine::CameraClearFlags::Depth);
    world.destroy(second->game_object());
    Step();
    EXPECT_EQ(scenesManager::inst, nullptr);
    EXPECT_EQ(cam->clear_flags, engine::CameraClearFlags::SolidColor);
    gm->UIcamera = nullptr;
}

}  // namespace

// A battle frame drawn off screen: the shipped meadow map through its battle camera, both stand grids full
// of the shipped heroes (stars and merge counts), monsters with their HP bars walking both paths, effects
// and a damage number, compared with its stored reference.
#include <gtest/gtest.h>

#include <string>

#include "battle/ActorModel.h"
#include "battle/BattlePrefabs.h"
#include "battle/CommonEff.h"
#include "battle/scenesManager.h"
#include "core/app/GameMain.h"
#include "core/data/HeroSD.h"
#include "core/data/MonsterSD.h"
#include "core/data/dbconfig.h"
#include "core/protocol/BattleMsg.h"
#include "engine/log.h"
#include "engine/platform.h"
#include "engine/prefab.h"
#include "engine/render/backend.h"
#include "engine/resources.h"
#include "engine/world.h"
#include "tests/battle/battle_fixture.h"
#include "tests/render/reference.h"

namespace {

TEST(BattlePicture, MeadowFrameMatchesItsReference) {
    engine::LogCapture log;
    engine::World world;
    world.service<engine::Platform>().random().seed(1);
    engine::render::Offscreen screen(world, 540, 960);
    ASSERT_TRUE(screen.ok());
    auto& resources = world.service<engine::Resources>();
    dbconfig::Register(resources);
    resources.instantiate(dbconfig::kTemplate);
    RegisterBattlePrefabs(world.service<engine::Prefabs>());
    resources.instantiate("CommonEff");
    auto* game = world.create("GameMain")->add_component<GameMain>();
    game->set_enabled(false);
    for (int i = 1; i <= 7; ++i) game->mAllStarsSprite.push_back(resources.load<engine::Sprite>("ui/star/" + std::to_string(i)));

    engine::GameObject* root = world.service<engine::Prefabs>().instantiate("levelmap/pvp_meadow");
    ASSERT_NE(root, nullptr);
    scenesManager* scene = root->get_component<scenesManager>();
    ASSERT_NE(scene, nullptr);
    uint32_t eid = 1;
    int placed = 0;
    for (const auto& h : HeroSD::inst->records) {
        if (h.model.empty()) continue;
        for (int side = 0; side < 2 && placed < 15; ++side) {
            auto& team = side == 0 ? scene->mTeam1 : scene->mTeam2;
            ASSERT_NE(scene->CreateHero(team, placed / 3, placed % 3, h.id, eid++, 1 + placed % 3), nullptr);
        }
        if (++placed == 15) break;
    }
    int monsters = 0;
    for (const auto& m : MonsterSD::inst->records) {
        if (monsters++ == 6) break;
        battle_test::CallHandler(Protocal::battle_monster_enter::id, battle_test::Body25(eid, eid + 1, uint32_t(m.id), 100, 2.0f));
        eid += 2;
        for (int i = 0; i < 30; ++i) world.step(1.0 / 45);
    }
    // Hit monsters show their HP bars, and one a damage number.
    for (uint32_t id = eid - 12; id < eid; ++id)
        if (auto* m = scene->findEntity<scenesManager::Monster>(id); m && m->go)
            if (auto* model = m->go->get_component<ActorModel>()) {
                model->ShowBloodSlider();
                if (id == eid - 2) model->ShowHurtText(0, 1234);
            }
    for (int i = 0; i < 5; ++i) world.step(1.0 / 45);
    screen.draw();
    EXPECT_GT(screen.renderer().stats().renderers, 40u);

    render_test::expect_matches_reference(screen, "battle");
}

}  // namespace

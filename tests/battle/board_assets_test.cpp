// The board on the shipped level maps, with the shipped data set and models: every hero and monster kind
// is created, the monsters walk both paths to their ends and die, all without an error.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "battle/BattlePrefabs.h"
#include "battle/CommonEff.h"
#include "battle/scenesManager.h"
#include "core/app/GameMain.h"
#include "core/data/AccountLvl.h"
#include "core/data/HeroSD.h"
#include "core/data/MonsterSD.h"
#include "core/data/dbconfig.h"
#include "core/net/ByteStream.h"
#include "core/protocol/BattleMsg.h"
#include "core/protocol/Record.h"
#include "engine/log.h"
#include "engine/prefab.h"
#include "engine/resources.h"
#include "engine/world.h"
#include "tests/battle/battle_fixture.h"

namespace battle_test {
namespace {

class ShippedMaps : public testing::TestWithParam<std::string> {
protected:
    ShippedMaps() {
        auto& resources = world.service<engine::Resources>();
        dbconfig::Register(resources);
        resources.instantiate(dbconfig::kTemplate);
        RegisterBattlePrefabs(world.service<engine::Prefabs>());
        resources.instantiate("CommonEff");
        // The star sprites of the main object, without its start-up.
        auto* game = world.create("GameMain")->add_component<GameMain>();
        game->set_enabled(false);
        for (int i = 1; i <= 7; ++i)
            game->mAllStarsSprite.push_back(resources.register_asset("ui/star/" + std::to_string(i), engine::Sprite{}));
    }

    void StepFor(double seconds) {
        for (double t = 0; t < seconds; t += 1.0 / 45) world.step(1.0 / 45);
    }
    std::vector<std::string> Errors() const {
        std::vector<std::string> out;
        for (const auto& line : log.lines())
            if (line.level != engine::LogLevel::Info) out.push_back(line.text);
        return out;
    }

    engine::LogCapture log;
    engine::World world;
};

std::vector<std::string> MapNames() {
    engine::LogCapture quiet;
    engine::World world;
    auto& resources = world.service<engine::Resources>();
    dbconfig::Register(resources);
    resources.instantiate(dbconfig::kTemplate);
    std::set<std::string> names;
    for (const auto& r : AccountLvl::inst->records)
        for (const std::string* n : {&r.pvpmap, &r.pvemap, &r.ramap, &r.gpvpmap}) names.insert(*n);
    return {names.begin(), names.end()};
}

TEST_P(ShippedMaps, EveryKindEntersWalksAndLeaves) {
    engine::GameObject* root = world.service<engine::Prefabs>().instantiate("levelmap/" + GetParam());
    ASSERT_NE(root, nullptr);
    scenesManager* scene = root->get_component<scenesManager>();
    ASSERT_EQ(scene, scenesManager::inst);
    ASSERT_NE(CommonEff::inst, nullptr);

    // Every hero kind with a model: the first 15 on the own grid, the rest on the other.
    uint32_t eid = 1;
    int placed[2] = {0, 0};
    for (const auto& h : HeroSD::inst->records) {
        if (h.model.empty()) continue;
        const int side = placed[0] < 15 ? 0 : 1;
        ASSERT_LT(placed[side], 15) << "more hero kinds than stand points";
        const int stand = placed[side]++;
        auto& team = side == 0 ? scene->mTeam1 : scene->mTeam2;
        ASSERT_NE(scene->CreateHero(team, stand / 3, stand % 3, h.id, eid++, 1), nullptr) << "hero " << h.id;
    }

    // Every monster kind on both sides, speed 4 units per second.
    std::vector<uint32_t> walkers;
    for (const auto& m : MonsterSD::inst->records) {
        CallHandler(25, Body25(eid, eid + 1, uint32_t(m.id), 100, 4.0f));
        ASSERT_NE(scene->findEntity<scenesManager::Monster>(eid), nullptr) << "monster " << m.id;
        ASSERT_NE(scene->findEntity<scenesManager::Monster>(eid + 1), nullptr) << "monster " << m.id;
        walkers.push_back(eid);
        walkers.push_back(eid + 1);
        eid += 2;
    }

    // Syncs at the end: every monster walks to the end of its path and stops there.
    const float length[2] = {scene->PathOf(0).total, scene->PathOf(1).total};
    EXPECT_GT(length[0], 0);
    EXPECT_FLOAT_EQ(length[0], length[1]);
    for (int i = 0; i < 30; ++i) {
        Protocal::battle_monster_sync_pos positions;
        for (uint32_t id : walkers) positions.monsters.push_back({id, uint32_t(length[0] * 100)});
        ByteStream s(4096);
        proto::write(s, positions);
        CallHandler(26, Bytes(s.mBuff, s.mBuff + s.mSeek));
        StepFor(0.5);
    }
    for (uint32_t id : walkers) {
        auto* m = scene->findEntity<scenesManager::Monster>(id);
        ASSERT_NE(m, nullptr);
        const int side = m->teamIdx;
        EXPECT_GE(m->pathdist, length[side]) << id;
        EXPECT_LT(m->pathdist, length[side] + 1) << id;
        engine::Vec3 end, dir;
        scene->findPosByDist(length[side], side, end, dir);
        const engine::Vec3 at = m->go->local_position();
        EXPECT_LT(engine::Vec3::distance(at, end), 0.5f) << id;
        EXPECT_TRUE(std::isfinite(at.x) && std::isfinite(at.z)) << id;
    }

    // They die and their models go once their death has played.
    std::vector<engine::Handle<engine::GameObject>> models;
    for (uint32_t id : walkers) {
        auto* m = scene->findEntity<scenesManager::Monster>(id);
        models.emplace_back(m->go.get());
        m->Die();
    }
    StepFor(3);
    for (const auto& model : models) EXPECT_FALSE(model);
    EXPECT_EQ(Errors(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Maps, ShippedMaps, testing::ValuesIn(MapNames()),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace battle_test

// The drag-to-merge input: the merge rule behind the greying, press, hold and release on the stand
// points through the battle camera's rays, and what ends a drag.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "battle/ActorModel.h"
#include "battle/scenesManager.h"
#include "core/app/GameMain.h"
#include "core/protocol/BattleMsg.h"
#include "core/protocol/BattleNoticeMsg.h"
#include "engine/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/driver.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "core/net/Frame.h"
#include "tests/battle/battle_fixture.h"
#include "tests/net/fake_servers.h"

namespace {

using namespace battle_test;
using HeroE = scenesManager::Hero;
using engine::GameObject;

// Hero kinds with one skill of a merge-rule type each.
enum : int { kWith16 = 20, kWith21, kWith8, kWith29 };

class DragTest : public BattleFixture {
protected:
    void SetUp() override {
        // Fresh tables (an index, once built, keeps its records): the fixture's rows and these kinds.
        GameObject* db2 = world.create("dbconfig2");
        auto* skills2 = db2->add_component<SkillsSD>();
        auto* heroes2 = db2->add_component<HeroSD>();
        skills2->records = skills->records;
        heroes2->records = heroes->records;
        skills = skills2;
        heroes = heroes2;
        int skill_id = 700;
        for (auto [kind, type] : {std::pair{kWith16, 16}, std::pair{kWith21, 21}, std::pair{kWith8, 8}, std::pair{kWith29, 29}}) {
            SkillsSD_Record s;
            s.id = ++skill_id;
            s.type = type;
            skills->records.push_back(s);
            HeroSD_Record h;
            h.id = kind;
            h.model = kHeroModel;
            h.skills = {skill_id};
            heroes->records.push_back(h);
        }
        skills->Created();
        heroes->Created();
        prefabs.add(scenesManager::kArrawTemplate, {{"name", "arraw"}});
        main = world.create("GameMain");
        main->set_active(false);  // only its replay flag is used here
        gm = main->add_component<GameMain>();
        wire = std::make_shared<net_test::Wire>();
        net_test::attach_fake_servers(world.create("servers"), wire);
        ASSERT_NE(LoadMap(), nullptr);
        // Above the own stand grid, looking down, so every stand point is on the screen.
        GameObject* cam = scene->game_object()->find("BattleCamera");
        ASSERT_NE(cam, nullptr);
        cam->set_position({6, 30, 24});
        Step();
    }

    // The screen point over own stand index i.
    engine::Vec2 Over(int i) {
        const auto* cam = scene->game_object()->find("BattleCamera")->get_component<engine::Camera>();
        const engine::Vec3 p = cam->world_to_screen_point(scene->creatheroPoints1[size_t(i)]->position());
        return {p.x, p.y};
    }
    // A whole drag from stand from to stand to, one frame each for press, move and release.
    void Drag(int from, int to) {
        driver.press(Over(from));
        Step();
        driver.move(Over(to));
        Step();
        driver.release(Over(to));
        Step();
    }
    std::vector<Protocal::battle_hero_merge_req> Merges() const {
        std::vector<Protocal::battle_hero_merge_req> out;
        size_t at = 0;
        while (at + NetSession::MSG_HEAD_SIZE <= wire->sent.size()) {
            const auto head = net::read_head(wire->sent.data() + at);
            if (head.msgid == Protocal::battle_hero_merge_req::id) {
                ByteStream body(wire->sent.data() + at + NetSession::MSG_HEAD_SIZE, int(head.size));
                out.push_back(proto::read<Protocal::battle_hero_merge_req>(body));
            }
            at += NetSession::MSG_HEAD_SIZE + head.size;
        }
        return out;
    }
    static bool Grey(HeroE* h) {
        ActorModel* am = h->am();
        if (!am || am->mMeshRenders.empty() || !am->mMeshRenders[0]) return false;
        return am->mMeshRenders[0]->material()->color.a < 1;
    }

    GameObject* main = nullptr;
    GameMain* gm = nullptr;
    std::shared_ptr<net_test::Wire> wire;
    engine::ui::Driver driver{world};
};

TEST_F(DragTest, MergeRule) {
    struct Case {
        const char* name;
        int f_kind, f_stars, s_kind, s_stars;
        bool can;
    };
    const Case cases[] = {
        {"same kind and stars", kHero, 2, kHero, 2, true},
        {"same kind, other stars", kHero, 2, kHero, 3, false},
        {"other kind, no skill", kHero, 2, kHero2, 2, false},
        {"type 16 below 7 stars", kWith16, 6, kHero, 6, true},
        {"type 8 below 7 stars", kWith8, 3, kHero, 3, true},
        {"type 16 at 7 stars", kWith16, 7, kHero, 7, false},
        {"type 8 at 7 stars", kWith8, 7, kHero, 7, false},
        {"type 21 at 7 stars", kWith21, 7, kHero, 7, true},
        {"type 29 at 9 stars", kWith29, 9, kHero, 9, true},
        {"type 29, other stars", kWith29, 3, kHero, 4, false},
        {"the skill of the other hero does not count", kHero, 3, kWith29, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeroE f(scene, &scene->mTeam1, c.f_kind), s(scene, &scene->mTeam1, c.s_kind);
        f.sd = heroes->find(c.f_kind);
        s.sd = heroes->find(c.s_kind);
        f.stars = c.f_stars;
        s.stars = c.s_stars;
        EXPECT_EQ(scenesManager::CanMergeOrShiftPos(f, s), c.can);
    }
}

// Releasing on another own hero asks for the merge, greyed or not; on the dragged hero itself, an
// empty stand point or the UI it sends nothing. Every release ends the drag.
TEST_F(DragTest, Release) {
    HeroE* a = Hero(0, 0, 0, kHero, 1, 2);   // stand 0, dragged
    HeroE* b = Hero(0, 1, 1, kHero, 2, 3);   // stand 4: other stars, greyed
    HeroE* c = Hero(0, 2, 2, kHero, 3, 2);   // stand 8: the same, not greyed
    HeroE* o = Hero(1, 0, 0, kHero, 4, 2);   // the other side's stand 0
    ASSERT_TRUE(a && b && c && o);
    struct Case {
        const char* name;
        int to;
        bool ui;
        uint32_t sent_to;  // 0: nothing sent
    };
    const Case cases[] = {
        {"on itself", 0, false, 0},
        {"on empty ground", 14, false, 0},
        {"on the UI", 8, true, 0},
        {"on a greyed hero", 4, false, 2},
        {"on a hero that can take it", 8, false, 3},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        wire->sent.clear();
        driver.press(Over(0));
        Step();
        ASSERT_TRUE(scene->mArraw) << "the press on an own hero starts a drag";
        EXPECT_EQ(scene->mCopyToThis().get(), a->go.get());
        EXPECT_TRUE(Grey(b));
        EXPECT_FALSE(Grey(c));
        EXPECT_FALSE(Grey(a));
        EXPECT_FALSE(Grey(o)) << "the other side is never greyed";
        driver.move(Over(k.to));
        Step();
        GameObject* ui = nullptr;
        if (k.ui) {
            ui = world.create("hud");
            ui->add_component<engine::ui::Canvas>();
            GameObject* box = world.create("cover", ui);
            auto* rect = box->add_component<engine::ui::RectTransform>();
            rect->set_anchors({0, 0}, {1, 1});
            rect->set_size_delta({0, 0});
            box->add_component<engine::ui::Image>();
        }
        driver.release(Over(k.to));
        Step();
        if (ui) world.destroy(ui);
        const auto merges = Merges();
        if (k.sent_to == 0) {
            EXPECT_TRUE(merges.empty());
        } else {
            ASSERT_EQ(merges.size(), 1u);
            EXPECT_EQ(merges[0].from, 1u);
            EXPECT_EQ(merges[0].to, k.sent_to);
        }
        EXPECT_FALSE(scene->mArraw);
        EXPECT_FALSE(scene->mCopyToThis());
        EXPECT_FALSE(Grey(b)) << "normal materials back";
    }
}

// The arrow stands over the pressed stand point and stretches toward the pointer.
TEST_F(DragTest, ArrowFollowsThePointer) {
    ASSERT_NE(Hero(0, 0, 0, kHero, 1), nullptr);
    driver.press(Over(0));
    Step();
    ASSERT_TRUE(scene->mArraw);
    const engine::Vec3 start = scene->creatheroPoints1[0]->position() + engine::Vec3{0, 0.5f, 0};
    EXPECT_NEAR((scene->mArraw->position() - start).magnitude(), 0, 1e-3f);
    driver.move(Over(12));  // 8 units along z
    Step();
    EXPECT_NEAR(scene->mArraw->local_scale().z, 8 / 2.5f, 0.05f);
    EXPECT_NEAR(scene->mArraw->forward().z, 1, 1e-3f);
    driver.release(Over(12));
    Step();
}

// A press on empty ground, or on the other side, starts nothing; nothing at all during a replay.
TEST_F(DragTest, NoDrag) {
    ASSERT_NE(Hero(0, 0, 0, kHero, 1), nullptr);
    ASSERT_NE(Hero(0, 0, 1, kHero, 2), nullptr);
    driver.press(Over(5));
    Step();
    EXPECT_FALSE(scene->mArraw);
    driver.release(Over(5));
    Step();

    gm->mPlaymovie = true;
    Drag(0, 1);
    EXPECT_FALSE(scene->mArraw);
    EXPECT_TRUE(Merges().empty());
    gm->mPlaymovie = false;
}

// A swap (67) in the middle of a drag ends the greying; the arrow goes at the next hold over a stand
// point and the release sends nothing. A dragged hero that leaves the board does the same.
TEST_F(DragTest, DragEndedByTheBoard) {
    for (const bool swap : {true, false}) {
        SCOPED_TRACE(swap ? "swap" : "dragged hero removed");
        HeroE* a = Hero(0, 0, 0, kHero, 1, 2);
        HeroE* b = Hero(0, 1, 1, kHero, 2, 3);
        HeroE* c = Hero(0, 2, 2, kHero, 3, 2);
        ASSERT_TRUE(a && b && c);
        wire->sent.clear();
        driver.press(Over(0));
        Step();
        ASSERT_TRUE(Grey(b));
        if (swap) {
            Dispatch(67, Encode(battle_hero_swap{1, 3}));
            EXPECT_FALSE(Grey(b));
            EXPECT_FALSE(scene->mCopyToThis());
        } else {
            a->Destroy();
        }
        driver.move(Over(4));
        Step();
        EXPECT_FALSE(scene->mArraw);
        driver.release(Over(4));
        Step();
        EXPECT_TRUE(Merges().empty());
        for (uint32_t id : {1u, 2u, 3u})
            if (scenesManager::Entity* e = scene->findEntity(id)) e->Destroy();
        Step();
    }
}

}  // namespace

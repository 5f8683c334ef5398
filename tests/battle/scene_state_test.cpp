// Scene state and small battle effects: attack-type effects, the per-side global speed with its effect,
// particle looping, sub-effects, the battle camera, random boss sounds and the old buff handler.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "battle/ActorModel.h"
#include "battle/AnchorPoints.h"
#include "battle/BossRandomSound.h"
#include "battle/CommonEff.h"
#include "battle/ParticlesGrayout.h"
#include "battle/SceneCam.h"
#include "battle/SceneStateMgr.h"
#include "battle/SkillBuff.h"
#include "battle/SubEffect.h"
#include "core/net/ByteStream.h"
#include "core/protocol/BattleMsg.h"
#include "core/protocol/Record.h"
#include "engine/audio.h"
#include "engine/particles.h"
#include "engine/platform.h"
#include "tests/battle/battle_fixture.h"
#include "ui/common/AudioMgr.h"

namespace battle_test {
namespace {

using engine::GameObject;
using engine::Vec3;

class SceneStateTest : public BattleFixture {
protected:
    // The scales are static and outlive the world of a test, so both sides go back to 1 here.
    // Otherwise a test that ends at 0.5 would change the start of the next one.
    void SetUp() override { SceneStateMgr::mGlobalMoveSpeedScale = {1.0f, 1.0f}; }

    // The side must be 0 or 1: it is cast to an unsigned index, so -1 would become a huge one.
    float Scale(int side) const { return SceneStateMgr::mGlobalMoveSpeedScale[static_cast<size_t>(side)]; }
};

TEST_F(SceneStateTest, SelectEffBySize) {
    // A row holds an attack type, a target size and the expected path; an empty path means that
    // there is no effect to show.
    struct Case {
        int at, size;
        std::string eff;
    };
    const Case cases[] = {
        {5, 0, kFrozen0}, {5, 1, kFrozen1}, {5, 2, ""},  // record 5 has no eff2
        {5, 3, kFrozen0}, {5, -1, kFrozen0},             // any other size: eff0
        {6, 1, ""},                                      // a record without eff1
        {17, 0, kSlowEff}, {99, 0, ""}, {-1, 0, ""}, {31, 0, ""},
    };
    // The row is streamed into the failure text because all rows share this one check.
    for (const Case& c : cases) EXPECT_EQ(AtypesSD::SelectEff(c.at, c.size), c.eff) << c.at << "/" << c.size;
    EXPECT_FLOAT_EQ(AtypesSD::LifeTime(5), 1.0f);
    // An id without a record gives a life of 0 instead of an error.
    EXPECT_FLOAT_EQ(AtypesSD::LifeTime(1000), 0.0f);
    // Ids index recordsArray only inside its length (record count + 10).
    ASSERT_EQ(atypes->recordsArray.size(), atypes->records.size() + 10);
    // Ids from a message or table may be anything, so negative ones and ones far past the end,
    // such as 1 << 30, have to give nullptr without an array read.
    for (int id : {-5, -1, 22, 31, 32, 1 << 30}) EXPECT_EQ(atypes->find(id), nullptr) << id;
    // The id just below the refused 22 is still found, so the upper limit is not one too low.
    EXPECT_EQ(atypes->find(21)->id, 21);
}

TEST_F(SceneStateTest, SelectEffWithoutTable) {
    world.destroy(atypes);
    // The step lets the destruction finish before inst is read.
    Step();
    EXPECT_EQ(AtypesSD::inst, nullptr);
    // With inst null the static calls still have to answer, with an empty path and a life of 0,
    // because callers do not test for the table first.
    EXPECT_EQ(AtypesSD::SelectEff(5, 0), "");
    EXPECT_FLOAT_EQ(AtypesSD::LifeTime(5), 0.0f);
}

TEST_F(SceneStateTest, PlayEffLivesItsLifeDividedByTimeScale) {
    world.clock().set_time_scale(2);
    // New objects are appended to the roots, so the old count is also the index of the effect made
    // next.
    const size_t roots = world.root_count();
    AtypesSD::PlayEff(5, 0, {1, 2, 3});
    ASSERT_EQ(world.root_count(), roots + 1);
    // A handle turns false when its object is destroyed; a raw pointer could not be tested after
    // the life is over.
    engine::Handle<GameObject> eff = world.root(roots);
    EXPECT_EQ(eff->position(), (Vec3{1, 2, 3}));
    StepFor(0.2);  // 0.4 s of game time: the life of 1 s divided by 2 is not over
    EXPECT_TRUE(eff);
    // Now 0.3 s of real time have passed, which is 0.6 s of game time at scale 2. The life was 1 /
    // 2 = 0.5 s of game time, so the effect is gone.
    StepFor(0.1);
    EXPECT_FALSE(eff);
    AtypesSD::PlayEff(5, 2, {});  // no template: nothing
    // Back at the count from before the first effect: that one has left the roots and the second
    // call added nothing.
    EXPECT_EQ(world.root_count(), roots);
}

TEST_F(SceneStateTest, NewManagerResetsBothScales) {
    // SetUp left both scales at 1, so they need other values here or the reset by the new manager
    // would not show.
    SceneStateMgr::mGlobalMoveSpeedScale = {0.3f, 0.4f};
    world.create("mgr")->add_component<SceneStateMgr>();
    EXPECT_FLOAT_EQ(Scale(0), 1);
    EXPECT_FLOAT_EQ(Scale(1), 1);
}

TEST_F(SceneStateTest, LevelMapHasOneManager) {
    LoadMap();
    ASSERT_NE(scene, nullptr);
    const auto mgrs = scene->game_object()->get_components<SceneStateMgr>();
    // Creating a manager resets both scales and inst can point at one manager at most, so the map
    // must not carry a second one.
    ASSERT_EQ(mgrs.size(), 1u);
    EXPECT_EQ(SceneStateMgr::inst, mgrs[0]);
}

TEST_F(SceneStateTest, NoManagerNoChange) {
    // Checks the premise: without LoadMap this fixture has no manager.
    ASSERT_EQ(SceneStateMgr::inst, nullptr);
    // Factor and side are valid, so the missing manager is the sole reason for the scale to stay
    // at 1.
    SceneStateMgr::SetGlobalDecMoveSpeed(3, 0.5f, 0);
    EXPECT_FLOAT_EQ(Scale(0), 1);
}

// Message 69 with 0.5 for 3 s, then after 1 s with 0.2 for 3 s: 0.2 until 4 s after the first.
TEST_F(SceneStateTest, SecondNoticeReplacesFactorAndEndTime) {
    LoadMap();
    ASSERT_NE(SceneStateMgr::inst, nullptr);
    struct Case {
        int msgid, side;
    };
    // Message 69 slows side 0 and message 70 side 1. Both run on the same map, which works because
    // the first round ends with its scale back at 1.
    for (const Case c : {Case{69, 0}, Case{70, 1}}) {
        // The body carries the duration in milliseconds, so 3000 is 3 s.
        Dispatch(c.msgid, Body69(0.5f, 3000));
        EXPECT_FLOAT_EQ(Scale(c.side), 0.5f);
        // With sides 0 and 1, 1 - side is the other side, which the message must leave alone.
        EXPECT_FLOAT_EQ(Scale(1 - c.side), 1.0f);
        StepFor(1);
        EXPECT_FLOAT_EQ(Scale(c.side), 0.5f);
        Dispatch(c.msgid, Body69(0.2f, 3000));
        EXPECT_FLOAT_EQ(Scale(c.side), 0.2f);
        StepFor(2.1);  // 3.1 s after the first: its end was cancelled
        EXPECT_FLOAT_EQ(Scale(c.side), 0.2f);
        // 1 + 2.1 + 0.8 = 3.9 s after the first message is 2.9 s after the second, so the slowdown
        // still holds.
        StepFor(0.8);
        EXPECT_FLOAT_EQ(Scale(c.side), 0.2f);
        // 3.05 s after the second message its own end has run and restored the scale.
        StepFor(0.15);
        EXPECT_FLOAT_EQ(Scale(c.side), 1.0f) << c.msgid;
    }
}

TEST_F(SceneStateTest, EffectStandsAtMiddleStandPointAndIsReused) {
    LoadMap();
    SceneStateMgr* mgr = SceneStateMgr::inst;
    for (int side : {0, 1}) {
        SceneStateMgr::SetGlobalDecMoveSpeed(1, 0.5f, side);
        // A raw pointer is enough here, since the effect is hidden at the end and not destroyed;
        // its address is compared again below.
        GameObject* eff = mgr->GlobalDecMoveSpeedEffs[static_cast<size_t>(side)].get();
        ASSERT_NE(eff, nullptr);
        // Stand points are numbered row * 3 + column, so 7 is row 2, column 1, the middle of the 5
        // by 3 grid.
        const Vec3 point = scene->StandPointsOf(side)[7]->position();
        EXPECT_EQ(eff->position(), point);
        // The fixed numbers catch a map whose stand points moved, which the comparison with the
        // point itself would miss. The two sides mirror each other in z.
        EXPECT_EQ(point, (Vec3{6, 0, side == 0 ? 24.0f : -24.0f}));
        StepFor(1.1);
        EXPECT_FALSE(eff->active_self()) << "no particle switch: the effect hides";
        EXPECT_TRUE(eff->alive());
        // Counted while the effect is hidden, so that a second object made by the next call would
        // raise the number.
        const size_t roots = world.root_count();
        SceneStateMgr::SetGlobalDecMoveSpeed(1, 0.5f, side);
        EXPECT_EQ(mgr->GlobalDecMoveSpeedEffs[static_cast<size_t>(side)].get(), eff);
        EXPECT_TRUE(eff->active_self());
        EXPECT_EQ(world.root_count(), roots) << "no second effect";
    }
}

TEST_F(SceneStateTest, EffectWithParticleSwitchFadesAndPlaysAgain) {
    // The root system starts with looping off, so the looping seen at the end can come from the
    // switch alone. Both entries in systems must resolve to a particle system, which the size
    // check below confirms.
    prefabs.add("test/slow_pg",
                {{"components", json::array({{{"type", "ParticleSystem"}, {"looping", false}, {"duration", 1}},
                                             {{"type", "ParticlesGrayout"}, {"systems", json::array({"", "sub"})}}})},
                 {"children", json::array({{{"name", "sub"},
                                            {"components", json::array({{{"type", "ParticleSystem"},
                                                                         {"duration", 1}}})}}})}});
    // The slow effect is made from eff0 of record 17 at its first use and then kept, so the path
    // must be changed before that use.
    atypes->records[17].eff0 = "test/slow_pg";
    LoadMap();
    SceneStateMgr::SetGlobalDecMoveSpeed(2, 0.5f, 0);
    GameObject* eff = SceneStateMgr::inst->GlobalDecMoveSpeedEffs[0].get();
    ASSERT_NE(eff, nullptr);
    auto* pg = eff->get_component<ParticlesGrayout>();
    ASSERT_NE(pg, nullptr);
    ASSERT_EQ(pg->systems.size(), 2u);
    // 0.1 s past the 2 s duration: the end has run, and with a particle switch present it turns
    // looping off instead of hiding the object.
    StepFor(2.1);
    EXPECT_TRUE(eff->active_self()) << "it stays in place for the next use";
    for (auto& ps : pg->systems) EXPECT_FALSE(ps->looping());
    // A cycle lasts 1 s, so after 1.5 s the last one has surely run out.
    StepFor(1.5);
    for (auto& ps : pg->systems) EXPECT_FALSE(ps->is_playing()) << "the cycle ended";
    // The second use must turn looping on again and also restart the systems, since they have
    // stopped by now.
    SceneStateMgr::SetGlobalDecMoveSpeed(2, 0.5f, 0);
    EXPECT_EQ(SceneStateMgr::inst->GlobalDecMoveSpeedEffs[0].get(), eff);
    for (auto& ps : pg->systems) {
        EXPECT_TRUE(ps->looping());
        EXPECT_TRUE(ps->is_playing());
    }
}

TEST_F(SceneStateTest, SideOutsideZeroAndOneIsRefused) {
    LoadMap();
    for (int side : {-1, 2, 70}) {
        // Without clearing, the error logged for the first side would satisfy the check for the
        // later ones.
        log.clear();
        SceneStateMgr::SetGlobalDecMoveSpeed(1, 0.5f, side);
        EXPECT_TRUE(log.contains(engine::LogLevel::Error, "no side")) << side;
    }
    // Checked after all refused calls: an unknown side must not fall back to one of the real ones.
    EXPECT_FLOAT_EQ(Scale(0), 1);
    EXPECT_FLOAT_EQ(Scale(1), 1);
}

TEST_F(SceneStateTest, DestroyedManagerEndsItsPendingEnd) {
    LoadMap();
    SceneStateMgr::SetGlobalDecMoveSpeed(1, 0.5f, 0);
    // Taken before the destruction, because the manager that holds this handle is gone afterwards.
    engine::Handle<GameObject> eff = SceneStateMgr::inst->GlobalDecMoveSpeedEffs[0];
    // The manager sits on the scene's object and goes with it while its 1 s end is still pending.
    world.destroy(scene->game_object());
    Step();
    EXPECT_EQ(SceneStateMgr::inst, nullptr);
    EXPECT_FALSE(eff);
    StepFor(1.5);  // the cancelled end does not run on a freed manager
}

TEST_F(SceneStateTest, ParticlesGrayoutPlayAndStop) {
    GameObject* root = world.create("fx");
    auto* a = root->add_component<engine::ParticleSystem>();
    // With play on awake left on, the systems could start by themselves and the check after play()
    // would prove nothing.
    a->set_play_on_awake(false);
    auto* b = world.create("b", root)->add_component<engine::ParticleSystem>();
    b->set_play_on_awake(false);
    auto* pg = root->add_component<ParticlesGrayout>(std::vector<engine::ParticleSystem*>{a, nullptr, b});
    // The null entry is dropped on construction, so the loops in play() and stop() have two
    // systems to visit.
    ASSERT_EQ(pg->systems.size(), 2u);
    pg->play();
    EXPECT_TRUE(a->is_playing() && b->is_playing());
    EXPECT_TRUE(a->looping() && b->looping());
    pg->stop();
    EXPECT_FALSE(a->looping() || b->looping());
    EXPECT_TRUE(a->is_playing()) << "the cycle runs out";
    world.destroy(b->game_object());
    pg->play();  // a destroyed system is skipped
    pg->stop();
}

TEST(SubEffectTest, ShownInsideItsWindow) {
    engine::World world;
    SubEffect sub;
    sub.effect = world.create("sub");
    sub.delay_play = 0.5f;
    sub.delay_stop = 1.0f;
    struct Step {
        float dt;
        bool shown;
    };
    // The steps are sums of powers of two, so the float totals are exact and the edges can be
    // tested. 0.25 + 0.125 + 0.125 = 0.5 already shows, 1.0 still shows and 1.0625 hides. Both
    // delays count from the start, so the window is 0.5 to 1.0 and not 0.5 to 1.5.
    const Step steps[] = {{0.25f, false},  {0.125f, false}, {0.125f, true},
                          {0.25f, true},   {0.25f, true},   {0.0625f, false}};
    float at = 0;
    for (const Step s : steps) {
        at += s.dt;
        EXPECT_EQ(sub.Elapsed(s.dt), s.shown) << at;
        // The return value, bShow and the active state of the object have to agree after every
        // step.
        EXPECT_EQ(sub.bShow, s.shown);
        EXPECT_EQ(sub.effect->active_self(), s.shown) << at;
    }
    sub.Reset();
    EXPECT_FLOAT_EQ(sub.elapsed, 0);
    // Counted from 0 this is 0.6, inside the window. Without the reset it would be 1.6625 and
    // hidden.
    EXPECT_TRUE(sub.Elapsed(0.6f));
    SubEffect bare;  // no object
    bare.delay_stop = 1;
    // The answer comes from the times alone; a missing object just means that nothing is switched.
    EXPECT_TRUE(bare.Elapsed(0.5f));
}

TEST_F(SceneStateTest, SceneCamHoldsTheBattleCamera) {
    LoadMap();
    ASSERT_TRUE(SceneCam::cam);
    EXPECT_EQ(SceneCam::cam->game_object()->name(), "BattleCamera");
    world.destroy(scene->game_object());
    Step();
    // The static cam has to read as empty once the camera is destroyed with the scene, not as a
    // pointer to a freed object.
    EXPECT_FALSE(SceneCam::cam);
}

TEST_F(SceneStateTest, CommonEffAndAnchorPointsFromPrefabs) {
    prefabs.add("test/CommonEff", {{"components", json::array({{{"type", "CommonEff"},
                                                                {"prepareEff", "eff/boss/prepare"},
                                                                {"SpSphere", "eff/sp/SpSphere"},
                                                                {"HurtsFont", "eff/hurts/HurtsFont"}}})}});
    GameObject* ce = prefabs.instantiate("test/CommonEff");
    ASSERT_NE(ce, nullptr);
    // Creating the component from the prefab is enough to set inst; no step has run yet.
    ASSERT_EQ(CommonEff::inst, ce->get_component<CommonEff>());
    EXPECT_EQ(CommonEff::inst->prepareEff, "eff/boss/prepare");
    EXPECT_EQ(CommonEff::inst->SpSphere, "eff/sp/SpSphere");
    EXPECT_EQ(CommonEff::inst->HurtsFont, "eff/hurts/HurtsFont");
    world.destroy(ce);
    Step();
    EXPECT_EQ(CommonEff::inst, nullptr);

    prefabs.add("test/anchors", {{"components", json::array({{{"type", "AnchorPoints"}, {"fireStart", "f"}, {"behitPoint", "h"}}})},
                                 {"children", json::array({{{"name", "f"}}, {{"name", "h"}}})}});
    GameObject* a = prefabs.instantiate("test/anchors");
    // The prefab gives the anchors as child names, and loading turns them into the child objects
    // themselves.
    auto* ap = a->get_component<AnchorPoints>();
    ASSERT_NE(ap, nullptr);
    EXPECT_EQ(ap->fireStart->name(), "f");
    EXPECT_EQ(ap->behitPoint->name(), "h");
}

class BossSoundTest : public SceneStateTest {
protected:
    void SetUp() override {
        SceneStateTest::SetUp();
        // The sounds go through AudioMgr, so it has to be there, with SoundEnable on, before a
        // boss makes one.
        audio = world.create("AudioMgr")->add_component<AudioMgr>();
        AudioMgr::SoundEnable = true;
        // Empty clips are enough, since the tests count plays by clip name and hear nothing.
        run = resources.register_asset("test/boss_run", engine::AudioClip{});
        died = resources.register_asset("test/boss_died", engine::AudioClip{});
    }
    // Counts the one-shot plays of a clip since the world was made. The total never falls, so a
    // caller that wants new plays compares it with an earlier count.
    size_t Plays(const std::string& clip) {
        size_t n = 0;
        for (const auto& e : world.service<engine::Audio>().headless()->events(engine::AudioEvent::Kind::OneShot))
            if (e.clip == clip) ++n;
        return n;
    }
    AudioMgr* audio = nullptr;
    BossRandomSound::Clip run, died;
};

TEST_F(BossSoundTest, DrawsWholeSecondsFromThreeToNine) {
    // A fixed seed makes the draws the same on every run, so the test cannot fail by chance.
    world.service<engine::Platform>().random().seed(7);
    auto* brs = world.create("boss")->add_component<BossRandomSound>(run, died);
    std::set<float> seen;
    for (int i = 0; i < 400; ++i) {
        // Set away from 0 so that the reset inside RandomSound() can be seen.
        brs->mTime = 1;
        brs->RandomSound();
        EXPECT_FLOAT_EQ(brs->mTime, 0);
        seen.insert(brs->t);
    }
    // Whole seconds are exact as floats, so comparing sets is sound. It also shows that both ends,
    // 3 and 9, are drawn.
    EXPECT_EQ(seen, (std::set<float>{3, 4, 5, 6, 7, 8, 9}));
}

TEST_F(BossSoundTest, RunSoundAfterEachDrawAndDiedSoundOnDestroy) {
    world.service<engine::Platform>().random().seed(11);
    GameObject* boss = world.create("boss");
    auto* brs = boss->add_component<BossRandomSound>(run, died);
    Step(0.1);  // start: first draw
    for (int round = 0; round < 3; ++round) {
        // The time already counted towards this draw has to be taken off below: with t = 5 and 0.1
        // s counted, the sound is due after 4.9 s.
        const float t = brs->t, already = brs->mTime;
        ASSERT_GE(t, 3);
        ASSERT_LE(t, 9);
        const size_t before = Plays("test/boss_run");
        int steps = 0;
        // 200 steps are 20 s, more than twice the longest wait, so a sound that never comes ends
        // in a failure and not in an endless loop.
        while (Plays("test/boss_run") == before && steps < 200) {
            Step(0.1);
            ++steps;
        }
        EXPECT_EQ(Plays("test/boss_run"), before + 1) << round;
        // The sound can play only on a step, hence the tolerance of one step plus a little for
        // rounding.
        EXPECT_NEAR(steps * 0.1, t - already, 0.1 + 1e-3) << round;
    }
    EXPECT_EQ(Plays("test/boss_died"), 0u);
    world.destroy(boss);
    Step();
    // The died sound comes from the destruction itself, and once.
    EXPECT_EQ(Plays("test/boss_died"), 1u);
}

TEST_F(BossSoundTest, GameTimeDrivesTheSound) {
    GameObject* boss = world.create("boss");
    auto* brs = boss->add_component<BossRandomSound>(run, died);
    Step(0.1);
    world.clock().set_time_scale(0.5);
    const float t = brs->t;
    // At scale 0.5 a wait of t takes 2t of real time, less up to 0.2 s for the step already done.
    // For t = 3, 5.7 s is still too early and 6.1 s is past the end.
    StepFor(t * 2 - 0.3, 0.1);
    EXPECT_EQ(Plays("test/boss_run"), 0u);
    StepFor(0.4, 0.1);
    EXPECT_EQ(Plays("test/boss_run"), 1u);
}

TEST_F(SceneStateTest, OldBuffHandlerRemovesNamedBuffUnderHitPoint) {
    // The handler table is static, so what Init() puts into slot 37 has to be undone for later
    // tests.
    const auto previous = NetSession::mMsgL[37];
    SkillBuff::Init();
    EXPECT_TRUE(NetSession::mMsgL[37]);
    NetSession::mMsgL[37] = previous;  // the scene's own handler stays in force

    auto body = [](uint32_t skill, uint32_t target) {
        battle_buff_rmv m;
        m.caster_eid = 1;
        m.skill_sid = skill;
        m.target_eid = target;
        ByteStream s(256);
        proto::write(s, m);
        // Only the bytes written so far, up to mSeek, form the body, not the whole 256 byte
        // buffer.
        return Bytes(s.mBuff, s.mBuff + s.mSeek);
    };
    auto call = [](Bytes b) {
        ByteStream s(b.data(), int(b.size()));
        // Calls the handler directly, so the test does not depend on which handler the table
        // holds.
        SkillBuff::OnBuffRmv(nullptr, proto::read<battle_buff_rmv>(s));
    };
    // No map is loaded yet: the handler has to log the missing scene and return.
    call(body(7, 5));
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "scenesManager.inst==null"));

    LoadMap();
    scenesManager::Monster* m = Spawn(5);
    ASSERT_NE(m, nullptr);
    GameObject* hit = m->am()->behitPoint.get();
    // The handler looks under the hit point for a child named b_ plus the skill id, so skill 7
    // matches b_7 and must leave b_8 alone.
    engine::Handle<GameObject> buff = world.create("b_7", hit);
    engine::Handle<GameObject> other = world.create("b_8", hit);
    call(body(7, 999));  // not on the board
    EXPECT_TRUE(buff);
    call(body(7, 5));
    EXPECT_FALSE(buff);
    EXPECT_TRUE(other);
}

}  // namespace
}  // namespace battle_test

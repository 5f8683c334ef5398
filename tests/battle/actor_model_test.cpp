// The actor model: clips, launch points, digits, facing, damage numbers, transparent look, stars, effect
// slots, HP bar, lightning line and what ends with a destroyed model.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "battle/ActorModel.h"
#include "battle/CommonEff.h"
#include "battle/UIatking.h"
#include "battle/WaterColumn.h"
#include "core/app/GameMain.h"
#include "engine/animation.h"
#include "engine/render.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "tests/battle/battle_fixture.h"

namespace battle_test {
namespace {

using engine::GameObject;
using engine::Vec3;

// These keys exist nowhere until SetUp registers them: the first four as prefabs, the last two as
// textures. A path used by a test must be added before Make asks for it.
constexpr const char* kActor = "test/actor/hero";
constexpr const char* kWalker = "test/actor/walker";
constexpr const char* kHurts = "test/actor/hurts";
constexpr const char* kLine = "test/actor/line";
constexpr const char* kTex2 = "test/actor/mergecount_2";
constexpr const char* kTex3 = "test/actor/mergecount_3";

json V3(float x, float y, float z) { return json::array({x, y, z}); }

json ClipJ(const char* name, float length, bool loop) { return {{"name", name}, {"length", length}, {"loop", loop}}; }

// Makes one material per shader name, in the given order, so a position in the list is also the
// material index. The "count" child lists two shaders, which makes index 1 its "Unlit/Texture"
// material and 2 the first index past the end.
json Renderer(const char* type, std::initializer_list<const char*> shaders) {
    json mats = json::array();
    for (const char* s : shaders) mats.push_back({{"shader", s}});
    return {{"type", type}, {"materials", mats}};
}

// A hero-like model: two launch points, two body renderers with different shaders, a digits renderer,
// a part that hides after attacks, a 1 s attack clip.
json ActorTemplate(json actorFields, json clips) {
    // Caller fields are laid over a bare component entry, so a key that a test leaves out stays
    // absent and the component's own default applies. Fields that name a child, such as
    // "fireStart", must match one of the child names below.
    json actor = {{"type", "ActorModel"}};
    for (auto& [k, v] : actorFields.items()) actor[k] = v;
    return {{"components", json::array({{{"type", "Animation"}, {"clips", clips}, {"default", "idle"}}, actor})},
            {"children", json::array({
                             {{"name", "body"}, {"components", json::array({Renderer("SkinnedMeshRenderer", {"Standard"})})}},
                             {{"name", "body2"},
                              {"components", json::array({Renderer("SkinnedMeshRenderer", {"Unlit/Texture"})})}},
                             {{"name", "count"},
                              {"components", json::array({Renderer("MeshRenderer", {"Standard", "Unlit/Texture"})})}},
                             {{"name", "fire"}, {"position", V3(0, 0.8f, 0)}},
                             {{"name", "fire2"}, {"position", V3(0.3f, 0.8f, 0)}},
                             {{"name", "hit"}, {"position", V3(0, 0.6f, 0)}},
                             {{"name", "seed"}, {"position", V3(0, 1, 0)}},
                         })}};
}

// Each test gets a fresh fixture object, so templates, records and models changed by one test are
// set up anew for the next.
class ActorModelTest : public BattleFixture {
protected:
    // Registration comes first, then the effect settings, then the map, so everything a model may
    // look up is in place before the first test line runs.
    void SetUp() override {
        resources.register_asset(kTex2, engine::Texture{});
        resources.register_asset(kTex3, engine::Texture{});
        // The full-featured model: it has both launch points, a part that hides for a base time of
        // 1 s, attack speed-up and digits on material 1. It has no "run" or "dead" clip, which the
        // death and clip tests depend on.
        prefabs.add(kActor, ActorTemplate({{"fireStart", "fire"},
                                           {"fireStart2", "fire2"},
                                           {"behitPoint", "hit"},
                                           {"ScaleRoot", "seed"},
                                           {"HideLong", 1.0},
                                           {"AtkSpeedScaleEnable", true},
                                           {"mrShowMergeCount", "count"},
                                           {"matIdxShowMergeCount", 1},
                                           {"mergeCountTexture2", kTex2},
                                           {"mergeCountTexture3", kTex3}},
                                          json::array({ClipJ("idle", 1, true), ClipJ("attack", 1, false)})));
        // The opposite case: no attack clip, no launch points and no digits, but "run" and "dead"
        // clips and an HP bar. Tests that need a bar or a delayed death use this one.
        prefabs.add(kWalker, ActorTemplate({{"behitPoint", "hit"}},
                                           json::array({ClipJ("idle", 1, true), ClipJ("run", 0.8f, true),
                                                        ClipJ("dead", 0.8f, false)})));
        // The text "tmpl" is a marker: a damage number that still shows it was created without its
        // text being written.
        prefabs.add(kHurts, {{"children", json::array({{{"name", "text"},
                                                         {"components", json::array({{{"type", "Text"}, {"text", "tmpl"}}})}}})}});
        prefabs.add(kLine, {{"components", json::array({{{"type", "LineRenderer"}}})}});
        common = world.create("CommonEff")->add_component<CommonEff>(CommonEff::Settings{"", "", kHurts});
        LoadMap();
        // A fatal failure here makes the test framework skip the test body, so tests can use scene
        // without checking it again.
        ASSERT_NE(scene, nullptr);
    }

    // Parents the model to the scene object and moves it only after it has been instantiated, so
    // work done during instantiation sees the template's position. It returns null if the prefab
    // or the component is missing; EXPECT is used because ASSERT cannot stand in a function that
    // returns a value.
    ActorModel* Make(const char* path = kActor, Vec3 at = {}) {
        GameObject* go = prefabs.instantiate(path, scene->game_object());
        EXPECT_NE(go, nullptr);
        if (!go) return nullptr;
        go->set_local_position(at);
        return go->get_component<ActorModel>();
    }

    // The main object holding n star sprites, kept hidden so that its start-up does not run.
    void StarSprites(int n) {
        GameObject* holder = world.create("GameMain");
        holder->set_active(false);
        auto* gm = holder->add_component<GameMain>();
        // Index i holds "star" followed by i + 1, so the sprite for a count of k sits at index k -
        // 1. With n = 3, counts 1 to 3 have a sprite.
        for (int i = 0; i < n; ++i) {
            engine::Sprite s;
            s.name = "star" + std::to_string(i + 1);
            gm->mAllStarsSprite.push_back(std::make_shared<const engine::Sprite>(s));
        }
    }

    // Kept so that a test can change the effect settings while it runs, such as emptying
    // HurtsFont.
    CommonEff* common = nullptr;
};

// Splits the set-up in two: what is ready as soon as the prefab is instantiated, and what appears
// after the first Step.
TEST_F(ActorModelTest, SetUpFindsClipsPointsAndDigits) {
    ActorModel* am = Make();
    ASSERT_NE(am, nullptr);
    GameObject* go = am->game_object();
    EXPECT_EQ(am->owner.get(), go);
    EXPECT_EQ(am->fireStart->name(), "fire");
    EXPECT_EQ(am->behitPoint->name(), "hit");
    // The template names no water target, so the hit point stands in for it.
    EXPECT_EQ(am->mWaterPipeTargetPoint.get(), am->behitPoint.get());
    // No height is given either: 1.3 is the default, and TopPosOffset is that height along y.
    EXPECT_FLOAT_EQ(am->ActorHeight, 1.3f);
    EXPECT_EQ(am->TopPosOffset, (Vec3{0, 1.3f, 0}));
    EXPECT_TRUE(am->HasAtkAni);
    EXPECT_FALSE(am->HasRunAni);
    EXPECT_FLOAT_EQ(am->mAtkAniLenght, 1.0f);
    EXPECT_FALSE(am->mBloodSlider) << "heroes have no HP bar";
    ASSERT_TRUE(am->matShowMergeCount);
    // Comparing addresses shows that the handle refers to the renderer's own material and not to a
    // copy, so a change made through it reaches the drawn digits.
    EXPECT_EQ(am->matShowMergeCount.get(), &go->find("count")->get_component<engine::Renderer>()->materials[1]);

    Step();  // start: renderers and the "s" parent of the hiding part
    // The template has three renderers, but the digits' MeshRenderer is not collected, only the
    // two skinned bodies.
    ASSERT_EQ(am->mMeshRenders.size(), 2u);
    for (auto& r : am->mMeshRenders) EXPECT_FALSE(r->receive_shadows);
    ASSERT_TRUE(am->ScaleRootRunTimeUse);
    EXPECT_EQ(am->ScaleRootRunTimeUse->name(), "s");
    EXPECT_EQ(am->ScaleRoot->parent(), am->ScaleRootRunTimeUse.get());
    // Putting "s" between the model and the part must not move the part: its world position is
    // still the (0, 1, 0) of the template.
    EXPECT_EQ(am->ScaleRoot->position(), (Vec3{0, 1, 0}));
}

TEST_F(ActorModelTest, DigitsIndexOutOfRangeGivesNoMaterial) {
    // The digits renderer has two materials, so 2 is the first index past the end, while -1 tests
    // the lower bound.
    for (int idx : {-1, 2, 7}) {
        prefabs.add("test/actor/idx", ActorTemplate({{"mrShowMergeCount", "count"}, {"matIdxShowMergeCount", idx}},
                                                    json::array({ClipJ("idle", 1, true)})));
        ActorModel* am = Make("test/actor/idx");
        ASSERT_NE(am, nullptr);
        EXPECT_FALSE(am->matShowMergeCount) << idx;
        am->SetMergeCount(42);  // nothing to change
    }
}

// Attacks that come faster than the clip play it faster, never slower than normal.
TEST_F(ActorModelTest, AttackSpeedUpFollowsRealTimeBetweenAttacks) {
    // The gap is in real seconds, and the expected speed is clip length divided by gap, but at
    // least 1. For the 1 s clip, 1 / 0.5 gives 2, 1 / 0.25 gives 4, and 1 / 2 = 0.5 is raised to
    // 1.
    struct Case {
        double gap;
        float speed;
    };
    for (const Case c : {Case{0.5, 2.0f}, Case{2.0, 1.0f}, Case{0.25, 4.0f}}) {
        ActorModel* am = Make();
        ASSERT_NE(am, nullptr);
        Step(0.1);
        // The first attack only sets the reference time; the speed is checked after the second
        // one.
        am->AtkAnimation();
        // Real time passes, whatever the time scale.
        world.clock().set_time_scale(0.5);
        // At half time scale a scaled clock would measure 0.25 s for the 0.5 s gap and give speed
        // 4 instead of 2, so the short gaps tell the two clocks apart.
        StepFor(c.gap, c.gap / 10);
        // The clock is shared by all rounds, so the scale must be put back before the next case
        // takes its first Step.
        world.clock().set_time_scale(1);
        am->AtkAnimation();
        EXPECT_NEAR(am->mAnimation->speed("attack"), c.speed, 1e-3) << c.gap;
        EXPECT_TRUE(am->mAnimation->is_playing("attack"));
        world.destroy(am->game_object());
    }
}

TEST_F(ActorModelTest, AttackWithoutSpeedUpKeepsClipSpeed) {
    // AtkSpeedScaleEnable is left out here. With it, the 0.25 s gap below would give speed 4.
    prefabs.add("test/actor/plain", ActorTemplate({}, json::array({ClipJ("idle", 1, true), ClipJ("attack", 1, false)})));
    ActorModel* am = Make("test/actor/plain");
    Step(0.1);
    am->AtkAnimation();
    StepFor(0.25);
    am->AtkAnimation();
    EXPECT_FLOAT_EQ(am->mAnimation->speed("attack"), 1.0f);
}

TEST_F(ActorModelTest, HidingPartGrowsBackAfterHideLongDividedByStars) {
    ActorModel* am = Make();
    // ScaleRootRunTimeUse is made at start, so without this Step the handle read below would be
    // empty.
    Step();
    am->CreateStar(2);
    // The template's HideLong of 1.0 divided by 2 stars.
    EXPECT_FLOAT_EQ(am->HideLongRT, 0.5f);
    GameObject* s = am->ScaleRootRunTimeUse.get();
    ASSERT_NE(s, nullptr);
    am->AtkAnimation();
    EXPECT_FALSE(s->active_self());
    StepFor(0.4);
    EXPECT_FALSE(s->active_self());
    StepFor(0.15);
    EXPECT_TRUE(s->active_self());
    EXPECT_LT(s->local_scale().x, 0.5f);
    StepFor(0.6);
    EXPECT_NEAR(s->local_scale().x, 1.0f, 1e-4);
}

// Each call to getFireStart moves on to the other point, so the result depends on how many calls
// came before. curFS keeps the point handed out last.
TEST_F(ActorModelTest, LaunchPointsAlternate) {
    ActorModel* am = Make();
    GameObject* fs = am->fireStart.get();
    GameObject* fs2 = am->fireStart2.get();
    ASSERT_TRUE(fs && fs2);
    EXPECT_EQ(am->getFireStart(), fs);
    EXPECT_EQ(am->getFireStart(), fs2);
    EXPECT_EQ(am->getFireStart(), fs);
    EXPECT_EQ(am->getFireStart(), fs2);
    EXPECT_EQ(am->curFS.get(), fs2);

    // The walker names no launch point. Repeated calls show that the alternation never lands on a
    // missing second point.
    ActorModel* one = Make(kWalker);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(one->getFireStart(), one->game_object()) << "defaults to the root";
}

// The digits texture is a 10 by 10 grid: u is the ones digit / 10 and v is 1 - the tens digit /
// 10. Each sheet covers a hundred values, and a count with no sheet of its own falls back to the
// last cell of a lower one.
TEST_F(ActorModelTest, MergeCountPicksSheetAndCell) {
    struct Case {
        int64_t mcount;
        bool tex2, tex3;
        float u, v;
        const char* sheet;  // expected main texture after the call; nullptr: unchanged (none)
    };
    // 42 gives u = 0.2 and v = 1 - 0.4 = 0.6. 150 is cell 50 of the second sheet, giving (0, 0.5).
    // 250 without the third sheet shows cell 99 of the second, (0.9, 0.1), and 150 without the
    // second shows cell 99 of the first, even though the third exists. 350 lies beyond all three
    // sheets and stays at cell 99 of the third.
    const Case cases[] = {
        {7, true, true, 0.7f, 1.0f, nullptr},   {42, true, true, 0.2f, 0.6f, nullptr},
        {0, true, true, 0.0f, 1.0f, nullptr},   {99, true, true, 0.9f, 0.1f, nullptr},
        {150, true, true, 0.0f, 0.5f, kTex2},   {150, false, true, 0.9f, 0.1f, nullptr},
        {250, true, true, 0.0f, 0.5f, kTex3},   {250, true, false, 0.9f, 0.1f, kTex2},
        {250, false, false, 0.9f, 0.1f, nullptr}, {350, true, true, 0.9f, 0.1f, kTex3},
        {299, true, true, 0.9f, 0.1f, kTex3},
    };
    for (const Case& c : cases) {
        ActorModel* am = Make();
        // The sheets are removed before the call because SetMergeCount looks at which of them
        // exist when it picks one.
        if (!c.tex2) am->mergeCountTexture2.reset();
        if (!c.tex3) am->mergeCountTexture3.reset();
        am->SetMergeCount(c.mcount);
        engine::Material* m = am->matShowMergeCount.get();
        ASSERT_NE(m, nullptr);
        const std::string at = std::to_string(c.mcount) + (c.tex2 ? " t2" : "") + (c.tex3 ? " t3" : "");
        EXPECT_NEAR(m->main_texture_offset().x, c.u, 1e-5) << at;
        EXPECT_NEAR(m->main_texture_offset().y, c.v, 1e-5) << at;
        if (c.sheet) {
            ASSERT_NE(m->main_texture(), nullptr) << at;
            EXPECT_EQ(m->main_texture()->path, c.sheet) << at;
        } else {
            // The template gives the digits material no texture, so null here means that the call
            // left the texture alone.
            EXPECT_EQ(m->main_texture(), nullptr) << at;
        }
        world.destroy(am->game_object());
    }
}

TEST_F(ActorModelTest, DieWithoutDeadClipGoesAtOnce) {
    ActorModel* am = Make();  // no "dead" clip: mDieAniLength 0
    ASSERT_FLOAT_EQ(am->mDieAniLength, 0.0f);
    // Die destroys the model before it returns, so the result has to be read through a handle; am
    // must not be used after the call.
    engine::Handle<GameObject> go = am->game_object();
    am->Die();
    EXPECT_FALSE(go);
}

// The dead clip lasts 0.8 s, so the model must still exist after 0.7 s and be gone after 0.9 s.
TEST_F(ActorModelTest, DieWithDeadClipPlaysItThenGoes) {
    ActorModel* am = Make(kWalker);
    ASSERT_NEAR(am->mDieAniLength, 0.8f, 1e-6);
    engine::Handle<GameObject> go = am->game_object();
    engine::Handle<GameObject> bar = am->mBloodSlider;
    ASSERT_TRUE(bar);
    // The bar starts hidden. Without showing it first, the check after Die would pass even if Die
    // did nothing to it.
    am->ShowBloodSlider();
    am->Die();
    EXPECT_FALSE(bar->active_self());
    EXPECT_TRUE(am->mAnimation->is_playing("dead"));
    StepFor(0.7);
    EXPECT_TRUE(go);
    StepFor(0.2);
    EXPECT_FALSE(go);
    EXPECT_FALSE(bar) << "the HP bar goes with the model";
}

// Height is dropped from the offset, and the remaining squared length decides whether to turn. For
// x = 0.005 it is 0.000025, below 0.0001, so the facing is kept; this avoids taking a direction
// from an offset of almost zero.
TEST_F(ActorModelTest, XZFaceToTurnsOnlyForHorizontalOffsets) {
    struct Case {
        Vec3 point;
        Vec3 forward;  // expected afterwards (starting from +z)
    };
    const Case cases[] = {
        {{0, 5, 0}, {0, 0, 1}},       // straight above: no turn
        {{0.005f, 3, 0}, {0, 0, 1}},  // below the 1e-4 squared length
        {{4, 2, 0}, {1, 0, 0}},       // height ignored
        {{-3, 0, -3}, {-0.70710678f, 0, -0.70710678f}},
        {{0, 0, -2}, {0, 0, -1}},
    };
    for (const Case& c : cases) {
        // A new model at the origin for each case: the point is then also the offset, and the
        // facing starts at +z.
        ActorModel* am = Make(kActor, {0, 0, 0});
        am->XZFaceTo(c.point);
        const Vec3 f = am->game_object()->forward();
        EXPECT_NEAR(f.x, c.forward.x, 1e-4) << c.point.x << "," << c.point.y << "," << c.point.z;
        EXPECT_NEAR(f.y, c.forward.y, 1e-4);
        EXPECT_NEAR(f.z, c.forward.z, 1e-4);
        EXPECT_NEAR(am->game_object()->up().y, 1.0f, 1e-4) << "stays upright";
        world.destroy(am->game_object());
    }
}

// XZBlendFaceTo sets a target, and the following frames do the turning. A half turn has no unique
// axis, so the cases behind the model check that it turns about the vertical one and does not tip
// over.
TEST_F(ActorModelTest, XZBlendFaceToTurnsOverFrames) {
    struct Case {
        Vec3 point;
        bool turns;
        Vec3 forward;
    };
    const Case cases[] = {
        {{0, 0, -5}, true, {0, 0, -1}},  // straight behind: a turn about the vertical axis
        {{0.01f, 0, -5}, true, {0, 0, -1}},  // nearly behind: the same turn
        {{5, 0, 0}, true, {1, 0, 0}},
        {{0, 4, 0}, false, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        ActorModel* am = Make(kActor, {0, 0, 0});
        am->XZBlendFaceTo(c.point);
        // For a point straight above there is no horizontal direction, so no target is set and the
        // later frames leave the facing as it was.
        EXPECT_EQ(am->mHasRotTarget, c.turns);
        Step(0.05);
        if (c.turns) {
            const Vec3 f = am->game_object()->forward();
            // Forward z starts at 1 and falls towards the target's z, so a value still above it
            // means that the turn did not finish in one frame.
            EXPECT_GT(f.z, c.forward.z) << "partway after one frame";
        }
        StepFor(3, 0.05);
        const Vec3 f = am->game_object()->forward();
        // The tolerance has to cover the nearly-behind case, whose real x is 0.01 / 5, about
        // 0.002, while the table lists 0.
        EXPECT_NEAR(f.x, c.forward.x, 2e-3) << c.point.x << "," << c.point.z;
        EXPECT_NEAR(f.z, c.forward.z, 2e-3);
        EXPECT_NEAR(am->game_object()->up().y, 1.0f, 1e-3) << "stays upright";
        world.destroy(am->game_object());
    }
}

TEST_F(ActorModelTest, FaceTargetWinsOverRotationTarget) {
    ActorModel* am = Make(kActor, {0, 0, 0});
    GameObject* target = world.create("target");
    target->set_position({-2, 1, 0});
    am->XZBlendFaceTo(Vec3{5, 0, 0});
    // The two targets lie on opposite sides, so the sign of forward.x tells which one was used.
    // The value -1 also shows that height is ignored: counting the 1 unit of height would give
    // about -0.894.
    am->mFaceTarget = target;
    Step();
    EXPECT_NEAR(am->game_object()->forward().x, -1.0f, 1e-4);
}

TEST_F(ActorModelTest, HurtTextByType) {
    struct Case {
        int type;
        int64_t hurts;
        const char* text;
    };
    // Type 0 writes the bare number, type 1 puts a "B" before it, and other types leave the
    // template's text. 4294967295 is above the signed 32-bit range, so it would come out wrong if
    // the value were narrowed on its way to the text.
    for (const Case c : {Case{0, 100, "100"}, Case{1, 100, "B100"}, Case{2, 100, "tmpl"}, Case{7, 5, "tmpl"},
                         Case{0, 4294967295, "4294967295"}}) {
        ActorModel* am = Make(kActor, {3, 0, 2});
        GameObject* uis = scene->SceneUIs.get();
        // The new number is appended as the last child, so the old child count is its index.
        const size_t before = uis->child_count();
        am->ShowHurtText(c.type, c.hurts);
        ASSERT_EQ(uis->child_count(), before + 1);
        GameObject* number = uis->child(before);
        EXPECT_EQ(number->child(0)->get_component<engine::ui::Text>()->text(), c.text) << c.type;
        // The model's position plus TopPosOffset: (3, 0, 2) + (0, 1.3, 0).
        EXPECT_EQ(number->local_position(), (Vec3{3, 1.3f, 2}));
        world.destroy(number);
        world.destroy(am->game_object());
    }
}

TEST_F(ActorModelTest, HurtTextNeedsSceneAndTemplate) {
    ActorModel* am = Make();
    GameObject* uis = scene->SceneUIs.get();
    const size_t before = uis->child_count();
    common->HurtsFont.clear();
    am->ShowHurtText(0, 10);
    EXPECT_EQ(uis->child_count(), before);
    // The template is put back first, so in the second half the scene manager is the one thing
    // missing.
    common->HurtsFont = kHurts;
    scenesManager* live = scenesManager::inst;
    scenesManager::inst = nullptr;
    am->ShowHurtText(0, 10);
    // inst is a static pointer used beyond this test, so it is restored right after the call and
    // before anything else runs.
    scenesManager::inst = live;
    EXPECT_EQ(uis->child_count(), before);
}

TEST_F(ActorModelTest, TransparentLookRestoresEachRenderersShader) {
    ActorModel* am = Make();
    // The list of body renderers is filled at start, so it would be empty without this Step.
    Step();
    ASSERT_EQ(am->mMeshRenders.size(), 2u);
    const engine::Shader* standard = engine::find_shader("Standard");
    const engine::Shader* unlit = engine::find_shader("Unlit/Texture");
    const engine::Shader* transparent = engine::find_shader(ActorModel::kTransparentShaderName);
    ASSERT_TRUE(standard && unlit && transparent);
    // Fetches the material anew on every use, so the checks see what the renderer holds at that
    // moment.
    auto mat = [&](size_t i) { return am->mMeshRenders[i]->material(); };
    ASSERT_EQ(mat(0)->shader, standard);
    ASSERT_EQ(mat(1)->shader, unlit);

    // If the second call saved the current shader as the original, SetMat2General would bring back
    // the transparent one.
    for (int twice = 0; twice < 2; ++twice) am->SetMat2BlackWhite();  // a second call keeps the originals
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(mat(i)->shader, transparent);
        EXPECT_FLOAT_EQ(mat(i)->color.a, 0.2f);
    }
    // The digits material is not in mMeshRenders, yet it has to fade and come back together with
    // the bodies.
    EXPECT_FLOAT_EQ(am->matShowMergeCount->color.a, 0.2f);

    am->SetMat2General();
    // The two bodies use different shaders, so restoring both from one saved shader would fail
    // here.
    EXPECT_EQ(mat(0)->shader, standard);
    EXPECT_EQ(mat(1)->shader, unlit);
    for (size_t i = 0; i < 2; ++i) EXPECT_FLOAT_EQ(mat(i)->color.a, 1.0f);
    EXPECT_FLOAT_EQ(am->matShowMergeCount->color.a, 1.0f);
}

TEST_F(ActorModelTest, StarSpriteOnlyForCountsThatHaveOne) {
    StarSprites(3);
    struct Case {
        int stars;
        const char* sprite;  // nullptr: unchanged
    };
    for (const Case c : {Case{1, "star1"}, Case{3, "star3"}, Case{0, "star2"}, Case{4, "star2"}, Case{-2, "star2"}}) {
        ActorModel* am = Make(kActor, {2, 0, 4});
        // Starting from 2 stars makes "unchanged" visible: counts without a sprite must leave
        // "star2" in place.
        am->CreateStar(2);
        ASSERT_TRUE(am->mStar);
        auto* image = am->mStar->child(0)->get_component<engine::ui::Image>();
        ASSERT_EQ(image->sprite()->name, "star2");
        am->UpdateStars(c.stars);
        EXPECT_EQ(image->sprite()->name, c.sprite) << c.stars;
        // The hide time is HideLong divided by the star count, so a count of 0 must not reach the
        // division.
        EXPECT_TRUE(std::isfinite(am->HideLongRT)) << c.stars;
        am->CreateStar(c.stars);  // the badge exists: it is reused
        EXPECT_EQ(image->sprite()->name, c.sprite) << c.stars;
        // Model position plus the default star offset: (2, 0, 4) + (0, 0.125, -0.5).
        EXPECT_EQ(am->mStar->local_position(), (Vec3{2, 0.125f, 3.5f}));
        world.destroy(am->game_object());
    }
}

TEST_F(ActorModelTest, StarBadgeWithoutSprites) {
    ActorModel* am = Make();
    am->CreateStar(1);  // no main object: the badge without a sprite
    ASSERT_TRUE(am->mStar);
    EXPECT_EQ(am->mStar->child(0)->get_component<engine::ui::Image>()->sprite(), nullptr);
    am->game_object()->set_local_position({1, 0, 1});
    // The badge does not move with the model by itself, so after a move its place has to be worked
    // out again: (1, 0, 1) + (0, 0.125, -0.5).
    am->ReCalcStarPos();
    EXPECT_EQ(am->mStar->local_position(), (Vec3{1, 0.125f, 0.5f}));
}

TEST_F(ActorModelTest, EffectSlotsRefuseIndexesOutsideTheSlots) {
    ActorModel* am = Make();
    GameObject* eff = world.create("eff");
    // Valid slots run from 0 to 59, so -1 and 60 are the nearest indexes outside them.
    for (int bad : {-1, 60, 61, 1000}) {
        // Cleared in each round so that the error found below belongs to this index.
        log.clear();
        EXPECT_FALSE(am->behitEffs.set(bad, eff)) << bad;
        EXPECT_EQ(am->behitEffs.get(bad), nullptr);
        EXPECT_TRUE(am->behitEffs.empty(bad));
        am->behitEffs.destroy(bad);
        EXPECT_TRUE(eff->alive());
        EXPECT_TRUE(log.contains(engine::LogLevel::Error, "effect slot " + std::to_string(bad))) << bad;
    }
    for (int good : {0, 49, 59}) {
        GameObject* e = world.create("e");
        EXPECT_TRUE(am->behitEffs.set(good, e));
        EXPECT_EQ(am->behitEffs.get(good), e);
        // Destroying a slot ends the effect object as well as freeing the slot.
        am->behitEffs.destroy(good);
        EXPECT_FALSE(e->alive());
        EXPECT_TRUE(am->behitEffs.empty(good));
    }
    // A destroyed effect reads as an empty slot.
    GameObject* timed = world.create("timed");
    am->behitEffs.set(2, timed);
    world.destroy(timed);
    EXPECT_TRUE(am->behitEffs.empty(2));
}

// The bar hangs under SceneUIs and not under the model, so it has to be moved every frame: model
// position plus (0, 1.4, 0).
TEST_F(ActorModelTest, HpBarFollowsTheMonster) {
    ActorModel* am = Make(kWalker, {1, 0, 1});
    GameObject* bar = am->mBloodSlider.get();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->parent(), scene->SceneUIs.get());
    EXPECT_FALSE(bar->active_self());
    Step();
    EXPECT_EQ(bar->local_position(), (Vec3{1, 1.4f, 1}));
    am->ShowBloodSlider();
    EXPECT_TRUE(bar->active_self());
    EXPECT_FALSE(bar->child(2)->active_self()) << "no attack clip: the third child hides";
    am->game_object()->set_local_position({5, 0, 7});
    Step();
    EXPECT_EQ(bar->local_position(), (Vec3{5, 1.4f, 7}));
    EXPECT_TRUE(am->mAnimation->is_playing("idle")) << "idle plays when nothing does";
    am->RunAnimation();
    EXPECT_TRUE(am->mAnimation->is_playing("run"));
    am->RunAniSpeedScale(0.5f);
    EXPECT_FLOAT_EQ(am->mAnimation->speed("run"), 0.5f);
}

// The counterpart to the walker's bar: after the same call the boss model keeps the third child
// visible.
TEST_F(ActorModelTest, BossBarKeepsThirdChild) {
    GameObject* go = prefabs.instantiate(kBossModel, scene->game_object());
    auto* am = go->get_component<ActorModel>();
    am->ShowBloodSlider();
    EXPECT_TRUE(am->mBloodSlider->child(2)->active_self());
}

TEST_F(ActorModelTest, LightningLineStretchesAndEndsAfterItsLife) {
    // The line's template and lifetime come from record 2, which must be filled in before
    // AddLightningLineEff is called.
    atypes->records[2].eff2 = kLine;
    atypes->records[2].life = 0.5f;
    ActorModel* a = Make(kActor, {0, 0, 0});
    ActorModel* b = Make(kWalker, {3, 0, 4});
    a->AddLightningLineEff(b);
    engine::Handle<GameObject> line = a->mLightningLineEff;
    ASSERT_TRUE(line);
    a->AddLightningLineEff(b);
    EXPECT_EQ(a->mLightningLineEff.get(), line.get()) << "one line at a time";
    Step();
    // The line starts at the hit point of a. The offset to the hit point of b is (3, 0, 4), so its
    // length is 5 and its direction (0.6, 0, 0.8).
    EXPECT_EQ(line->position(), (Vec3{0, 0.6f, 0}));
    EXPECT_NEAR(line->local_scale().z, 5.0f, 1e-4);
    EXPECT_NEAR(line->forward().x, 0.6f, 1e-4);
    EXPECT_NEAR(line->forward().z, 0.8f, 1e-4);
    // The far end of the unit-long line reaches the target's hit point.
    const Vec3 tip = line->transform_point({0, 0, 1});
    EXPECT_NEAR(tip.x, 3, 1e-3);
    EXPECT_NEAR(tip.y, 0.6f, 1e-3);
    EXPECT_NEAR(tip.z, 4, 1e-3);

    // Moving the target shows that the line is fitted again each frame: the distance is now 2.
    b->game_object()->set_local_position({0, 0, 2});
    Step();
    EXPECT_NEAR(line->local_scale().z, 2.0f, 1e-4);
    StepFor(0.5);
    EXPECT_FALSE(line);
    EXPECT_FALSE(a->mLightningLineTarget);
}

TEST_F(ActorModelTest, LightningLineGoesWithItsTarget) {
    atypes->records[2].eff2 = kLine;
    atypes->records[2].life = 0;  // no timed end
    ActorModel* a = Make();
    ActorModel* b = Make(kWalker, {2, 0, 0});
    a->AddLightningLineEff(b);
    engine::Handle<GameObject> line = a->mLightningLineEff;
    // Longer than the 0.5 s life of the previous test, so the line lasts because its life is 0.
    StepFor(1);
    EXPECT_TRUE(line);
    world.destroy(b->game_object());
    Step();
    EXPECT_FALSE(line);
}

TEST_F(ActorModelTest, NoLightningLineWithoutTemplate) {
    ActorModel* a = Make();
    // Record 2 is left as the fixture set it up, so there is no template to make a line from.
    ActorModel* b = Make(kWalker);
    a->AddLightningLineEff(b);
    EXPECT_FALSE(a->mLightningLineEff);
}

// Most of these objects are not children of the model, so they would outlive it unless the model
// destroys them itself. Two delayed calls are also left pending, to show that they end with their
// models.
TEST_F(ActorModelTest, DestroyedModelTakesItsObjectsAndEndsItsCalls) {
    atypes->records[2].eff2 = kLine;
    atypes->records[2].life = 0.5f;
    ActorModel* am = Make(kWalker, {1, 0, 1});
    ActorModel* hero = Make();
    Step();
    am->CreateStar(1);
    am->AddLightningLineEff(hero);
    // Created directly in the world with no link to the model except the fields assigned below.
    engine::Handle<GameObject> prep = world.create("prepare");
    engine::Handle<GameObject> beam = world.create("beam");
    am->mBossPrepareEffStay = prep;
    am->mWaterPipe = beam->add_component<WaterColumn>();
    engine::Handle<GameObject> e0 = world.create("e0");
    // The first and the last slot, so a clean-up loop that misses either end is caught.
    engine::Handle<GameObject> e59 = world.create("e59");
    am->behitEffs.set(0, e0.get());
    am->behitEffs.set(59, e59.get());
    engine::Handle<GameObject> star = am->mStar, bar = am->mBloodSlider, line = am->mLightningLineEff;
    ASSERT_TRUE(star && bar && line);
    am->Die();  // a pending destruction after the dead clip

    hero->AtkAnimation();  // a pending ShowAtkHided
    engine::Handle<GameObject> seed = hero->ScaleRootRunTimeUse;
    world.destroy(hero->game_object());
    world.destroy(am->game_object());
    // The "s" object sits under the hero, so it goes in the same call and needs no Step.
    EXPECT_FALSE(seed);
    Step();
    for (const auto* h : {&star, &bar, &line, &prep, &beam, &e0, &e59}) EXPECT_FALSE(*h);
    // Only exceptions logged from here on count. The 2 s that follow run past the 0.8 s dead clip
    // and the 0.5 s line life, when pending calls would fire.
    log.clear();
    StepFor(2);
    EXPECT_FALSE(log.contains(engine::LogLevel::Exception, "")) << "no callback ran on a destroyed model";
}

TEST_F(ActorModelTest, DestroyedModelClearsOwnerForDelayedActions) {
    ActorModel* am = Make();
    engine::Handle<ActorModel> h = am;
    EXPECT_TRUE(am->owner);
    // No Step may come between this and the last check: am is read after its destruction, which is
    // valid only until the frame ends.
    world.destroy(am->game_object());
    EXPECT_FALSE(h);
    // Memory stays to the end of the frame: the owner reads as gone already.
    EXPECT_FALSE(am->owner);
}

// The label shows the sum of the stars of all heroes of that kind, 2 + 3 = 5. Hiding a hero keeps
// its share; destroying one takes it away, leaving the 3 of the hidden hero.
TEST_F(ActorModelTest, HidingAModelRecountsTheDeckStars) {
    MakeHud({kHero, 0, 0, 0, 0});
    scenesManager::Hero* h1 = Hero(0, 0, 0, kHero, 100, 2);
    scenesManager::Hero* h2 = Hero(0, 0, 1, kHero, 101, 3);
    ASSERT_TRUE(h1 && h2);
    auto* label = UIatking::inst->myHeroSlot[0].count.get();
    ASSERT_EQ(label->text(), "5");
    h2->go->set_active(false);
    EXPECT_EQ(label->text(), "5") << "a hidden model still exists";
    world.destroy(h1->go.get());
    Step();
    EXPECT_EQ(label->text(), "3");
}

// The first half uses a component with no fields, no clips and no children, so every value read is
// a default. The second half sets the keys and checks that they win.
TEST_F(ActorModelTest, PrefabDefaultsForMissingKeys) {
    prefabs.add("test/actor/bare", {{"components", json::array({{{"type", "ActorModel"}}})}});
    GameObject* go = prefabs.instantiate("test/actor/bare", scene->game_object());
    auto* am = go->get_component<ActorModel>();
    ASSERT_NE(am, nullptr);
    EXPECT_EQ(am->mAtkType, 0);
    EXPECT_FLOAT_EQ(am->mBulletSpeed, 10);
    EXPECT_FLOAT_EQ(am->mG, -15);
    EXPECT_TRUE(am->HasDir);
    EXPECT_EQ(am->mBloodSliderOffset, (Vec3{0, 1.4f, 0}));
    EXPECT_EQ(am->StarPosOffset5, (Vec3{0, 0.125f, -0.5f}));
    EXPECT_EQ(am->matIdxShowMergeCount, -1);
    // With no points named, the references fall back to the model's own object, so callers get a
    // usable place.
    EXPECT_EQ(am->fireStart.get(), go);
    EXPECT_EQ(am->behitPoint.get(), go);
    EXPECT_FALSE(am->HasAtkAni || am->HasRunAni || am->HasIdleAni);
    am->AtkAnimation();  // no clips: nothing
    am->Die();
    // go can still be asked because its memory stays until the end of the frame; no Step may come
    // before this line.
    EXPECT_FALSE(go->alive());

    prefabs.add("test/actor/full", ActorTemplate({{"mAtkType", 2},
                                                  {"mFireTime", 0.3},
                                                  {"ActorHeight", 2.5},
                                                  {"mBulletSpeed", 12},
                                                  {"mG", -9},
                                                  {"HasDir", false},
                                                  {"mBloodSliderOffset", V3(0, 2, 0)},
                                                  {"StarPosOffset5", V3(0, 1, 0)},
                                                  {"mWaterPipeTargetPoint", "fire2"},
                                                  {"mAnimation", ""},
                                                  {"mMeshRenders", json::array({"body2"})}},
                                                 json::array({ClipJ("idle", 1, true)})));
    auto* full = Make("test/actor/full");
    EXPECT_EQ(full->mAtkType, 2);
    EXPECT_FLOAT_EQ(full->mFireTime, 0.3f);
    EXPECT_FLOAT_EQ(full->ActorHeight, 2.5f);
    // Derived from the ActorHeight given in the template and not set by a key of its own.
    EXPECT_EQ(full->TopPosOffset, (Vec3{0, 2.5f, 0}));
    EXPECT_FLOAT_EQ(full->mBulletSpeed, 12);
    EXPECT_FLOAT_EQ(full->mG, -9);
    EXPECT_FALSE(full->HasDir);
    EXPECT_EQ(full->mWaterPipeTargetPoint->name(), "fire2");
    // A list in the template replaces the automatic search: "body" is skinned too but is left out.
    // No Step has run yet, so listed renderers are there before start.
    ASSERT_EQ(full->mMeshRenders.size(), 1u);
    EXPECT_EQ(full->mMeshRenders[0]->game_object()->name(), "body2");
}

}  // namespace
}  // namespace battle_test

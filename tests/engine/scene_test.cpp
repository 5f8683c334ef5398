// Scenes: load progress, held-back activation, what survives a load, queued loads and failures.
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/log.h"
#include "engine/scene.h"
#include "engine/world.h"
#include "probe.h"

namespace engine_test {
namespace {

using engine::GameObject;
using engine::Handle;
using engine::LogCapture;
using engine::LogLevel;
using engine::SceneLoad;
using engine::Scenes;
using engine::World;

// Registers two small scenes whose builders count their runs, so tests can tell a scene that was
// built once from one not built yet or built twice. Scenes is a service obtained from the world,
// which is why world is declared before the reference. A load only moves when world.step runs, so
// the tests drive it frame by frame.
class SceneTest : public ::testing::Test {
protected:
    SceneTest() : scenes(world.service<Scenes>()) {
        scenes.register_scene("lanuch", [this](World& w) {
            ++builds["lanuch"];
            GameObject* main = w.create("GameMain");
            w.create("pages", main);
        });
        scenes.register_scene("pvpmap", [this](World& w) {
            ++builds["pvpmap"];
            w.create("board");
        });
    }

    Events events;  // outlives the world: probes record their last hooks when it goes
    World world;
    Scenes& scenes;
    std::map<std::string, int> builds;
};

// An allowed load takes three frames: 0.3, 0.6, then 1.0 with activation. Permission given before
// frame 2 costs no time, since it is first needed in frame 3. Given before frame 6, it leaves
// frames 3 to 5 at 0.9 and the load completes in frame 6.
TEST_F(SceneTest, ProgressAndHeldBackActivation) {
    const struct Case {
        const char* name;
        int allow_from_frame;  // the frame before which allow_scene_activation is set true; 0 from the start
        std::vector<float> progress;  // after each frame
    } cases[] = {
        {"allowed from the start", 0, {0.3f, 0.6f, 1.0f}},
        {"allowed while loading", 2, {0.3f, 0.6f, 1.0f}},
        {"held back at 0.9", 6, {0.3f, 0.6f, 0.9f, 0.9f, 0.9f, 1.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own world, so no active scene or pending load carries over from the
        // case before.
        World w;
        Scenes& s = w.service<Scenes>();
        s.register_scene("empty", [](World&) {});
        const auto load = s.load_scene_async("empty");
        load->allow_scene_activation = c.allow_from_frame == 0;
        EXPECT_EQ(load->progress(), 0);
        for (size_t frame = 1; frame <= c.progress.size(); ++frame) {
            // Set before the step, so the frame about to run already sees the permission.
            if (static_cast<int>(frame) == c.allow_from_frame) load->allow_scene_activation = true;
            w.step(0.02);
            EXPECT_FLOAT_EQ(load->progress(), c.progress[frame - 1]) << "frame " << frame;
            // Progress 1.0, is_done and the change of active scene must all arrive in the same
            // frame, not one after another.
            const bool last = frame == c.progress.size();
            EXPECT_EQ(load->is_done(), last) << "frame " << frame;
            EXPECT_EQ(s.active_scene(), last ? "empty" : "") << "frame " << frame;
        }
        EXPECT_FALSE(load->failed());
        EXPECT_FALSE(s.loading());
    }
}

TEST_F(SceneTest, ActivationKeepsWhatIsKeptAndDestroysTheRest) {
    GameObject* bridge = world.create("channel");
    // Only the root is marked as kept; its child sdk survives along with it.
    world.keep_across_loads(bridge);
    GameObject* bridge_child = world.create("sdk", bridge);
    GameObject* table = world.create("dbconfig");
    GameObject* nested = world.create("CommonEff", world.create("holder"));
    // Once moved out, CommonEff no longer depends on its former parent, so holder can be destroyed
    // without it.
    world.keep_across_loads(nested);  // moves it to the root
    GameObject* splash = world.create("splash");
    GameObject* splash_child = world.create("logo", splash);
    world.keep_across_loads(table);
    splash->add_component<Probe>(events, "splash");

    const auto load = scenes.load_scene_async("lanuch");
    load->allow_scene_activation = false;
    // Five frames are more than the three a load needs, so it is standing at 0.9 here, with the
    // old objects untouched and the builder not yet called.
    for (int i = 0; i < 5; ++i) world.step(0.02);
    EXPECT_TRUE(splash->alive());  // nothing happens before activation
    EXPECT_EQ(builds["lanuch"], 0);

    // Handles are taken while the objects still live, because a raw pointer could not be asked
    // later whether its object is gone. They test false after the destruction.
    const Handle<GameObject> splash_handle(splash), logo_handle(splash_child), holder_handle(world.find("holder"));
    load->allow_scene_activation = true;
    world.step(0.02);
    EXPECT_TRUE(load->is_done());
    EXPECT_FALSE(splash_handle || logo_handle || holder_handle);
    // The destroy hook has run by the end of the activating step, so the old scene is fully taken
    // down and not just marked for it.
    EXPECT_EQ(events.back(), "splash.on_destroy");
    EXPECT_TRUE(bridge->alive() && bridge_child->alive() && table->alive() && nested->alive());
    EXPECT_EQ(world.find("channel/sdk"), bridge_child);
    ASSERT_TRUE(world.find("GameMain/pages"));
    EXPECT_EQ(builds["lanuch"], 1);
    EXPECT_EQ(scenes.active_scene(), "lanuch");

    // The next load replaces the built scene but not the kept objects.
    const Handle<GameObject> main_handle(world.find("GameMain"));
    const auto next = scenes.load_scene_async("pvpmap");
    // Nothing sets allow_scene_activation on this load, yet it completes in three frames, so
    // activation is allowed by default.
    for (int i = 0; i < 3; ++i) world.step(0.02);
    EXPECT_TRUE(next->is_done());
    EXPECT_FALSE(main_handle);
    EXPECT_TRUE(world.find("board") && world.find("channel") && world.find("dbconfig") && world.find("CommonEff"));
    EXPECT_EQ(scenes.active_scene(), "pvpmap");
}

TEST_F(SceneTest, ObjectsKeptByTheNewSceneSurviveTheNextLoad) {
    // The object is marked as kept from inside the builder, that is during activation. The mark
    // must still hold when the next scene replaces this one.
    scenes.register_scene("with-kept", [](World& w) { w.keep_across_loads(w.create("DontDestroy")); });
    scenes.load_scene_async("with-kept");
    for (int i = 0; i < 3; ++i) world.step(0.02);
    scenes.load_scene_async("pvpmap");
    for (int i = 0; i < 3; ++i) world.step(0.02);
    EXPECT_TRUE(world.find("DontDestroy"));
    EXPECT_TRUE(world.find("board"));
}

TEST_F(SceneTest, UnknownSceneFailsAtOnce) {
    GameObject* o = world.create("page");
    LogCapture log;
    // An unknown name still returns a load object, already done and failed, so callers can check
    // it without a null test and without running a frame.
    const auto load = scenes.load_scene_async("levelmap");
    EXPECT_TRUE(load->is_done());
    EXPECT_TRUE(load->failed());
    EXPECT_TRUE(log.contains(LogLevel::Error, "load scene 'levelmap': no such scene"));
    // The step shows that the failed request left nothing queued that would clear the world: the
    // existing object stays.
    world.step(0.02);
    EXPECT_TRUE(o->alive());
    EXPECT_EQ(scenes.active_scene(), "");
    EXPECT_FALSE(scenes.loading());
}

// The exception does not escape world.step. What the builder made before throwing stays in the
// world, and the scene becomes the active one although its load counts as failed.
TEST_F(SceneTest, ThrowingSceneIsLoggedAndFails) {
    scenes.register_scene("broken", [](World& w) {
        w.create("first");
        throw std::runtime_error("no map");
    });
    LogCapture log;
    const auto load = scenes.load_scene_async("broken");
    for (int i = 0; i < 3; ++i) world.step(0.02);
    EXPECT_TRUE(load->is_done());
    EXPECT_TRUE(load->failed());
    EXPECT_TRUE(log.contains(LogLevel::Exception, "no map"));
    EXPECT_TRUE(world.find("first"));
    EXPECT_EQ(scenes.active_scene(), "broken");
}

TEST_F(SceneTest, LoadsRunOneAfterAnother) {
    const auto first = scenes.load_scene_async("lanuch");
    first->allow_scene_activation = false;
    const auto second = scenes.load_scene_async("pvpmap");
    for (int i = 0; i < 4; ++i) world.step(0.02);
    EXPECT_FLOAT_EQ(first->progress(), 0.9f);
    // Loads are handled strictly in order of request, so one that is held back blocks those behind
    // it for as long as it waits.
    EXPECT_EQ(second->progress(), 0);  // waits behind the held-back load

    first->allow_scene_activation = true;
    world.step(0.02);
    EXPECT_TRUE(first->is_done());
    // The step that finishes the first load does not also advance the second, whose 0.3 comes one
    // frame later.
    EXPECT_EQ(second->progress(), 0);
    std::vector<float> progress;
    // The limit of ten frames turns a stuck load into a failed comparison instead of an endless
    // loop.
    while (!second->is_done() && progress.size() < 10) {
        world.step(0.02);
        progress.push_back(second->progress());
    }
    EXPECT_EQ(progress, (std::vector<float>{0.3f, 0.6f, 1.0f}));
    EXPECT_EQ(builds["lanuch"], 1);
    EXPECT_EQ(builds["pvpmap"], 1);
    EXPECT_EQ(scenes.active_scene(), "pvpmap");
    EXPECT_FALSE(world.find("GameMain"));
}

// The first scene is there before the first frame; it is refused once frames or other loads have begun.
TEST_F(SceneTest, FirstSceneIsBuiltAtOnce) {
    scenes.register_scene("broken", [](World&) { throw std::runtime_error("no splash"); });
    LogCapture log;
    // Neither an unknown nor a throwing scene uses up the first load: the attempt with a good
    // scene further down still succeeds.
    EXPECT_FALSE(scenes.load_first_scene("levelmap"));
    EXPECT_TRUE(log.contains(LogLevel::Error, "load scene 'levelmap': no such scene"));
    EXPECT_FALSE(scenes.load_first_scene("broken"));
    EXPECT_TRUE(log.contains(LogLevel::Exception, "no splash"));

    ASSERT_TRUE(scenes.load_first_scene("lanuch"));
    // Checked without a step, because load_first_scene builds before it returns.
    EXPECT_EQ(builds["lanuch"], 1);
    EXPECT_TRUE(world.find("GameMain/pages"));
    EXPECT_EQ(scenes.active_scene(), "lanuch");
    EXPECT_FALSE(scenes.loading());

    bool refused_in_frame = false;
    GameObject* probe = world.create("probe");
    world.keep_across_loads(probe);
    // Calling from an update hook puts the request in the middle of a frame. The result is stored
    // negated, so true means it was refused.
    probe->add_component<Probe>(
        events, "probe", Actions{.update = [&](Probe&) { refused_in_frame = !scenes.load_first_scene("pvpmap"); }});
    world.step(0.02);
    EXPECT_TRUE(refused_in_frame);
    EXPECT_TRUE(log.contains(LogLevel::Error, "a first scene loads before the frames"));
    EXPECT_EQ(builds["pvpmap"], 0);

    const auto queued = scenes.load_scene_async("pvpmap");
    // A load is waiting and frames have already run. The refusal must build nothing, and the
    // queued load has had no frame to build in either.
    EXPECT_FALSE(scenes.load_first_scene("pvpmap"));
    EXPECT_EQ(builds["pvpmap"], 0);
    EXPECT_EQ(builds["lanuch"], 1);
}

TEST_F(SceneTest, LoadRequestedDuringAFrameStartsInTheNextOne) {
    std::shared_ptr<SceneLoad> load;
    std::vector<float> seen;
    GameObject* o = world.create("splash");
    // Kept so that the probe outlives the activation in frame 4 and can still record the final
    // 1.0.
    world.keep_across_loads(o);
    o->add_component<Probe>(events, "splash",
                            Actions{.update = [&](Probe&) {
                                        // Requests once; without the check each frame would queue
                                        // another load. Update runs before late_update, so load is
                                        // set by the time the other hook reads it.
                                        if (!load) load = scenes.load_scene_async("pvpmap");
                                    },
                                    .late_update = [&](Probe&) { seen.push_back(load->progress()); }});
    for (int i = 0; i < 4; ++i) world.step(0.02);
    // The request is made in frame 1, so late_update still sees 0 there. Frames 2, 3 and 4 bring
    // 0.3, 0.6 and 1.0.
    EXPECT_EQ(seen, (std::vector<float>{0, 0.3f, 0.6f, 1.0f}));
}

}  // namespace
}  // namespace engine_test

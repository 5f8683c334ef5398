// Clip animation: timeline, speed, loops, the end event, play on show and sampling.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/animation.h"
#include "engine/log.h"
#include "engine/world.h"

namespace engine_test {
namespace {

using engine::Animation;
using engine::AnimationClip;
using engine::ClipProperty;
using engine::GameObject;
using engine::Vec3;
using engine::World;

// "move" takes the object's x from 0 to 10 over 1 s.
AnimationClip move_clip(bool loop = false) {
    // Length is 1 s and the single curve has keys at 0 and 1, so x in the tests below is ten times
    // the clip's time: 0.25 s gives 2.5.
    return {"move", 1, loop, {{"", ClipProperty::LocalPosition, {{0, {0, 0, 0}}, {1, {10, 0, 0}}}}}};
}

// Members are initialised in the order they are declared, and object and anim are made from the
// ones before them, so the order must stay. The end listener captures this, so a Rig must stay
// where it was built and not be copied or moved.
struct Rig {
    World world;
    GameObject* object = world.create("model");
    Animation* anim = object->add_component<Animation>();
    std::vector<std::string> ended;

    Rig() {
        anim->set_on_end([this](const std::string& clip) {
            // The frame number is read while the listener runs, so an entry such as "move@3" says
            // both which clip ended and that it ended during the third step.
            ended.push_back(clip + "@" + std::to_string(world.clock().frame_count()));
        });
    }
    float x() const { return object->local_position().x; }
};

// One row of the timeline table. deltas and expected_x run in parallel, one entry per frame, so
// expected_x needs at least as many entries as deltas.
struct TimelineCase {
    const char* name;
    bool loop;
    // May be null when the row needs no preparation. It runs on a stopped clip, so a speed or time
    // set here has to survive the later call to play.
    std::function<void(Animation&)> setup;  // before play("move")
    std::vector<double> deltas;
    std::vector<float> expected_x;  // after each frame
    std::vector<std::string> ended;
    bool playing_at_end;
};

// GoogleTest finds this overload by the argument's type and prints the row's name in its messages
// instead of the raw bytes of the struct.
void PrintTo(const TimelineCase& c, std::ostream* os) { *os << c.name; }

class AnimationTimeline : public ::testing::TestWithParam<TimelineCase> {};

TEST_P(AnimationTimeline, PoseAfterEachFrame) {
    const TimelineCase& c = GetParam();
    Rig r;
    r.anim->add_clip(move_clip(c.loop));
    if (c.setup) c.setup(*r.anim);
    // Without a playing clip the frames below would say nothing, so a failed start ends the test
    // here.
    ASSERT_TRUE(r.anim->play("move"));
    for (size_t i = 0; i < c.deltas.size(); ++i) {
        r.world.step(c.deltas[i]);
        EXPECT_NEAR(r.x(), c.expected_x[i], 1e-4) << "after frame " << i + 1;
    }
    // The whole list is compared once after the last frame, which catches a missing event, a
    // second one and one raised on the wrong frame.
    EXPECT_EQ(r.ended, c.ended);
    EXPECT_EQ(r.anim->is_playing("move"), c.playing_at_end);
    // The rig holds one clip, so the question without a name must have the same answer as the one
    // for "move".
    EXPECT_EQ(r.anim->is_playing(), c.playing_at_end);
}

// In the first row time goes 0.25, 0.5, then 1.25, which is held at 1, so x is 10 and the end
// falls on frame 3; frame 4 neither moves the object nor raises the event again. In the second,
// ten additions of 0.1 in double give 0.9999999999999999, yet the clip must still end on frame 10.
// In the looping row time goes 0.5, then 1.25 wrapped to 0.25, then 1.5 wrapped to 0.5.
const TimelineCase kTimelineCases[] = {
    {"PlaysToItsEnd", false, nullptr, {0.25, 0.25, 0.75, 0.5}, {2.5f, 5, 10, 10}, {"move@3"}, false},
    {"EndsOnTimeWithDecimalDeltas", false, nullptr, std::vector<double>(10, 0.1),
     {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {"move@10"}, false},
    {"DoubleSpeed", false, [](Animation& a) { a.set_speed("move", 2); }, {0.25, 0.25}, {5, 10}, {"move@2"}, false},
    {"ZeroSpeedHolds", false, [](Animation& a) { a.set_speed("move", 0); }, {0.5, 5}, {0, 0}, {}, true},
    {"StartsWhereItsTimeWasSet", false, [](Animation& a) { a.set_time("move", 0.5f); }, {0.25, 0.25},
     {7.5f, 10}, {"move@2"}, false},
    {"NormalisedTime", false, [](Animation& a) { a.set_normalized_time("move", 0.25f); }, {0.25}, {5}, {}, true},
    {"BackwardsEndsAtZero",
     false,
     [](Animation& a) {
         // A clip that runs backwards needs a start time above 0, or it has nothing to run
         // through. From 1 the first frame leads to 0.5, so x is 5; the second would reach -0.25,
         // is held at 0 and ends the clip.
         a.set_speed("move", -1);
         a.set_time("move", 1);
     },
     {0.5, 0.75},
     {5, 0},
     {"move@2"},
     false},
    {"LoopWrapsAndNeverEnds", true, nullptr, {0.5, 0.75, 1.25}, {5, 2.5f, 5}, {}, true},
};

// The row's name becomes part of the test's name, so names must be unique and made of letters and
// digits only.
INSTANTIATE_TEST_SUITE_P(Engine, AnimationTimeline, ::testing::ValuesIn(kTimelineCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A looping clip's time wraps as the remainder of its length would, bit for bit, forwards and
// backwards, for frames shorter and longer than the clip, whether it drives something or not.
TEST(Animation, LoopTimeIsTheRemainderOfItsLength) {
    const float lengths[] = {1.0f, 0.8f, 0.3f, 2.7f};
    const float speeds[] = {1.0f, 2.5f, 0.01f, -1.0f, -3.0f};
    const double deltas[] = {1.0 / 45, 0.1, 0.29, 1.0 / 60, 0.7, 0.05};
    // Without curves the clip drives nothing, but its time must follow the same sums, so both
    // kinds are held to the same expected values.
    for (bool keyed : {true, false})
        for (float length : lengths)
            for (float speed : speeds) {
                Rig r;
                AnimationClip clip = move_clip(true);
                clip.length = length;
                if (!keyed) clip.curves.clear();
                r.anim->add_clip(clip);
                ASSERT_TRUE(r.anim->play("move"));
                r.anim->set_speed("move", speed);
                // The expected time is kept in double across all frames and narrowed to float only
                // for the comparison. Keeping it in float would add a rounding on each frame and
                // break the exact match.
                double want = 0;
                for (int frame = 0; frame < 300; ++frame) {
                    r.world.step(deltas[size_t(frame) % std::size(deltas)]);
                    // The delta is taken from the clock, not from the array, so that the expected
                    // value is built from the number the clock reports for the frame.
                    want += r.world.clock().delta_time() * speed;
                    // fmod also covers frames that span several lengths: 0.7 s at speed 2.5 is
                    // 1.75, which leaves about 0.25 in a clip of 0.3 s.
                    want = std::fmod(want, double(length));
                    // fmod keeps the sign of its first argument, so a clip that runs backwards can
                    // give a negative remainder. Adding the length brings it into range: -0.25 in
                    // a clip of length 1 becomes 0.75.
                    if (want < 0) want += length;
                    // The comparison is exact on purpose, with no tolerance. ASSERT stops at the
                    // first differing frame, since the frames after it would differ as well.
                    ASSERT_EQ(r.anim->time("move"), float(want)) << length << " " << speed << " frame " << frame;
                }
            }
}

TEST(Animation, PlayStopsTheOthersAndGoesOnWhenAlreadyPlaying) {
    Rig r;
    r.anim->add_clip({"idle", 2, true, {}});
    r.anim->add_clip(move_clip());
    r.anim->play("idle");
    r.world.step(0.5);
    EXPECT_FLOAT_EQ(r.anim->time("idle"), 0.5f);

    r.anim->play("move");
    EXPECT_FALSE(r.anim->is_playing("idle"));
    EXPECT_FLOAT_EQ(r.anim->time("idle"), 0);  // rewound
    r.world.step(0.25);
    r.anim->play("move");  // already playing: no rewind
    r.world.step(0.25);
    // Two frames of 0.25 add up to 0.5, hence 5. Had the second play rewound the clip, x would be
    // 2.5.
    EXPECT_FLOAT_EQ(r.x(), 5);

    r.anim->stop();
    EXPECT_FALSE(r.anim->is_playing());
    EXPECT_FLOAT_EQ(r.anim->time("move"), 0);
    EXPECT_FLOAT_EQ(r.x(), 5);  // the pose stays
    // A further frame shows that a stopped clip no longer writes to the object, neither moving it
    // on nor putting it back to the first key.
    r.world.step(0.5);
    EXPECT_FLOAT_EQ(r.x(), 5);
}

// Whether any clip plays, after each way a clip starts or stops: it must agree with the clips' own
// flags whichever clip the step names.
TEST(Animation, AnyClipPlayingFollowsEachStartAndStop) {
    // The steps run in order on one rig, so each starts from the state the one before it left. The
    // three flags are what must hold after act; moving or removing a step changes what the later
    // ones should expect.
    struct Step {
        const char* what;
        std::function<void(Rig&)> act;
        bool idle, move, any;
    };
    const Step steps[] = {
        {"play idle", [](Rig& r) { r.anim->play("idle"); }, true, false, true},
        {"stop a clip that does not play", [](Rig& r) { r.anim->stop("move"); }, true, false, true},
        {"stop a clip that is not there", [](Rig& r) { r.anim->stop("jump"); }, true, false, true},
        {"stop the one that plays", [](Rig& r) { r.anim->stop("idle"); }, false, false, false},
        {"play move by index", [](Rig& r) { r.anim->play_at(r.anim->index_of("move")); }, false, true, true},
        {"a missing clip changes nothing", [](Rig& r) { r.anim->play("jump"); }, false, true, true},
        {"play idle over move", [](Rig& r) { r.anim->play("idle"); }, true, false, true},
        {"replace the clip that plays", [](Rig& r) { r.anim->add_clip({"idle", 2, true, {}}); }, false, false, false},
        {"play move to its end", [](Rig& r) {
             // A frame of 1.5 s passes the clip's length of 1 s, so this step covers a clip that
             // stops by reaching its end and not by a call.
             r.anim->play("move");
             r.world.step(1.5);
         }, false, false, false},
        {"play move again", [](Rig& r) { r.anim->play("move"); }, false, true, true},
        {"hide the object", [](Rig& r) { r.object->set_active(false); }, false, false, false},
        {"play idle, then stop all", [](Rig& r) {
             // The step before left the object hidden, so it is shown again first. Play on show is
             // not switched on in this rig, so showing alone starts nothing.
             r.object->set_active(true);
             r.anim->play("idle");
             r.anim->stop();
         }, false, false, false},
    };
    Rig r;
    r.anim->add_clip({"idle", 2, true, {}});
    r.anim->add_clip(move_clip());
    // Adding clips must not start any of them.
    EXPECT_FALSE(r.anim->is_playing());
    for (const Step& s : steps) {
        s.act(r);
        EXPECT_EQ(r.anim->is_playing("idle"), s.idle) << s.what;
        EXPECT_EQ(r.anim->is_playing("move"), s.move) << s.what;
        EXPECT_EQ(r.anim->is_playing(), s.any) << s.what;
    }
}

// A key that shows an object whose component plays another clip: the clip it starts moves in the same
// frame when it comes after the showing clip in the clips' order, and from the next frame otherwise.
class PlaysWhenShown : public engine::Component {
public:
    Animation* anim = nullptr;

protected:
    // Runs when the object is shown, here from inside the animation's own update as it applies a
    // key. The null check covers an enable that comes before anim has been assigned.
    void on_enable() override {
        if (anim) anim->play("next");
    }
};

TEST(Animation, AClipStartedByAKeyMovesThisFrameOnlyWhenItComesLater) {
    const struct {
        bool next_first;
        float next_time;
    } cases[] = {{false, 0.5f}, {true, 0.0f}};
    for (const auto& c : cases) {
        Rig r;
        GameObject* child = r.world.create("child", r.object);
        // The child is hidden before it gets its component, so that on_enable waits for the key in
        // "show" to make the child active.
        child->set_active(false);
        child->add_component<PlaysWhenShown>()->anim = r.anim;
        const AnimationClip show{"show", 1, false, {{"child", ClipProperty::Active, {{0, {0, 0, 0}}, {0.5f, {1, 0, 0}}}}}};
        const AnimationClip next{"next", 2, true, {}};
        // The order of these two calls is the order in which the clips are advanced within a
        // frame, and it is the only thing that differs between the two cases.
        r.anim->add_clip(c.next_first ? next : show);
        r.anim->add_clip(c.next_first ? show : next);
        r.anim->play("show");
        r.world.step(0.25);
        // At 0.25 the key at 0.5 has not been reached, so the child is still hidden and "next" has
        // not been started.
        EXPECT_TRUE(r.anim->is_playing("show"));
        // Time reaches 0.75 and passes the key at 0.5. Playing "next" stops "show" while "show" is
        // still being processed.
        r.world.step(0.5);  // the key shows the child, which plays "next"
        EXPECT_TRUE(child->active_self());
        EXPECT_FALSE(r.anim->is_playing("show"));
        EXPECT_TRUE(r.anim->is_playing("next"));
        // With "show" first, "next" still has its turn in this frame and takes the whole delta of
        // 0.5. With "next" first, its turn was over before it was started, so it stays at 0.
        EXPECT_FLOAT_EQ(r.anim->time("next"), c.next_time) << (c.next_first ? "next first" : "show first");
    }
}

TEST(Animation, EndEventOnceThenPlayAgainFromTheStart) {
    Rig r;
    r.anim->add_clip(move_clip());
    r.anim->play("move");
    // The frame is twice as long as the clip, yet the end must be reported once.
    r.world.step(2);
    EXPECT_EQ(r.ended, (std::vector<std::string>{"move@1"}));
    r.world.step(2);
    EXPECT_EQ(r.ended.size(), 1u);

    // Playing an ended clip starts it from 0, so it takes two frames of 0.5 to end again, on frame
    // 4. If it went on from its old time it would end on frame 3.
    r.anim->play("move");
    r.world.step(0.5);
    EXPECT_FLOAT_EQ(r.x(), 5);
    r.world.step(0.5);
    EXPECT_EQ(r.ended, (std::vector<std::string>{"move@1", "move@4"}));
}

TEST(Animation, EndListenerMayPlayTheNextClip) {
    Rig r;
    r.anim->add_clip({"attack", 0.5f, false, {}});
    r.anim->add_clip({"idle", 1, true, {}});
    // This replaces the listener that Rig set, so the entries are plain clip names without a frame
    // number. It calls play while the component is still handling the end of "attack".
    r.anim->set_on_end([&](const std::string& clip) {
        r.ended.push_back(clip);
        r.anim->play("idle");
    });
    r.anim->play("attack");
    r.world.step(0.5);
    EXPECT_EQ(r.ended, (std::vector<std::string>{"attack"}));
    EXPECT_TRUE(r.anim->is_playing("idle"));
    r.world.step(0.25);
    // Only the second frame counts. The frame that ended "attack" gives "idle" nothing, although
    // "idle" comes later in the clips' order, unlike a clip that is started by a key.
    EXPECT_FLOAT_EQ(r.anim->time("idle"), 0.25f);
}

TEST(Animation, PlayOnShowRestartsTheDefaultClip) {
    Rig r;
    r.anim->add_clip(move_clip());
    r.anim->add_clip({"other", 1, false, {}});
    // The first clip added becomes the default, and adding another does not change that.
    EXPECT_EQ(r.anim->default_clip(), "move");
    r.anim->set_play_automatically(true);

    // Hiding and showing again is what triggers play on show here; the object was already active
    // when the option was set.
    r.object->set_active(false);
    r.object->set_active(true);
    EXPECT_TRUE(r.anim->is_playing("move"));
    r.world.step(0.5);
    EXPECT_FLOAT_EQ(r.x(), 5);

    // Hiding stops it; showing plays it from its start again.
    r.object->set_active(false);
    EXPECT_FALSE(r.anim->is_playing());
    r.object->set_active(true);
    r.world.step(0.25);
    // 0.25 s from the start gives 2.5. Going on from the 0.5 s reached before hiding would give
    // 7.5.
    EXPECT_FLOAT_EQ(r.x(), 2.5f);

    r.anim->set_default_clip("other");
    // Disabling and enabling the component counts as hiding and showing, and it picks up the
    // default clip chosen just before.
    r.anim->set_enabled(false);
    r.anim->set_enabled(true);
    EXPECT_TRUE(r.anim->is_playing("other"));
    EXPECT_FALSE(r.anim->is_playing("move"));
}

TEST(Animation, WithoutPlayOnShowShowingPlaysNothing) {
    Rig r;
    r.anim->add_clip(move_clip());
    r.object->set_active(false);
    r.object->set_active(true);
    // Play on show has to be asked for: a default clip alone is not enough to start anything.
    EXPECT_FALSE(r.anim->is_playing());
}

TEST(Animation, SampleAppliesWithoutPlaying) {
    Rig r;
    r.anim->add_clip(move_clip());
    // Setting the time of a stopped clip only stores it; the object does not move until the clip
    // is sampled.
    r.anim->set_time("move", 0.3f);
    r.anim->sample();  // nothing plays: nothing applied
    EXPECT_FLOAT_EQ(r.x(), 0);
    // Sampling by name applies the clip at its stored time even though it is stopped, so 0.3 gives
    // 3.
    r.anim->sample("move");
    EXPECT_FLOAT_EQ(r.x(), 3);
    r.anim->play("move");
    r.anim->set_time("move", 0.8f);
    // Now that "move" plays, sampling without a name applies it at 0.8 at once, with no frame in
    // between.
    r.anim->sample();
    EXPECT_FLOAT_EQ(r.x(), 8);
}

TEST(Animation, CurvesOnObjectsBelow) {
    Rig r;
    GameObject* arm = r.world.create("arm", r.object);
    GameObject* hand = r.world.create("hand", arm);
    // Paths start below the animated object, so "arm/hand" is a grandchild. The curve for
    // "missing" finds no object and must not keep the other two from being applied.
    r.anim->add_clip({"wave",
                      1,
                      false,
                      {{"arm/hand", ClipProperty::Active, {{0, {0, 0, 0}}, {0.5f, {1, 0, 0}}, {0.85f, {0, 0, 0}}}},
                       // Keys out of order are sorted when the clip is added.
                       {"arm", ClipProperty::LocalScale, {{1, {3, 3, 3}}, {0, {1, 1, 1}}}},
                       {"missing", ClipProperty::LocalPosition, {{0, {5, 5, 5}}}}}});
    r.anim->play("wave");
    struct Point {
        double delta;
        bool hand_active;
        float arm_scale;
    };
    // The clip's time after each frame is 0.25, 0.5, 0.8, 0.9 and then 1, where it is held. The
    // scale is 1 + 2t, so 0.8 gives 2.6. The hand is shown from the key at 0.5, stays shown at 0.8
    // and is hidden at 0.9, after the key at 0.85.
    const Point points[] = {{0.25, false, 1.5f}, {0.25, true, 2}, {0.3, true, 2.6f}, {0.1, false, 2.8f}, {0.5, false, 3}};
    for (const Point& p : points) {
        r.world.step(p.delta);
        EXPECT_EQ(hand->active_self(), p.hand_active) << "at " << r.world.clock().time();
        EXPECT_NEAR(arm->local_scale().y, p.arm_scale, 1e-4) << "at " << r.world.clock().time();
    }
}

struct CurveCase {
    const char* name;
    ClipProperty property;
    std::vector<engine::ClipKey> keys;
    float time;
    float expected_x;
};

void PrintTo(const CurveCase& c, std::ostream* os) { *os << c.name; }

class AnimationCurve : public ::testing::TestWithParam<CurveCase> {};

TEST_P(AnimationCurve, Evaluates) {
    const CurveCase& c = GetParam();
    // The curve is evaluated directly and never passes through add_clip, which is where keys get
    // sorted, so each row must list its keys in order of time.
    engine::ClipCurve curve{"", c.property, c.keys};
    EXPECT_NEAR(curve.evaluate(c.time).x, c.expected_x, 1e-5);
}

// In "Between", 0.75 lies halfway from the key at 0.5 to the key at 1, so 2 and 4 give 3. When two
// keys share a time, the later one in the list wins at that time. Active takes the last key's
// value without blending: at 0.49 it is still 1, where blending would give 0.02.
const CurveCase kCurveCases[] = {
    {"NoKeys", ClipProperty::LocalPosition, {}, 0.5f, 0},
    {"BeforeTheFirstKeyHolds", ClipProperty::LocalPosition, {{0.5f, {2, 0, 0}}, {1, {4, 0, 0}}}, 0.1f, 2},
    {"AfterTheLastKeyHolds", ClipProperty::LocalPosition, {{0.5f, {2, 0, 0}}, {1, {4, 0, 0}}}, 7, 4},
    {"Between", ClipProperty::LocalScale, {{0, {0, 0, 0}}, {0.5f, {2, 0, 0}}, {1, {4, 0, 0}}}, 0.75f, 3},
    {"TwoKeysAtOneTime", ClipProperty::LocalPosition, {{0.5f, {1, 0, 0}}, {0.5f, {3, 0, 0}}, {1, {3, 0, 0}}}, 0.5f,
     3},
    {"ActiveSteps", ClipProperty::Active, {{0, {1, 0, 0}}, {0.5f, {0, 0, 0}}}, 0.49f, 1},
    {"ActiveBeforeItsFirstKey", ClipProperty::Active, {{0.5f, {0, 0, 0}}, {0.7f, {1, 0, 0}}}, 0.1f, 0},
};

INSTANTIATE_TEST_SUITE_P(Engine, AnimationCurve, ::testing::ValuesIn(kCurveCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Animation, MissingClips) {
    engine::LogCapture capture;
    Rig r;
    EXPECT_FALSE(r.anim->has("run"));
    EXPECT_EQ(r.anim->length("run"), 0.0f);
    EXPECT_FALSE(r.anim->play("run"));
    EXPECT_FALSE(r.anim->play());  // no default clip yet
    EXPECT_TRUE(capture.contains(engine::LogLevel::Error, "no clip 'run'"));
    // Setting a value on a clip that is not there must neither fail nor create the clip, as the
    // reads that follow still give 0.
    r.anim->set_speed("run", 2);
    r.anim->set_time("run", 1);
    EXPECT_EQ(r.anim->speed("run"), 0.0f);
    EXPECT_EQ(r.anim->normalized_time("run"), 0.0f);
    EXPECT_FALSE(r.anim->is_playing("run"));
}

TEST(Animation, ModelClipsByName) {
    Rig r;
    for (const char* name : {"idle", "run", "attack", "dead"}) r.anim->add_clip({name, 0.8f, false, {}});
    r.anim->add_clip({"run", 0.6f, true, {}});  // replaces the first "run"
    // The second "run" takes the place of the first, so the count stays at four, and the new
    // length is the one reported.
    EXPECT_EQ(r.anim->clip_count(), 4u);
    EXPECT_TRUE(r.anim->has("attack"));
    EXPECT_FLOAT_EQ(r.anim->length("run"), 0.6f);
    EXPECT_FLOAT_EQ(r.anim->speed("run"), 1);
    // A negative length is stored as 0, so no later step has to deal with a clip that is shorter
    // than nothing.
    r.anim->add_clip({"bad", -1, false, {}});
    EXPECT_EQ(r.anim->length("bad"), 0.0f);

    // A zero-length clip ends on its first frame.
    r.anim->play("bad");
    r.world.step(0.01);
    EXPECT_EQ(r.ended, (std::vector<std::string>{"bad@1"}));
}

TEST(Animation, ThrowingEndListenerIsLogged) {
    engine::LogCapture capture;
    Rig r;
    r.anim->add_clip(move_clip());
    r.anim->set_on_end([](const std::string&) { throw std::runtime_error("bad listener"); });
    r.anim->play("move");
    // The exception has to be caught inside the step: if it came out here, the test would fail
    // before it reached the checks.
    r.world.step(1);
    EXPECT_TRUE(capture.contains(engine::LogLevel::Exception, "bad listener"));
    // The clip counts as ended even though its listener threw.
    EXPECT_FALSE(r.anim->is_playing());
}

// Walks (looping clips without keys) of several models in one world, as each one is hidden, shown,
// destroyed or plays something else: each walk moves on only while its model would update, and a model
// handed back to the update pass plays its keyed clip at once.
TEST(Animation, WalksMoveOnWhileTheirModelsWouldUpdate) {
    // A looping clip's time is wrapped to 0 or above, so -1 cannot be mistaken for a real walk
    // time.
    constexpr float kGone = -1;
    // Index i names the same model in both vectors. The world destroys the objects, so the entries
    // of a destroyed model stay in the vectors but must not be used again.
    struct Models {
        World world;
        std::vector<GameObject*> objects;
        std::vector<Animation*> anims;
    };
    struct Step {
        const char* what;
        std::function<void(Models&)> act;
        std::vector<float> walk;  // each model's walk time after the frame; kGone once destroyed
        float x3 = 0;             // the last model's x after the frame
    };
    // The steps build on each other, and each is followed by one frame of 0.25 s. The walk is 1 s
    // long, so a model at 0.75 shows 0 after its next frame because it wrapped, not because it
    // stopped. x3 changes only while "move" plays: the walk has no keys and leaves the last model
    // where it was.
    const Step steps[] = {
        {"all walk", [](Models&) {}, {0.25f, 0.25f, 0.25f, 0.25f}},
        {"the second is destroyed", [](Models& m) { m.world.destroy(m.objects[1]); }, {0.5f, kGone, 0.5f, 0.5f}},
        {"the third is hidden", [](Models& m) { m.objects[2]->set_active(false); }, {0.75f, kGone, 0, 0.75f}},
        {"the last moves by its keys", [](Models& m) { m.anims[3]->play("move"); }, {0, kGone, 0, 0}, 2.5f},
        {"the third is shown and walks, the last walks again",
         [](Models& m) {
             // Hiding stopped this walk, so showing the model is not enough and it has to be
             // played again.
             m.objects[2]->set_active(true);
             m.anims[2]->play("walk");
             m.anims[3]->play("walk");
         },
         {0.25f, kGone, 0.25f, 0.25f},
         2.5f},
        {"the third is hidden and told to walk",
         [](Models& m) {
             // A walk played on a hidden model is remembered but stays at 0. It moves on in the
             // first frame after the model is shown, with no second call to play.
             m.objects[2]->set_active(false);
             m.anims[2]->play("walk");
         },
         {0.5f, kGone, 0, 0.5f},
         2.5f},
        {"the third is shown", [](Models& m) { m.objects[2]->set_active(true); }, {0.75f, kGone, 0.25f, 0.75f}, 2.5f},
        {"the first is disabled", [](Models& m) { m.anims[0]->set_enabled(false); }, {0, kGone, 0.5f, 0}, 2.5f},
        {"the first is enabled and walks, the third stops",
         [](Models& m) {
             // Disabling the component rewound and stopped its walk, so it is started anew and
             // shows 0.25 after this frame.
             m.anims[0]->set_enabled(true);
             m.anims[0]->play("walk");
             m.anims[2]->stop();
         },
         {0.25f, kGone, 0, 0.25f},
         2.5f},
        {"the last moves by its keys again", [](Models& m) { m.anims[3]->play("move"); }, {0.5f, kGone, 0, 0}, 2.5f},
        {"the last goes on", [](Models&) {}, {0.75f, kGone, 0, 0}, 5},
    };
    Models m;
    for (int i = 0; i < 4; ++i) {
        m.objects.push_back(m.world.create("model" + std::to_string(i)));
        m.anims.push_back(m.objects.back()->add_component<Animation>());
        m.anims.back()->add_clip({"walk", 1, true, {}});
        m.anims.back()->add_clip(move_clip());
        m.anims.back()->play("walk");
    }
    for (const Step& s : steps) {
        s.act(m);
        m.world.step(0.25);
        for (size_t i = 0; i < m.anims.size(); ++i) {
            // The component of a destroyed model must not be touched, so its slot is skipped
            // before the pointer is used.
            if (s.walk[i] == kGone) continue;
            EXPECT_FLOAT_EQ(m.anims[i]->time("walk"), s.walk[i]) << s.what << ", model " << i;
        }
        EXPECT_FLOAT_EQ(m.objects[3]->local_position().x, s.x3) << s.what;
    }
}

// A model made during a frame that walks at once walks from the next frame on, as it updates from then,
// whether it was made in a start or in an update.
class MakesAWalker : public engine::Component {
public:
    explicit MakesAWalker(bool in_start) : in_start_(in_start) {}
    Animation* made = nullptr;

protected:
    // Only one of start and update makes the walker, chosen by in_start_, so that each moment of
    // creation is tested alone.
    void start() override {
        if (in_start_) make();
    }
    void update() override {
        if (!in_start_) make();
    }

private:
    void make() {
        // update runs every frame. Without this check the second frame would make another walker,
        // and made would point to one whose time is still 0.
        if (made) return;
        made = world().create("walker")->add_component<Animation>();
        made->add_clip({"walk", 1, true, {}});
        made->play("walk");
    }
    bool in_start_;
};

TEST(Animation, AWalkMadeDuringAFrameMovesFromTheNext) {
    for (bool in_start : {true, false}) {
        World world;
        auto* maker = world.create("maker")->add_component<MakesAWalker>(in_start);
        world.step(0.25);
        // The pointer is read on the next line, so the test has to stop here if no walker was
        // made.
        ASSERT_NE(maker->made, nullptr);
        EXPECT_FLOAT_EQ(maker->made->time("walk"), 0) << (in_start ? "in start" : "in update");
        world.step(0.25);
        // Only the second frame counts towards the walk: 0.25 and not 0.5.
        EXPECT_FLOAT_EQ(maker->made->time("walk"), 0.25f) << (in_start ? "in start" : "in update");
    }
}

}  // namespace
}  // namespace engine_test

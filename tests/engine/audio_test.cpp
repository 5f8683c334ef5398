// Audio: what sources tell the backend, when clips end, and sources that go away.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <sstream>

#include "engine/audio.h"
#include "engine/log.h"
#include "engine/world.h"

namespace engine_test {
namespace {

using engine::Audio;
using engine::AudioClip;
using engine::AudioEvent;
using engine::AudioSource;
using engine::GameObject;
using engine::HeadlessAudio;
using engine::LogCapture;
using engine::LogLevel;
using engine::World;

// Drives AudioSource components in a World and checks what reaches the HeadlessAudio backend,
// which keeps its calls as AudioEvents. Clips are built from just a path and a length, and lines()
// turns the events of one source into short strings, so an expected call sequence reads as text.
// The tests advance time with world.step(), so play positions and clip ends follow from the step
// sizes. The two table tests build a fresh World for each row; the other AudioTest cases use the
// world and source set up by the fixture.
std::shared_ptr<const AudioClip> clip(std::string path, double length) {
    return std::make_shared<const AudioClip>(AudioClip{.name = {}, .path = std::move(path), .length = length});
}

// "start music/lobby 0.5 loop", "stop", "one-shot sfx/click 0.25"...
std::vector<std::string> lines(const HeadlessAudio& audio, uint64_t source) {
    // The backend records every source in one list, so events of other sources are skipped and the
    // rest keep the order in which they came.
    std::vector<std::string> out;
    for (const AudioEvent& e : audio.events()) {
        if (e.source != source) continue;
        std::ostringstream line;
        line << to_string(e.kind);
        // Stop, pause, resume and volume events carry no clip, so their lines go without a path.
        if (!e.clip.empty()) line << ' ' << e.clip;
        // Only these kinds print a volume. Default stream formatting writes 1.0f as "1" and 0.25f
        // as "0.25", and the expected strings rely on that.
        if (e.kind == AudioEvent::Kind::Start || e.kind == AudioEvent::Kind::Volume ||
            e.kind == AudioEvent::Kind::OneShot)
            line << ' ' << e.volume;
        if (e.loop) line << " loop";
        out.push_back(line.str());
    }
    return out;
}

class AudioTest : public ::testing::Test {
protected:
    // Needs a world whose Audio starts with the headless backend, as headless() is dereferenced
    // here and gives null for another kind of backend.
    AudioTest() : audio(world.service<Audio>()), recorder(*audio.headless()) {
        object = world.create("AudioMgr");
        source = object->add_component<AudioSource>();
    }

    // Reads the id through the source, so it can't be used once the source has been freed. Tests
    // that destroy the source save its id first and call lines() directly.
    std::vector<std::string> events() const { return lines(recorder, source->id()); }

    // Stays the first member: audio and recorder are references into its service and are bound in
    // declaration order.
    World world;
    Audio& audio;
    HeadlessAudio& recorder;
    GameObject* object;
    AudioSource* source;
};

// The whole event list is compared, so a surplus call fails as much as a missing one. In "volume
// clamps" the volume starts at 1: 3 clamps to 1 and changes nothing, -1 becomes 0 and is told, NaN
// adds no event, and 0.5 is told.
TEST_F(AudioTest, SourceCallsReachTheBackend) {
    // The steps capture these by reference, so they have to outlive the loop over the cases.
    const auto lobby = clip("music/lobby", 30), click = clip("sfx/click", 0.2);
    using Step = std::function<void(AudioSource&)>;
    const struct Case {
        const char* name;
        std::vector<Step> steps;
        // One-shot volumes are source volume times scale, clamped to 1. At source volume 0.5 the
        // scales 1, 0.5 and 4 give 0.5, 0.25 and, from 2, 1.
        std::vector<std::string> events;
        // A paused source isn't covered by a final state here, and one-shots alone don't make a
        // source play: that case ends with false although its stop() still reaches the backend.
        bool playing;
    } cases[] = {
        {"play", {[&](AudioSource& s) { s.set_clip(lobby); }, [](AudioSource& s) { s.play(); }},
         {"start music/lobby 1"}, true},
        {"volume and loop at play",
         {[&](AudioSource& s) { s.set_clip(lobby); }, [](AudioSource& s) { s.set_volume(0.5f); },
          [](AudioSource& s) { s.set_loop(true); }, [](AudioSource& s) { s.play(); }},
         {"start music/lobby 0.5 loop"}, true},
        {"volume while playing, unchanged volume ignored",
         {[&](AudioSource& s) { s.set_clip(lobby); }, [](AudioSource& s) { s.play(); },
          [](AudioSource& s) { s.set_volume(0.25f); }, [](AudioSource& s) { s.set_volume(0.25f); }},
         {"start music/lobby 1", "volume 0.25"}, true},
        {"volume clamps", {[&](AudioSource& s) { s.set_clip(lobby); }, [](AudioSource& s) { s.play(); },
          [](AudioSource& s) { s.set_volume(3); }, [](AudioSource& s) { s.set_volume(-1); },
          [](AudioSource& s) { s.set_volume(std::numeric_limits<float>::quiet_NaN()); },
          [](AudioSource& s) { s.set_volume(0.5f); }},
         {"start music/lobby 1", "volume 0", "volume 0.5"}, true},
        {"pause and unpause once each",
         {[&](AudioSource& s) { s.set_clip(lobby); }, [](AudioSource& s) { s.play(); },
          [](AudioSource& s) { s.pause(); }, [](AudioSource& s) { s.pause(); }, [](AudioSource& s) { s.unpause(); },
          [](AudioSource& s) { s.unpause(); }},
         {"start music/lobby 1", "pause", "resume"}, true},
        {"play after pause goes on", {[&](AudioSource& s) { s.set_clip(lobby); }, [](AudioSource& s) { s.play(); },
          [](AudioSource& s) { s.pause(); }, [](AudioSource& s) { s.play(); }},
         {"start music/lobby 1", "pause", "resume"}, true},
        {"play while playing restarts", {[&](AudioSource& s) { s.set_clip(lobby); }, [](AudioSource& s) { s.play(); },
          [](AudioSource& s) { s.play(); }},
         {"start music/lobby 1", "start music/lobby 1"}, true},
        {"stop once", {[&](AudioSource& s) { s.set_clip(lobby); }, [](AudioSource& s) { s.play(); },
          [](AudioSource& s) { s.stop(); }, [](AudioSource& s) { s.stop(); }},
         {"start music/lobby 1", "stop"}, false},
        {"pause or unpause while stopped", {[&](AudioSource& s) { s.set_clip(lobby); }, [](AudioSource& s) { s.pause(); },
          [](AudioSource& s) { s.unpause(); }},
         {}, false},
        {"no clip", {[](AudioSource& s) { s.play(); }, [](AudioSource& s) { s.play_one_shot(nullptr); }}, {}, false},
        {"one-shots scale the volume and stop cuts them",
         {[](AudioSource& s) { s.set_volume(0.5f); }, [&](AudioSource& s) { s.play_one_shot(click); },
          [&](AudioSource& s) { s.play_one_shot(click, 0.5f); }, [&](AudioSource& s) { s.play_one_shot(click, 4); },
          [](AudioSource& s) { s.stop(); }},
         {"one-shot sfx/click 0.5", "one-shot sfx/click 0.25", "one-shot sfx/click 1", "stop"}, false},
        {"new clip stops the old one", {[&](AudioSource& s) { s.set_clip(lobby); }, [](AudioSource& s) { s.play(); },
          [&](AudioSource& s) { s.set_clip(click); }, [&](AudioSource& s) { s.set_clip(click); }},
         {"start music/lobby 1", "stop"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A world of its own keeps playing_count() down to this one source; the fixture's world is
        // not used.
        World w;
        AudioSource* s = w.create("source")->add_component<AudioSource>();
        for (const Step& step : c.steps) step(*s);
        EXPECT_EQ(lines(*w.service<Audio>().headless(), s->id()), c.events);
        EXPECT_EQ(s->is_playing(), c.playing);
        EXPECT_EQ(w.service<Audio>().playing_count(), c.playing ? 1u : 0u);
    }
}

// Events are stamped with unscaled time. At scale 0.5 the two steps of 0.25 give 0.5, where scaled
// time would give 0.25. The step sizes are powers of two, so their sums are exact in a double.
TEST_F(AudioTest, EventsCarryFrameAndRealTime) {
    source->set_clip(clip("music/lobby", 30));
    world.clock().set_time_scale(0.5);
    world.step(0.25);
    world.step(0.25);
    // Called between frames, so the event carries the frame and time of the step that ran last:
    // frame 2 at 0.5 s.
    source->play();
    world.step(0.5);
    source->play_one_shot(clip("sfx/click", 0.1), 0.5f);
    ASSERT_EQ(recorder.events().size(), 2u);
    EXPECT_EQ(recorder.events()[0].frame, 2u);
    EXPECT_DOUBLE_EQ(recorder.events()[0].time, 0.5);
    EXPECT_EQ(recorder.events()[1].frame, 3u);
    EXPECT_DOUBLE_EQ(recorder.events()[1].time, 1.0);
    EXPECT_EQ(recorder.events(AudioEvent::Kind::OneShot).size(), 1u);
}

TEST_F(AudioTest, ClipsRunInRealTime) {
    const struct Case {
        const char* name;
        double length;
        bool loop;
        // Scales 0 and 4 expect the same times as 1, since clips must go on while the game is
        // frozen or sped up.
        double time_scale;
        std::vector<double> time;  // source time after each 0.1 s frame; -1 when it no longer plays
    } cases[] = {
        {"ends after its length", 0.3, false, 1, {0.1, 0.2, -1, -1}},
        {"the time scale does not slow it", 0.3, false, 0, {0.1, 0.2, -1}},
        {"nor speed it up", 0.3, false, 4, {0.1, 0.2, -1}},
        {"a loop wraps", 0.25, true, 1, {0.1, 0.2, 0.05, 0.15, 0.0}},
        {"length 0 ends in the next frame", 0, false, 1, {-1}},
        {"a loop of length 0 plays on", 0, true, 1, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        w.clock().set_time_scale(c.time_scale);
        AudioSource* s = w.create("source")->add_component<AudioSource>();
        s->set_clip(clip("music/x", c.length));
        s->set_loop(c.loop);
        s->play();
        for (size_t i = 0; i < c.time.size(); ++i) {
            w.step(0.1);
            if (c.time[i] < 0) {
                EXPECT_FALSE(s->is_playing()) << "frame " << i + 1;
                // Ending rewinds the source to 0; it does not stay at the clip's length.
                EXPECT_EQ(s->time(), 0);
            } else {
                EXPECT_TRUE(s->is_playing()) << "frame " << i + 1;
                // The tolerance absorbs the rounding of repeated 0.1 steps and of the loop wrap.
                EXPECT_NEAR(s->time(), c.time[i], 1e-9) << "frame " << i + 1;
            }
        }
        const auto stops = w.service<Audio>().headless()->events(AudioEvent::Kind::Stop);
        EXPECT_EQ(stops.size(), c.time.back() < 0 ? 1u : 0u);  // the end is told once
    }
}

// The clip lasts 1 s and the pause spans 2 s of frames, so a position that crept on while paused
// would run off the end.
TEST_F(AudioTest, PausedClipsStandStill) {
    source->set_clip(clip("music/lobby", 1));
    source->play();
    world.step(0.4);
    source->pause();
    for (int i = 0; i < 20; ++i) world.step(0.1);
    EXPECT_TRUE(source->is_paused());
    EXPECT_NEAR(source->time(), 0.4, 1e-9);
    source->unpause();
    world.step(0.4);
    EXPECT_NEAR(source->time(), 0.8, 1e-9);
    // 0.8 + 0.2 reaches the length of 1, and reaching it is enough to end the clip.
    world.step(0.2);
    EXPECT_FALSE(source->is_playing());
}

TEST_F(AudioTest, PlayStartedDuringAFrameCountsFromTheNext) {
    struct Starter : engine::Component {
        // Has to be set before the first step, as update() uses it unchecked.
        AudioSource* source = nullptr;
        void update() override {
            // Without this check each update would restart the clip and its time would never leave
            // 0.
            if (!source->is_playing()) source->play();
        }
    };
    source->set_clip(clip("sfx/x", 1));
    object->add_component<Starter>()->source = source;
    world.step(0.3);  // plays from this frame's update
    // The 0.3 s of the frame that started the clip are not counted; the next step brings the time
    // to 0.3.
    EXPECT_EQ(source->time(), 0);
    world.step(0.3);
    EXPECT_NEAR(source->time(), 0.3, 1e-9);
}

TEST_F(AudioTest, HiddenDisabledOrDestroyedSourcesFallSilent) {
    const auto lobby = clip("music/lobby", 30);
    // Saved now because the source is destroyed below and its events are read after that.
    const uint64_t id = source->id();
    source->set_clip(lobby);
    source->play();
    // Hiding the object stops the source at once, without waiting for a step.
    object->set_active(false);
    EXPECT_FALSE(source->is_playing());
    EXPECT_EQ(events(), (std::vector<std::string>{"start music/lobby 1", "stop"}));

    LogCapture log;
    source->play();
    source->play_one_shot(lobby);
    EXPECT_TRUE(log.contains(LogLevel::Error, "AudioSource::play: the source on 'AudioMgr' is disabled"));
    // Neither play() nor play_one_shot() got through while the object was hidden, so the list
    // still holds the first start and stop.
    EXPECT_EQ(events().size(), 2u);
    object->set_active(true);

    // Being shown or enabled again does not resume a clip. Each new start in the final list comes
    // from an explicit play().
    source->play();
    source->set_enabled(false);
    EXPECT_FALSE(source->is_playing());

    source->set_enabled(true);
    source->play();
    world.destroy(source);
    EXPECT_FALSE(source->is_playing());  // the backend hears it in the audio frame
    world.step(0.1);
    EXPECT_EQ(audio.playing_count(), 0u);
    EXPECT_EQ(lines(recorder, id), (std::vector<std::string>{"start music/lobby 1", "stop", "start music/lobby 1", "stop",
                                                  "start music/lobby 1", "stop"}));
}

// Destroying the object takes its components with it, and the playing source must still give a
// single stop.
TEST_F(AudioTest, DestroyedObjectStopsItsSourcesOnce) {
    source->set_clip(clip("music/lobby", 30));
    source->play();
    const uint64_t id = source->id();
    world.destroy(object);
    world.step(0.1);
    EXPECT_EQ(lines(recorder, id), (std::vector<std::string>{"start music/lobby 1", "stop"}));
    EXPECT_EQ(audio.playing_count(), 0u);
}

// Voices are told apart by source id, so two sources on one object don't disturb each other:
// stopping sfx cuts its one-shot and leaves the music running.
TEST_F(AudioTest, SourcesHaveTheirOwnVoices) {
    AudioSource* sfx = object->add_component<AudioSource>();
    EXPECT_NE(sfx->id(), source->id());
    source->set_clip(clip("music/lobby", 30));
    source->play();
    sfx->play_one_shot(clip("sfx/click", 0.1));
    sfx->stop();
    EXPECT_TRUE(source->is_playing());
    EXPECT_EQ(events(), (std::vector<std::string>{"start music/lobby 1"}));
    EXPECT_EQ(lines(recorder, sfx->id()), (std::vector<std::string>{"one-shot sfx/click 1", "stop"}));
}

TEST_F(AudioTest, ReplacedBackendGetsLaterEvents) {
    struct Counting : engine::AudioBackend {
        // Points at the test's counter because the audio service owns the backend. The counter
        // goes out of scope before the fixture's world, so only start() may write through it.
        int* starts;
        explicit Counting(int* s) : starts(s) {}
        void start(uint64_t, const AudioClip&, float, bool) override { ++*starts; }
        void stop(uint64_t) override {}
        void pause(uint64_t) override {}
        void resume(uint64_t) override {}
        void set_volume(uint64_t, float) override {}
        void play_one_shot(uint64_t, const AudioClip&, float) override {}
    };
    source->set_clip(clip("music/lobby", 30));
    source->play();
    int starts = 0;
    audio.set_backend(std::make_unique<Counting>(&starts));
    EXPECT_EQ(audio.headless(), nullptr);
    EXPECT_FALSE(source->is_playing());  // stopped on the old backend
    source->play();
    // The play() before the swap went to the old backend and is not counted.
    EXPECT_EQ(starts, 1);
}

TEST(HeadlessAudioLog, KeepsTheLatestEvents) {
    engine::FrameClock clock;
    HeadlessAudio recorder(clock);
    // The loop index serves as source id. Five events too many push out ids 0 to 4, which leaves 5
    // at the front.
    for (size_t i = 0; i < HeadlessAudio::kMaxEvents + 5; ++i) recorder.set_volume(i, 0.5f);
    ASSERT_EQ(recorder.events().size(), HeadlessAudio::kMaxEvents);
    EXPECT_EQ(recorder.events().front().source, 5u);
    recorder.clear();
    EXPECT_TRUE(recorder.events().empty());
}

}  // namespace
}  // namespace engine_test

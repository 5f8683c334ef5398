// The sound manager: the cross-fade between tracks, named tracks loaded asynchronously, the two switches,
// the one-shots and the pick-up sound limit, heard through the headless audio recorder.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/resources.h"
#include "tests/ui/ui_fixture.h"

namespace ui_test {
namespace {

using Kind = engine::AudioEvent::Kind;

class AudioMgrTest : public WidgetTest {
protected:
    // The fade lasts a tenth of a second each way, so 0.2 s is enough to settle. The recorder is
    // cleared afterwards, so that starts() lists only what the test itself caused.
    void SetUp() override {
        WidgetTest::SetUp();
        // The lobby music has faded in and the fade is off.
        run(0.2);
        recorder().clear();
    }

    // Gives an empty text when the source holds no clip, so a missing clip shows up as a failed
    // comparison and not as a null access.
    std::string track() const { return audio->mplayer->clip() ? audio->mplayer->clip()->path : ""; }

    // Paths of the clips started on the music source so far.
    std::vector<std::string> starts() {
        std::vector<std::string> out;
        // Filtered by source, because the recorder is shared by all sources of the world.
        for (const auto& e : recorder().events(Kind::Start))
            if (e.source == audio->mplayer->id()) out.push_back(e.clip);
        return out;
    }

    // Makes the path known to the resources, so that an asynchronous load of it succeeds without a
    // real file.
    void add_track(const std::string& path) {
        world.service<engine::Resources>().register_asset(path, engine::AudioClip{{}, {}, 3.0, {}});
    }
};

TEST_F(AudioMgrTest, TheLobbyMusicFadesInWhenTheManagerStarts) {
    EXPECT_EQ(track(), AudioMgr::kLobbyMusic);
    EXPECT_TRUE(audio->mplayer->is_playing());
    EXPECT_TRUE(audio->mplayer->loop());
    EXPECT_FLOAT_EQ(audio->mplayer->volume(), 1);
    // mvcd is the direction of the fade: -1 while the old track fades out, 1 while the new one
    // fades in, 0 when idle. When idle the component is disabled and costs no update per frame.
    EXPECT_EQ(audio->mvcd, 0);
    EXPECT_FALSE(audio->enabled());
}

// One step of a fade script: an action, then a frame of dt (none for 0), then what the music source holds.
struct FadeStep {
    std::function<void(AudioMgr&, engine::World&)> act;
    // With 0 no frame runs, and the step checks what the request alone has changed.
    double dt;
    int mvcd;
    const char* clip;
    float volume;
};

struct FadeCase {
    const char* name;
    std::vector<FadeStep> steps;
    std::vector<std::string> started;  // clips started on the music source, in order
};

// GoogleTest finds this by the namespace of the type and then prints the case name instead of the
// raw bytes of the struct.
void PrintTo(const FadeCase& c, std::ostream* os) { *os << c.name; }

const auto kNothing = [](AudioMgr&, engine::World&) {};
const auto kPvp = [](AudioMgr& a, engine::World&) { a.PlayPvpBGMusic(); };
const auto kPve = [](AudioMgr& a, engine::World&) { a.PlayPveBGMusic(); };
const auto kLobby = [](AudioMgr& a, engine::World&) { a.PlayCommonBGMusic(); };
constexpr const char* kL = AudioMgr::kLobbyMusic;
constexpr const char* kV = AudioMgr::kPvpMusic;
constexpr const char* kC = AudioMgr::kPveMusic;

// The volume moves by 10 per second, so 0.05 s changes it by 0.5. The state changes in the frame
// that would carry the volume past 0 or 1. Landing exactly on the limit takes one more frame, as
// ChangeTrack shows at both ends. The new track begins at volume 0 and the time left over from
// that frame is not used. In the second case 0.3 falls to 0.2 after 0.01 s, and the next 0.03 s
// passes zero and swaps the track.
const FadeCase kFades[] = {
    {"ChangeTrack",
     {{kPvp, 0, -1, kL, 1}, {kNothing, 0.05, -1, kL, 0.5f}, {kNothing, 0.05, -1, kL, 0}, {kNothing, 0.05, 1, kV, 0},
      {kNothing, 0.05, 1, kV, 0.5f}, {kNothing, 0.05, 1, kV, 1}, {kNothing, 0.05, 0, kV, 1}},
     {kV}},
    {"RequestDuringFadeInFadesOutFromThere",
     {{kPvp, 0.15, 1, kV, 0}, {kNothing, 0.03, 1, kV, 0.3f}, {kPve, 0.01, -1, kV, 0.2f},
      {kNothing, 0.03, 1, kC, 0}},
     {kV, kC}},
    {"LastRequestDuringFadeOutWins",
     {{kPvp, 0.05, -1, kL, 0.5f}, {kPve, 0.05, -1, kL, 0}, {kNothing, 0.05, 1, kC, 0}},
     {kC}},
    {"TheSameTrackFadesOutAndStartsOver",
     {{kLobby, 0.05, -1, kL, 0.5f}, {kNothing, 0.1, 1, kL, 0}, {kNothing, 0.11, 0, kL, 1}},
     {kL}},
    {"AStoppedTrackStillFadesOut",
     {{[](AudioMgr& a, engine::World&) { a.StopBgMusic(); }, 0, 0, kL, 1}, {kPvp, 0.05, -1, kL, 0.5f},
      {kNothing, 0.1, 1, kV, 0}},
     {kV}},
    {"TimeScaleZeroHoldsTheFade",
     {{[](AudioMgr& a, engine::World& w) {
           w.clock().set_time_scale(0);
           a.PlayPvpBGMusic();
       },
       0.05, -1, kL, 1},
      {kNothing, 0.05, -1, kL, 1},
      {[](AudioMgr&, engine::World& w) { w.clock().set_time_scale(1); }, 0.05, -1, kL, 0.5f}},
     {}},
    {"MusicOffIgnoresRequestsAndOnPlaysTheHeldTrack",
     {{[](AudioMgr&, engine::World&) { AudioMgr::MusicEnable(false); }, 0.05, 0, kL, 1},
      {kPvp, 0.05, 0, kL, 1},
      {[](AudioMgr& a, engine::World&) { a.Playmusic(std::string_view("music/a")); }, 0.05, 0, kL, 1},
      {[](AudioMgr&, engine::World&) { AudioMgr::MusicEnable(true); }, 0.05, 0, kL, 1}},
     {}},
    {"MusicOffDuringAFadeFreezesIt",
     {{kPvp, 0.05, -1, kL, 0.5f}, {[](AudioMgr&, engine::World&) { AudioMgr::MusicEnable(false); }, 0.05, -1, kL, 0.5f},
      {kNothing, 0.2, -1, kL, 0.5f}, {[](AudioMgr&, engine::World&) { AudioMgr::MusicEnable(true); }, 0.05, -1, kL, 0},
      {kNothing, 0.05, 1, kV, 0}},
     {kV}},
};

class Fades : public AudioMgrTest, public ::testing::WithParamInterface<FadeCase> {};

TEST_P(Fades, FollowTheStateMachine) {
    int n = 0;
    for (const FadeStep& s : GetParam().steps) {
        SCOPED_TRACE(testing::Message() << "step " << n++);
        s.act(*audio, world);
        if (s.dt > 0) step(s.dt);
        EXPECT_EQ(audio->mvcd, s.mvcd);
        EXPECT_EQ(track(), s.clip);
        // Compared with a tolerance, as the volume is a float built up from several frame times.
        EXPECT_NEAR(audio->mplayer->volume(), s.volume, 1e-4);
        // The per-frame fade runs while a fade does (and music is on).
        if (audio->mvcd != 0 && AudioMgr::MusicEnable()) { EXPECT_TRUE(audio->enabled()); }
    }
    // Checks order and number, so a track that was asked for but replaced before its turn must not
    // appear.
    EXPECT_EQ(starts(), GetParam().started);
    // Idle, it switches itself off in the next frame.
    step(0.01);
    if (audio->mvcd == 0) { EXPECT_FALSE(audio->enabled()); }
    // No name is left waiting in cmusic: fixed tracks leave none, and neither does a named request
    // made while the music is off.
    EXPECT_TRUE(audio->cmusic.empty());
}

// The case name becomes part of the test name, so it must be unique and may hold only letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Cases, Fades, ::testing::ValuesIn(kFades),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AudioMgrTest, MusicOffPausesAndOnGoesOnWithTheSameTrack) {
    AudioMgr::MusicEnable(false);
    EXPECT_TRUE(audio->mplayer->is_paused());
    AudioMgr::MusicEnable(true);
    EXPECT_TRUE(audio->mplayer->is_playing());
    EXPECT_EQ(recorder().events(Kind::Pause).size(), 1u);
    EXPECT_EQ(recorder().events(Kind::Resume).size(), 1u);
    EXPECT_TRUE(starts().empty());  // resumed, not started over
}

// ---- named tracks ----

struct LoadCase {
    const char* name;
    std::function<void(AudioMgr&)> requests;
    // Counted directly after the requests, before a frame can complete any of them.
    size_t loads;             // loads started
    std::string final_track;  // once everything settled
    const char* dropped;      // the load whose result was dropped, if any
};

void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }

// A name that is still loading is not loaded a second time. A load that was overtaken is not
// cancelled: it completes, and its result is then dropped and logged. That is why two different
// names give two loads but one dropped entry. A fixed track needs no load and overtakes a named
// one in the same way.
const LoadCase kLoads[] = {
    {"OneName", [](AudioMgr& a) { a.Playmusic(std::string_view("music/a")); }, 1, "music/a", nullptr},
    {"TheSameNameTwiceLoadsOnce",
     [](AudioMgr& a) {
         a.Playmusic(std::string_view("music/a"));
         a.Playmusic(std::string_view("music/a"));
     },
     1, "music/a", nullptr},
    {"ALaterNameWins",
     [](AudioMgr& a) {
         a.Playmusic(std::string_view("music/a"));
         a.Playmusic(std::string_view("music/b"));
     },
     2, "music/b", "music/a"},
    {"AFixedTrackWins",
     [](AudioMgr& a) {
         a.Playmusic(std::string_view("music/a"));
         a.PlayPveBGMusic();
     },
     1, AudioMgr::kPveMusic, "music/a"},
    {"AMissingTrackChangesNothing", [](AudioMgr& a) { a.Playmusic(std::string_view("music/none")); }, 1,
     AudioMgr::kLobbyMusic, nullptr},
    {"AnEmptyNameIsIgnored", [](AudioMgr& a) { a.Playmusic(std::string_view("")); }, 0, AudioMgr::kLobbyMusic,
     nullptr},
};

class NamedTracks : public AudioMgrTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(NamedTracks, PlayOnlyTheLastRequest) {
    const LoadCase& c = GetParam();
    // Both tracks are registered for every case, so "music/none" is the one name whose load finds
    // nothing.
    add_track("music/a");
    add_track("music/b");
    auto& resources = world.service<engine::Resources>();
    c.requests(*audio);
    EXPECT_EQ(resources.pending_loads(), c.loads);
    // Long enough for the loads to complete and for a full fade out and in, together 0.2 s.
    run(0.5);
    EXPECT_EQ(track(), c.final_track);
    EXPECT_EQ(audio->mvcd, 0);
    EXPECT_FLOAT_EQ(audio->mplayer->volume(), 1);
    if (c.dropped) {
        EXPECT_TRUE(log.contains(std::string("AudioMgr: dropped the load of ") + c.dropped));
    } else {
        EXPECT_FALSE(log.contains("AudioMgr: dropped"));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, NamedTracks, ::testing::ValuesIn(kLoads),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AudioMgrTest, ANameAskedForAgainAfterAFixedTrackLoadsAgain) {
    add_track("music/a");
    audio->Playmusic(std::string_view("music/a"));
    run(0.5);
    // The fixed track has to clear the remembered name. If it did not, the next request for
    // "music/a" would be taken for a repetition and the lobby music would go on.
    audio->PlayCommonBGMusic();
    run(0.5);
    audio->Playmusic(std::string_view("music/a"));
    run(0.5);
    EXPECT_EQ(track(), "music/a");
}

// ---- one-shots ----

struct OneShot {
    const char* name;
    std::function<void(AudioMgr&)> play;
    // Reads the clip from the manager at run time, because the table is built before any manager
    // exists.
    std::function<AudioMgr::Clip(const AudioMgr&)> clip;
};

// Turns one method and one clip field into a table entry, with the method's name as the label in
// failure messages. Both lambdas capture nothing.
#define TD_ONE_SHOT(op, field) \
    { #op, [](AudioMgr& a) { a.op(); }, [](const AudioMgr& a) { return a.field; } }

const OneShot kOneShots[] = {
    TD_ONE_SHOT(PlayUIBtnDownSound, UIBtnDown),
    TD_ONE_SHOT(PlayUIPageShiftSound, UIPageShift),
    TD_ONE_SHOT(PlayPlayerBehitSound, PlayerBehitSound),
    TD_ONE_SHOT(PlayHeroAtkSound, PlayerAtkSound),
    TD_ONE_SHOT(PlayHeroPlaceSound, HeroPlaceSound),
    TD_ONE_SHOT(PlayHeroFLevelUpSound, PlayerFLevelUpSound),
    TD_ONE_SHOT(PlayHeroHechengSound, PlayerHeChengSound),
    TD_ONE_SHOT(PlayCreatHeroSound, ZhaohuanHeroSound),
    TD_ONE_SHOT(PlayWinSound, WinSound),
    TD_ONE_SHOT(PlayLoseSound, LoseSound),
    TD_ONE_SHOT(PlayPveJiesuanSound, PveJiesuanSound),
    TD_ONE_SHOT(PlayLevelUpSound, PlayerLevelUpSound),
    TD_ONE_SHOT(BossAtkFireballSound, BossAtkSound),
    TD_ONE_SHOT(BossAtkChengmoSound, BossAtkSound_cm),
    TD_ONE_SHOT(BossAtkJiangxing, BossAtkSound_jx),
    TD_ONE_SHOT(BossAtkZhaohuan, BossAtkSound_zh),
    TD_ONE_SHOT(BossAtkSuijiZhuanhuan, BossAtkSound_sjzh),
    TD_ONE_SHOT(HeroSkillMiaoshaSound, HeroMiaoshaSound),
    TD_ONE_SHOT(HeroSkillBianshenSound, HeroBianshenSound),
    TD_ONE_SHOT(CommonGetSound, GetCoinSound),
    TD_ONE_SHOT(GetCardsSound, GetCardSound),
    TD_ONE_SHOT(PlayHeroInfoSound, HeroInfoSound),
    TD_ONE_SHOT(PlayBombSound, BombSound),
};

#undef TD_ONE_SHOT

TEST_F(AudioMgrTest, EveryOneShotHasItsClipAmongTheAssets) {
    for (const OneShot& o : kOneShots) {
        const AudioMgr::Clip clip = o.clip(*audio);
        // Stops the test on a null clip, since the next line follows the pointer.
        ASSERT_TRUE(clip) << o.name;
        EXPECT_FALSE(clip->file.empty()) << o.name << ": no file for " << clip->path;
    }
}

TEST_F(AudioMgrTest, EveryOneShotPlaysItsClipUnlessSoundIsOff) {
    // The sound is off in the second round and stays off after the loop. The music checks that
    // follow rely on this.
    for (bool sound : {true, false}) {
        AudioMgr::SoundEnable = sound;
        for (const OneShot& o : kOneShots) {
            SCOPED_TRACE(testing::Message() << o.name << (sound ? " on" : " off"));
            // Cleared before each call, so that a single event can be tied to a single method.
            recorder().clear();
            o.play(*audio);
            const auto shots = recorder().events(Kind::OneShot);
            if (!sound) {
                EXPECT_TRUE(shots.empty());
                // The checks below read the first event, which does not exist when the sound is
                // off.
                continue;
            }
            ASSERT_EQ(shots.size(), 1u);
            EXPECT_EQ(shots[0].clip, o.clip(*audio)->path);
            // One-shots have a source of their own, which is why they can be stopped or silenced
            // without touching the music.
            EXPECT_EQ(shots[0].source, audio->splayer->id());
        }
    }
    // Sound off leaves the music alone.
    EXPECT_TRUE(audio->mplayer->is_playing());
    audio->PlayPvpBGMusic();
    EXPECT_EQ(audio->mvcd, -1);
    // Every clip field holds a clip, with a file or as a stand-in, so that what plays can be followed.
    for (const OneShot& o : kOneShots) EXPECT_NE(o.clip(*audio), nullptr) << o.name;
    ASSERT_EQ(audio->CommonBGM.size(), 3u);
    EXPECT_FALSE(audio->UIBtnDown->file.empty());  // the click has its file
}

TEST_F(AudioMgrTest, StoppingTheOneShotSourceCutsWhatPlays) {
    audio->PlayWinSound();
    audio->StopSplayerMusic();
    const auto stops = recorder().events(Kind::Stop);
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_EQ(stops[0].source, audio->splayer->id());
    EXPECT_TRUE(audio->mplayer->is_playing());
}

TEST(AudioPickup, PlaysAtMostOncePerFifthOfASecondOfRealTime) {
    // This test has no fixture, so the statics are reset by hand here and again at the end.
    reset_statics();
    engine::World world;
    auto* audio = world.create("AudioMgr")->add_component<AudioMgr>();
    world.clock().set_time_scale(0);  // real time counts, not game time
    struct Case {
        double at;
        bool plays;
    };
    // The wait of 0.2 s also applies from the start, so 0.1 and 0.19 are silent. At 10.25 the
    // sound plays, 0.25 s after the last one heard. The refused call at 10.1 does not restart the
    // wait, or only 0.15 s would have passed.
    const Case cases[] = {{0.1, false}, {0.19, false}, {10.0, true}, {10.1, false}, {10.25, true}, {10.3, false}};
    auto& recorder = *world.service<engine::Audio>().headless();
    size_t played = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "at " << c.at);
        // Steps by the difference to the wanted time, so the cases must be in ascending order.
        world.step(c.at - world.clock().realtime_since_startup());
        audio->PlayPickupSound();
        const size_t now = recorder.events(Kind::OneShot).size();
        // The recorder is not cleared in this test, so the events of this call are the growth
        // since the previous one.
        EXPECT_EQ(now - played, c.plays ? 1u : 0u);
        played = now;
    }
    reset_statics();
}

}  // namespace
}  // namespace ui_test

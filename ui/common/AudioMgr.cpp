/*
 * Plays the game's music and one-shot sounds through two child sources. awake makes the sources
 * and loads the clips, then start asks for the lobby track. Every music request ends in
 * Playmusic(clip), which only sets the fade direction and the waiting track and enables the
 * component; update then moves the volume and swaps the clip. cmusic ties an asynchronous load to
 * the latest request.
 */
#include "ui/common/AudioMgr.h"

#include <utility>

#include "engine/log.h"
#include "engine/world.h"

bool AudioMgr::mMusicEnable = true;
bool AudioMgr::SoundEnable = true;

namespace {

AudioMgr::Clip load_clip(engine::Resources& resources, const std::string& path) {
    if (auto clip = resources.load<engine::AudioClip>(path)) return clip;
    const size_t slash = path.rfind('/');
    return std::make_shared<const engine::AudioClip>(engine::AudioClip{
        slash == std::string::npos ? path : path.substr(slash + 1), path, AudioMgr::kStandInLength, {}});
}

}  // namespace

// The flag is stored first, so it holds even without a live manager. Pausing leaves mvcd and
// wmusic untouched, so an interrupted fade goes on from the same volume when music returns.
void AudioMgr::MusicEnable(bool value) {
    mMusicEnable = value;
    AudioMgr* mgr = inst;
    if (!mgr || !mgr->alive() || !mgr->live_source(mgr->mplayer)) return;
    if (value) {
        if (mgr->mplayer->is_paused()) mgr->mplayer->unpause();
        else if (!mgr->mplayer->is_playing()) mgr->mplayer->play();
        mgr->set_enabled(true);
    } else {
        mgr->mplayer->pause();
        mgr->set_enabled(false);
    }
}

void AudioMgr::Click() {
    if (inst && inst->alive()) inst->PlayUIBtnDownSound();
}

void AudioMgr::awake() {
    engine::SingleInstance<AudioMgr>::awake();
    engine::World& w = world();
    mplayer = w.create("mplayer", game_object())->add_component<engine::AudioSource>();
    mplayer->set_loop(true);
    splayer = w.create("splayer", game_object())->add_component<engine::AudioSource>();

    auto& resources = w.service<engine::Resources>();
    // The order matters: the fixed-track methods pick these by index 0, 1 and 2.
    CommonBGM = {load_clip(resources, kLobbyMusic), load_clip(resources, kPvpMusic), load_clip(resources, kPveMusic)};
    const std::pair<Clip*, const char*> clips[] = {
        {&UIBtnDown, "UIBtnDown"},
        {&UIPageShift, "UIPageShift"},
        {&PlayerBehitSound, "PlayerBehitSound"},
        {&PlayerAtkSound, "PlayerAtkSound"},
        {&HeroPlaceSound, "HeroPlaceSound"},
        {&PlayerFLevelUpSound, "PlayerFLevelUpSound"},
        {&PlayerHeChengSound, "PlayerHeChengSound"},
        {&ZhaohuanHeroSound, "ZhaohuanHeroSound"},
        {&WinSound, "WinSound"},
        {&LoseSound, "LoseSound"},
        {&PveJiesuanSound, "PveJiesuanSound"},
        {&PlayerLevelUpSound, "PlayerLevelUpSound"},
        {&BossAtkSound, "BossAtkSound"},
        {&BossAtkSound_cm, "BossAtkSound_cm"},
        {&BossAtkSound_jx, "BossAtkSound_jx"},
        {&BossAtkSound_zh, "BossAtkSound_zh"},
        {&BossAtkSound_sjzh, "BossAtkSound_sjzh"},
        {&HeroMiaoshaSound, "HeroMiaoshaSound"},
        {&HeroBianshenSound, "HeroBianshenSound"},
        {&GetCoinSound, "GetCoinSound"},
        {&GetCardSound, "GetCardSound"},
        {&HeroInfoSound, "HeroInfoSound"},
        {&BombSound, "BombSound"},
        {&PickupSound, "PickupSound"},
        {&HeroBombDieSound, "HeroBombDieSound"},
    };
    for (const auto& [field, name] : clips) *field = load_clip(resources, std::string("audio/") + name);
}

void AudioMgr::start() { PlayCommonBGMusic(); }

void AudioMgr::update() {
    // With no fade left the component disables itself, so idle frames cost nothing until a request
    // or MusicEnable(true) enables it again.
    if (mvcd == 0 || !live_source(mplayer)) {
        set_enabled(false);
        return;
    }
    // At speed 10 a frame of 0.05 s moves the volume by 0.5, so a full fade takes about 0.1 s.
    float v = static_cast<float>(world().clock().delta_time()) * GrayIOSpeed * static_cast<float>(mvcd) +
              mplayer->volume();
    bool change = false;
    if (mvcd == 1 && v > 1) {
        v = 1;
        mvcd = 0;
    } else if (mvcd == -1 && v < 0) {
        v = 0;
        change = wmusic != nullptr;
    }
    mplayer->set_volume(v);
    // The swap happens only at volume 0, so the old track is not cut off audibly; the new one then
    // fades in.
    if (change) {
        mplayer->set_clip(wmusic);
        mplayer->play();
        mvcd = 1;
    }
}

void AudioMgr::Playmusic(const Clip& clip) {
    if (!mMusicEnable || !clip || !live_source(mplayer)) return;
    set_enabled(true);
    // The first track has nothing to fade out, so it starts at once from silence.
    if (!mplayer->clip()) {
        mvcd = 1;
        mplayer->set_clip(clip);
        mplayer->set_volume(0);
        mplayer->play();
    } else {
        // Fades out what the source holds (the same track too: it starts over).
        mvcd = -1;
        wmusic = clip;
    }
}

void AudioMgr::Playmusic(std::string_view name) {
    if (!mMusicEnable || name.empty() || name == cmusic) return;
    // Must be set before the routine starts, since loadMusic compares it with its own name to see
    // whether it is still wanted.
    cmusic = std::string(name);
    start_routine(loadMusic(cmusic));
}

// name is taken by value: the coroutine needs its own copy across the wait, while cmusic may
// change.
engine::Routine AudioMgr::loadMusic(std::string name) {
    auto request = world().service<engine::Resources>().load_async<engine::AudioClip>(name);
    co_await engine::wait_until([&request] { return request->done; });
    // A later request (by name or a fixed track) wins over this one.
    if (cmusic != name) {
        engine::Log::info("AudioMgr: dropped the load of ", name);
        co_return;
    }
    if (!request->asset) engine::Log::error("AudioMgr: no audio clip at ", name);
    // After a failed load the clip is null and Playmusic ignores it, so the current music plays
    // on.
    Playmusic(request->asset);
}

void AudioMgr::PlayCommonBGMusic() {
    // Clearing the name makes a pending load drop itself, and lets the same name be asked for
    // again later.
    cmusic.clear();
    Playmusic(bgm(0));
}

void AudioMgr::PlayPvpBGMusic() {
    cmusic.clear();
    Playmusic(bgm(1));
}

void AudioMgr::PlayPveBGMusic() {
    cmusic.clear();
    Playmusic(bgm(2));
}

void AudioMgr::StopBgMusic() {
    if (live_source(mplayer)) mplayer->stop();
}

void AudioMgr::StopSplayerMusic() {
    if (live_source(splayer)) splayer->stop();
}

void AudioMgr::Playsound(const Clip& clip) {
    if (!SoundEnable || !clip || !live_source(splayer)) return;
    splayer->play_one_shot(clip);
}

void AudioMgr::PlayPickupSound() {
    const double now = world().clock().realtime_since_startup();
    // A dropped request does not move the mark: after a sound at 1.00 s, one at 1.15 is dropped
    // and one at 1.21 plays. Real time keeps the interval independent of the game's time scale.
    if (now - TimePlayPickupSound < kPickupSoundInterval) return;
    TimePlayPickupSound = now;
    Playsound(PickupSound);
}

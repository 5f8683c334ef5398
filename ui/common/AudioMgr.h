// The sound manager: background music on one source, changed with a short fade-out and fade-in, and
// one-shot clips for clicks and game events on a second source. MusicEnable and SoundEnable turn each
// off; the settings page sets them.
//
// Fade states: idle (the per-frame fade, this component's enabled flag, is off), fading in (mvcd 1) and
// fading out (mvcd -1). A track asked for during a fade-in turns it into a fade-out from the volume
// reached; one asked for during a fade-out replaces the waiting track, so only the last one plays.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio.h"
#include "engine/resources.h"
#include "engine/routine.h"
#include "engine/single_instance.h"

class AudioMgr : public engine::SingleInstance<AudioMgr> {
public:
    using Clip = std::shared_ptr<const engine::AudioClip>;

    static constexpr float kGrayIOSpeed = 10;            // volume units per second
    static constexpr double kPickupSoundInterval = 0.2;  // seconds of real time

    // Music allowed; read and written through MusicEnable().
    static bool mMusicEnable;
    // One-shot sounds allowed.
    static bool SoundEnable;

    static bool MusicEnable() { return mMusicEnable; }
    // Plays (true) or pauses (false) the music of a live manager and switches its fade on or off.
    static void MusicEnable(bool value);

    // The sources (children "mplayer" and "splayer", made when the manager is added).
    engine::AudioSource* mplayer = nullptr;
    engine::AudioSource* splayer = nullptr;

    // 0 lobby, 1 versus (also random arena and master battles), 2 co-op.
    std::vector<Clip> CommonBGM;
    Clip UIBtnDown, UIPageShift, PlayerBehitSound, PlayerAtkSound, HeroPlaceSound, PlayerFLevelUpSound,
        PlayerHeChengSound, ZhaohuanHeroSound, WinSound, LoseSound, PveJiesuanSound, PlayerLevelUpSound, BossAtkSound,
        BossAtkSound_cm, BossAtkSound_jx, BossAtkSound_zh, BossAtkSound_sjzh, HeroMiaoshaSound, HeroBianshenSound,
        GetCoinSound, GetCardSound, HeroInfoSound, BombSound, PickupSound, HeroBombDieSound;

    float GrayIOSpeed = kGrayIOSpeed;
    // 1 fading in, -1 fading out, 0 idle.
    int mvcd = 0;
    // The track that waits for the fade-out to end.
    Clip wmusic;
    // The last track asked for by name; cleared by every fixed-track request.
    std::string cmusic;
    // Real time since start-up of the last pick-up sound.
    double TimePlayPickupSound = 0;

    // Changes the music to clip; nothing while music is off or without a clip.
    void Playmusic(const Clip& clip);
    // Loads the track at a resource path and changes to it, unless another track was asked for meanwhile.
    // Nothing while music is off, for an empty name, or for the name asked for last.
    void Playmusic(std::string_view name);
    void PlayCommonBGMusic();
    void PlayPvpBGMusic();
    void PlayPveBGMusic();
    // Stops the music at once, without a fade.
    void StopBgMusic();
    // Cuts whatever one-shot plays.
    void StopSplayerMusic();

    // Plays clip once while sounds are on.
    void Playsound(const Clip& clip);
    void PlayWantPlaySound(const Clip& clip) { Playsound(clip); }
    // At most once per 0.2 s of real time; a request inside that time is dropped.
    void PlayPickupSound();

    void PlayUIBtnDownSound() { Playsound(UIBtnDown); }
    void PlayUIPageShiftSound() { Playsound(UIPageShift); }
    void PlayPlayerBehitSound() { Playsound(PlayerBehitSound); }
    void PlayHeroAtkSound() { Playsound(PlayerAtkSound); }
    void PlayHeroPlaceSound() { Playsound(HeroPlaceSound); }
    void PlayHeroFLevelUpSound() { Playsound(PlayerFLevelUpSound); }
    void PlayHeroHechengSound() { Playsound(PlayerHeChengSound); }
    void PlayCreatHeroSound() { Playsound(ZhaohuanHeroSound); }
    void PlayWinSound() { Playsound(WinSound); }
    void PlayLoseSound() { Playsound(LoseSound); }
    void PlayPveJiesuanSound() { Playsound(PveJiesuanSound); }
    void PlayLevelUpSound() { Playsound(PlayerLevelUpSound); }
    void BossAtkFireballSound() { Playsound(BossAtkSound); }
    void BossAtkChengmoSound() { Playsound(BossAtkSound_cm); }
    void BossAtkJiangxing() { Playsound(BossAtkSound_jx); }
    void BossAtkZhaohuan() { Playsound(BossAtkSound_zh); }
    void BossAtkSuijiZhuanhuan() { Playsound(BossAtkSound_sjzh); }
    void HeroSkillMiaoshaSound() { Playsound(HeroMiaoshaSound); }
    void HeroSkillBianshenSound() { Playsound(HeroBianshenSound); }
    void CommonGetSound() { Playsound(GetCoinSound); }
    void GetCardsSound() { Playsound(GetCardSound); }
    void PlayHeroInfoSound() { Playsound(HeroInfoSound); }
    void PlayBombSound() { Playsound(BombSound); }

    // The click sound of the live manager; nothing without one.
    static void Click();

    // Where the clips come from: "audio/" followed by these names. A clip without a file is a silent
    // stand-in of kStandInLength seconds under the same path, so that what plays can still be followed.
    static constexpr const char* kLobbyMusic = "audio/bgm_lobby";
    static constexpr const char* kPvpMusic = "audio/bgm_pvp";
    static constexpr const char* kPveMusic = "audio/bgm_pve";
    static constexpr double kStandInLength = 0.2;

protected:
    void awake() override;
    void start() override;
    // The per-frame fade.
    void update() override;

private:
    engine::Routine loadMusic(std::string name);
    Clip bgm(size_t index) const { return index < CommonBGM.size() ? CommonBGM[index] : nullptr; }
    bool live_source(const engine::AudioSource* source) const { return source && source->alive(); }
};

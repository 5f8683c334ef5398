// Sound through SDL_mixer: every clip is loaded whole (the clips are short) and played on a mixer channel;
// a looping clip loops on its channel. The channels remember which source started them, so stopping a
// source cuts its clip and its one-shots and nothing else.
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/log.h"
#include "engine/render/backend.h"
#include "engine/render/sdl/sdl_painter.h"

namespace engine::render {

namespace {

constexpr int kChannels = 32;

// What the open mixer holds decoded (one mixer at a time).
SoundMemory& sound_tally() {
    static SoundMemory tally;
    return tally;
}

int mixer_volume(float volume) { return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

class MixerAudio final : public AudioBackend {
public:
    MixerAudio() : owners_(kChannels, 0), main_(kChannels, false) {}
    ~MixerAudio() override {
        Mix_HaltChannel(-1);
        for (auto& [file, chunk] : chunks_)
            if (chunk) Mix_FreeChunk(chunk);
        sound_tally() = {};
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    void start(uint64_t source, const AudioClip& clip, float volume, bool loop) override {
        halt_main(source);
        const int channel = play(source, clip, loop ? -1 : 0, volume);
        if (channel >= 0) main_[size_t(channel)] = true;
    }
    void stop(uint64_t source) override {
        for (int c = 0; c < kChannels; ++c)
            if (owners_[size_t(c)] == source) {
                Mix_HaltChannel(c);
                owners_[size_t(c)] = 0;
            }
    }
    void pause(uint64_t source) override {
        for (int c = 0; c < kChannels; ++c)
            if (owners_[size_t(c)] == source) Mix_Pause(c);
    }
    void resume(uint64_t source) override {
        for (int c = 0; c < kChannels; ++c)
            if (owners_[size_t(c)] == source) Mix_Resume(c);
    }
    void set_volume(uint64_t source, float volume) override {
        volumes_[source] = volume;
        for (int c = 0; c < kChannels; ++c)
            if (owners_[size_t(c)] == source && main_[size_t(c)]) Mix_Volume(c, mixer_volume(volume));
    }
    void play_one_shot(uint64_t source, const AudioClip& clip, float volume) override { play(source, clip, 0, volume); }

private:
    Mix_Chunk* chunk(const AudioClip& clip) {
        const std::string file = clip.file.string();
        if (auto it = chunks_.find(file); it != chunks_.end()) return it->second;
        Mix_Chunk* c = file.empty() ? nullptr : Mix_LoadWAV(file.c_str());
        if (!c) Log::error("audio: cannot load clip '", clip.path, "'", file.empty() ? "" : ": " + std::string(Mix_GetError()));
        chunks_.emplace(file, c);
        if (c) {
            sound_tally().bytes += c->alen;
            ++sound_tally().clips;
        }
        return c;
    }
    void halt_main(uint64_t source) {
        for (int c = 0; c < kChannels; ++c)
            if (owners_[size_t(c)] == source && main_[size_t(c)]) {
                Mix_HaltChannel(c);
                owners_[size_t(c)] = 0;
            }
    }
    int play(uint64_t source, const AudioClip& clip, int loops, float volume) {
        Mix_Chunk* c = chunk(clip);
        if (!c) return -1;
        const int channel = Mix_PlayChannel(-1, c, loops);
        if (channel < 0 || channel >= kChannels) return -1;  // every channel busy: the sound is dropped
        Mix_Volume(channel, mixer_volume(volume));
        owners_[size_t(channel)] = source;
        main_[size_t(channel)] = false;
        return channel;
    }

    std::unordered_map<std::string, Mix_Chunk*> chunks_;
    std::vector<uint64_t> owners_;  // the source that last started each channel
    std::vector<bool> main_;        // the channel plays its source's clip (not a one-shot)
    std::unordered_map<uint64_t, float> volumes_;
};

}  // namespace

SoundMemory decoded_sounds() { return sound_tally(); }

std::unique_ptr<AudioBackend> open_mixer_audio() {
    if (!start_sdl(false)) return nullptr;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::error("audio: ", SDL_GetError());
        return nullptr;
    }
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Log::error("audio: no sound device (", Mix_GetError(), ")");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(kChannels);
    Log::info("audio: ", SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?", " driver");
    return std::make_unique<MixerAudio>();
}

}  // namespace engine::render

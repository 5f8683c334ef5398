#include "engine/audio.h"

#include <algorithm>
#include <cmath>

#include "engine/log.h"

namespace engine {
namespace {

// Sums of decimal frame times should not slip a clip's end by a frame.
constexpr double kEndSlack = 1e-9;

float clamp01(float v) { return v > 0 ? (v < 1 ? v : 1) : 0; }  // NaN gives 0

std::string clip_label(const AudioClip& clip) { return clip.path.empty() ? clip.name : clip.path; }

}  // namespace

std::string_view to_string(AudioEvent::Kind kind) {
    switch (kind) {
        case AudioEvent::Kind::Start: return "start";
        case AudioEvent::Kind::Stop: return "stop";
        case AudioEvent::Kind::Pause: return "pause";
        case AudioEvent::Kind::Resume: return "resume";
        case AudioEvent::Kind::Volume: return "volume";
        case AudioEvent::Kind::OneShot: return "one-shot";
    }
    return "?";
}

// HeadlessAudio

void HeadlessAudio::record(AudioEvent event) {
    event.frame = clock_.frame_count();
    event.time = clock_.realtime_since_startup();
    if (events_.size() >= kMaxEvents) events_.pop_front();
    events_.push_back(std::move(event));
}

void HeadlessAudio::start(uint64_t source, const AudioClip& clip, float volume, bool loop) {
    record({AudioEvent::Kind::Start, source, clip_label(clip), volume, loop});
}
void HeadlessAudio::stop(uint64_t source) { record({AudioEvent::Kind::Stop, source, {}}); }
void HeadlessAudio::pause(uint64_t source) { record({AudioEvent::Kind::Pause, source, {}}); }
void HeadlessAudio::resume(uint64_t source) { record({AudioEvent::Kind::Resume, source, {}}); }
void HeadlessAudio::set_volume(uint64_t source, float volume) {
    record({AudioEvent::Kind::Volume, source, {}, volume});
}
void HeadlessAudio::play_one_shot(uint64_t source, const AudioClip& clip, float volume) {
    record({AudioEvent::Kind::OneShot, source, clip_label(clip), volume});
}

std::vector<AudioEvent> HeadlessAudio::events(AudioEvent::Kind kind) const {
    std::vector<AudioEvent> out;
    for (const AudioEvent& e : events_)
        if (e.kind == kind) out.push_back(e);
    return out;
}

// Audio

Audio::Audio(World& world) : world_(world) { set_backend(nullptr); }

Audio::~Audio() {
    for (AudioSource* s : playing_) s->audio_ = nullptr;
}

void Audio::set_backend(std::unique_ptr<AudioBackend> backend) {
    while (!playing_.empty()) playing_.back()->halt();
    if (!backend) backend = std::make_unique<HeadlessAudio>(world_.clock());
    backend_ = std::move(backend);
    headless_ = dynamic_cast<HeadlessAudio*>(backend_.get());
}

void Audio::add_playing(AudioSource* source) {
    if (std::find(playing_.begin(), playing_.end(), source) == playing_.end()) playing_.push_back(source);
}

void Audio::remove_playing(AudioSource* source) { std::erase(playing_, source); }

void Audio::frame() {
    const uint64_t now = world_.clock().frame_count();
    const double delta = world_.clock().unscaled_delta_time();
    for (size_t i = 0; i < playing_.size();) {
        AudioSource* s = playing_[i];
        if (s->alive() && (s->started_frame_ >= now || s->advance(delta))) {
            ++i;
            continue;
        }
        s->halt();  // ran out, or destroyed earlier in this frame; leaves playing_
    }
}

// AudioSource

AudioSource::~AudioSource() {
    if (audio_ && (playing_ || sounding_)) halt();
}

void AudioSource::awake() {
    audio_ = &world().service<Audio>();
    id_ = audio_->next_id();
}

void AudioSource::on_disable() { stop(); }

void AudioSource::on_destroy() { stop(); }

bool AudioSource::usable(const char* what) {
    if (audio_ && is_active_and_enabled()) return true;
    Log::error("AudioSource::", what, ": the source on '", game_object() ? game_object()->name() : std::string(),
               "' is disabled, hidden or destroyed");
    return false;
}

void AudioSource::set_clip(std::shared_ptr<const AudioClip> clip) {
    if (clip == clip_) return;
    if (playing_) halt();
    clip_ = std::move(clip);
}

void AudioSource::set_volume(float volume) {
    volume = clamp01(volume);
    if (volume == volume_) return;
    volume_ = volume;
    if (playing_ && audio_) audio_->backend().set_volume(id_, volume_);
}

void AudioSource::play() {
    if (!clip_ || !usable("play")) return;
    if (paused_) {
        unpause();
        return;
    }
    playing_ = true;
    sounding_ = true;
    time_ = 0;
    playing_loop_ = loop_;
    started_frame_ = world().clock().frame_count();
    audio_->add_playing(this);
    audio_->backend().start(id_, *clip_, volume_, playing_loop_);
}

void AudioSource::pause() {
    if (!playing_ || paused_ || !audio_) return;
    paused_ = true;
    audio_->backend().pause(id_);
}

void AudioSource::unpause() {
    if (!playing_ || !paused_ || !usable("unpause")) return;
    paused_ = false;
    started_frame_ = world().clock().frame_count();
    audio_->backend().resume(id_);
}

void AudioSource::stop() {
    if (audio_ && (playing_ || sounding_)) halt();
}

void AudioSource::play_one_shot(const std::shared_ptr<const AudioClip>& clip, float volume_scale) {
    if (!clip || !usable("play_one_shot")) return;
    sounding_ = true;
    audio_->backend().play_one_shot(id_, *clip, clamp01(volume_ * volume_scale));
}

bool AudioSource::advance(double real_delta) {
    if (paused_) return true;
    time_ += real_delta;
    const double length = clip_ ? clip_->length : 0;
    if (time_ + kEndSlack < length) return true;
    if (!playing_loop_) return false;
    time_ = length > 0 && time_ >= length ? std::fmod(time_, length) : 0;
    return true;
}

void AudioSource::halt() {
    const bool was_playing = playing_;
    playing_ = false;
    paused_ = false;
    sounding_ = false;
    time_ = 0;
    if (!audio_) return;
    if (was_playing) audio_->remove_playing(this);
    audio_->backend().stop(id_);
}

}  // namespace engine

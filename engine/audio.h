// Audio: sources that play clips, behind a backend that makes the sound.
//
// An AudioSource plays one clip at a time (play, pause, unpause, stop) and any number of one-shots over
// it. Playback runs in real time: the time scale does not slow it, and a non-looping clip stops being
// played once its length of unscaled time has passed (a clip of length 0 ends in the first frame after
// it started). The Audio service advances only the sources that play. Stopping a source, disabling it,
// hiding its object or destroying it ends its clip and cuts its one-shots.
//
// The backend hears every change. By default it is the HeadlessAudio recorder, which keeps the events
// (what plays, when, at what volume) for tests; a window backend replaces it with set_backend().
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/clock.h"
#include "engine/resources.h"
#include "engine/world.h"

namespace engine {

// Voices are named by the id of their source.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual void start(uint64_t source, const AudioClip& clip, float volume, bool loop) = 0;
    // Ends the clip and the one-shots of the source.
    virtual void stop(uint64_t source) = 0;
    virtual void pause(uint64_t source) = 0;
    virtual void resume(uint64_t source) = 0;
    virtual void set_volume(uint64_t source, float volume) = 0;
    virtual void play_one_shot(uint64_t source, const AudioClip& clip, float volume) = 0;
};

struct AudioEvent {
    enum class Kind { Start, Stop, Pause, Resume, Volume, OneShot };
    Kind kind;
    uint64_t source;
    std::string clip;  // the clip's path (its name when it has none); empty for stop, pause, resume, volume
    float volume = 0;  // start, volume, one-shot
    bool loop = false;
    uint64_t frame = 0;   // clock frame count
    double time = 0;      // real time since start-up
};

std::string_view to_string(AudioEvent::Kind kind);

// Records the events; keeps the latest kMaxEvents of them.
class HeadlessAudio : public AudioBackend {
public:
    static constexpr size_t kMaxEvents = 10000;

    explicit HeadlessAudio(const FrameClock& clock) : clock_(clock) {}

    void start(uint64_t source, const AudioClip& clip, float volume, bool loop) override;
    void stop(uint64_t source) override;
    void pause(uint64_t source) override;
    void resume(uint64_t source) override;
    void set_volume(uint64_t source, float volume) override;
    void play_one_shot(uint64_t source, const AudioClip& clip, float volume) override;

    const std::deque<AudioEvent>& events() const { return events_; }
    // The events of one kind, in order.
    std::vector<AudioEvent> events(AudioEvent::Kind kind) const;
    void clear() { events_.clear(); }

private:
    void record(AudioEvent event);

    const FrameClock& clock_;
    std::deque<AudioEvent> events_;
};

class AudioSource;

class Audio : public Service {
public:
    explicit Audio(World& world);
    ~Audio() override;

    AudioBackend& backend() { return *backend_; }
    // The recorder while the backend is the headless one, else nullptr.
    HeadlessAudio* headless() { return headless_; }
    // The sources that play are stopped on the old backend first.
    void set_backend(std::unique_ptr<AudioBackend> backend);

    size_t playing_count() const { return playing_.size(); }

    // Advances the sources that play and ends the clips that ran out.
    void frame() override;

private:
    friend class AudioSource;
    uint64_t next_id() { return ++last_id_; }
    void add_playing(AudioSource* source);
    void remove_playing(AudioSource* source);

    World& world_;
    std::unique_ptr<AudioBackend> backend_;
    HeadlessAudio* headless_ = nullptr;
    std::vector<AudioSource*> playing_;  // started and not stopped (paused ones too)
    uint64_t last_id_ = 0;
};

class AudioSource : public Component {
public:
    AudioSource() = default;
    ~AudioSource() override;

    uint64_t id() const { return id_; }

    const std::shared_ptr<const AudioClip>& clip() const { return clip_; }
    // Stops the clip that plays.
    void set_clip(std::shared_ptr<const AudioClip> clip);
    float volume() const { return volume_; }
    // Clamped to 0..1 (NaN counts as 0); heard at once.
    void set_volume(float volume);
    bool loop() const { return loop_; }
    // Taken at the next play().
    void set_loop(bool loop) { loop_ = loop; }

    // Starts the clip from the beginning, or goes on where a pause left it. Nothing without a clip; logged
    // and nothing while the source is disabled or its object hidden.
    void play();
    void pause();
    void unpause();
    void stop();
    // Plays clip once over whatever plays, at volume() x volume_scale (clamped to 0..1).
    void play_one_shot(const std::shared_ptr<const AudioClip>& clip, float volume_scale = 1);

    // Started and neither paused, stopped, run out nor destroyed.
    bool is_playing() const { return playing_ && !paused_ && alive(); }
    bool is_paused() const { return playing_ && paused_ && alive(); }
    // Seconds into the clip (within one loop for a looping clip); 0 when stopped.
    double time() const { return time_; }

protected:
    void awake() override;
    void on_disable() override;
    void on_destroy() override;

private:
    friend class Audio;
    bool usable(const char* what);
    // Advances by the frame's real time; false when the clip ran out.
    bool advance(double real_delta);
    void halt();

    Audio* audio_ = nullptr;
    uint64_t id_ = 0;
    std::shared_ptr<const AudioClip> clip_;
    float volume_ = 1;
    bool loop_ = false;
    bool playing_loop_ = false;
    bool playing_ = false;
    bool paused_ = false;
    bool sounding_ = false;  // played something since the last stop
    double time_ = 0;
    uint64_t started_frame_ = 0;  // real time is counted from the frame after this one
};

}  // namespace engine

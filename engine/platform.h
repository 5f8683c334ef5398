// Platform services: what the device offers the app, with headless stand-ins that tests can steer.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/object.h"
#include "engine/world.h"

namespace engine {

enum class SystemLanguage { Unknown, ChineseSimplified, ChineseTraditional, English, Japanese, Korean };

std::string_view to_string(SystemLanguage language);

// The language of a POSIX locale name ("zh_CN.UTF-8", "ja", "zh-Hant-TW"...): Chinese of Taiwan, Hong
// Kong and Macau, and the "Hant" script, is traditional; other Chinese is simplified; "C", "POSIX", an
// empty name and any other language are Unknown.
SystemLanguage language_from_locale(std::string_view locale);

// A seedable random source (a 32-bit Mersenne twister: the same seed gives the same numbers everywhere).
class Random {
public:
    // Seeded from the system's entropy.
    Random();
    explicit Random(uint32_t seed) : engine_(seed) {}

    void seed(uint32_t seed) { engine_.seed(seed); }
    uint32_t next_u32() { return static_cast<uint32_t>(engine_()); }
    // An int in [min, max), without bias; min when max <= min.
    int range(int min, int max);
    // A float in [min, max], both ends included, whichever of the two is larger.
    float range(float min, float max);
    // A float in [0, 1].
    float value();

private:
    std::mt19937 engine_;
};

class Platform : public Service {
public:
    // Kept in the data folder.
    static constexpr std::string_view kDeviceIdFile = "device_id";

    using PauseListener = std::function<void(bool paused)>;
    using UtcClock = std::function<double()>;

    // The system language comes from $LANG.
    explicit Platform(World& world);

    // Recorded and logged; a window backend would hand it to the desktop.
    void open_url(std::string_view url);
    const std::vector<std::string>& opened_urls() const { return opened_urls_; }

    // Asks the main loop to end (it reads quit_requested()); logged.
    void quit();
    bool quit_requested() const { return quit_requested_; }

    // The app going to the background (true) and coming back (false). Each change is told at once to the
    // listeners of living, active and enabled owners, in the order they were added (a listener that
    // throws is logged and the others still hear it); setting the state it already has tells nobody.
    uint64_t add_pause_listener(Component& owner, PauseListener listener);
    void remove_pause_listener(uint64_t id);
    void set_paused(bool paused);
    bool paused() const { return paused_; }

    bool screen_never_sleeps() const { return screen_never_sleeps_; }
    void set_screen_never_sleeps(bool never) { screen_never_sleeps_ = never; }

    // The world clock's target frame rate.
    int target_frame_rate() const { return world_.clock().target_frame_rate(); }
    void set_target_frame_rate(int fps) { world_.clock().set_target_frame_rate(fps); }

    SystemLanguage system_language() const { return language_; }
    void set_system_language(SystemLanguage language) { language_ = language; }

    Random& random() { return random_; }

    // UTC time in seconds since 1970-01-01 00:00:00, from the system clock unless one is set.
    double utc_now() const;
    // Whole seconds, the fraction dropped; 0 before 1970.
    uint64_t utc_timestamp() const;
    // An empty clock restores the system's.
    void set_utc_clock(UtcClock clock) { utc_clock_ = std::move(clock); }
    // A clock that stands at seconds.
    void set_utc_time(double seconds);

    // Made up once and kept in kDeviceIdFile of the data folder, so it stays the same per data folder; it
    // lives only as long as this service when there is no data folder or the file cannot be written
    // (logged). The data folder is the one set here, else the folder of the world's preferences file.
    const std::string& device_unique_identifier();
    void set_device_unique_identifier(std::string id) { device_id_ = std::move(id); }
    void set_data_dir(std::filesystem::path dir) { data_dir_ = std::move(dir); }

    bool internet_reachable() const { return internet_reachable_; }
    void set_internet_reachable(bool reachable) { internet_reachable_ = reachable; }

private:
    struct Listener {
        uint64_t id;
        Handle<Component> owner;
        PauseListener fn;
    };

    World& world_;
    std::vector<std::string> opened_urls_;
    bool quit_requested_ = false;
    std::vector<Listener> listeners_;
    uint64_t last_listener_id_ = 0;
    bool paused_ = false;
    bool screen_never_sleeps_ = false;
    SystemLanguage language_;
    Random random_;
    UtcClock utc_clock_;
    std::string device_id_;
    std::filesystem::path data_dir_;
    bool internet_reachable_ = true;
};

}  // namespace engine

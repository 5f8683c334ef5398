/*
 * Stands in for the device: it works out the user's language, draws random numbers, tells
 * listeners about pauses, gives the UTC time and keeps a device id. Most of this is plain state
 * behind setters, so a run can be steered without real hardware. The id takes the longest path:
 * memory first, then a file in the data folder, then fresh entropy that is written back to that
 * file. A pause change goes from set_paused over a copy of the listener list, with the owner
 * checked again just before its call.
 */
#include "engine/platform.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <fstream>

#include "engine/atomic_file.h"
#include "engine/log.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

constexpr size_t kMaxDeviceIdLength = 64;

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

bool valid_device_id(std::string_view id) {
    if (id.empty() || id.size() > kMaxDeviceIdLength) return false;
    return std::all_of(id.begin(), id.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' || c == '_';
    });
}

// 128 bits from the system's entropy, as 32 hexadecimal digits.
std::string make_device_id() {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::random_device entropy;
    std::string id;
    for (int word = 0; word < 4; ++word) {
        uint32_t bits = entropy();
        // Takes the lowest four bits first, so 0x1234abcd is appended as "dcba4321".
        for (int i = 0; i < 8; ++i, bits >>= 4) id.push_back(kDigits[bits & 0xf]);
    }
    return id;
}

std::string read_device_id(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return {};
    // Two bytes beyond the longest id leave room for a "\r\n" ending; 65 or more id characters
    // still show up as too long and are refused.
    std::string text(kMaxDeviceIdLength + 2, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<size_t>(in.gcount()));
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
    return valid_device_id(text) ? text : std::string();
}

bool write_device_id(const fs::path& file, const std::string& id) {
    std::string error;
    return write_file_atomically(file, id + "\n", error);
}

}  // namespace

std::string_view to_string(SystemLanguage language) {
    switch (language) {
        case SystemLanguage::Unknown: return "Unknown";
        case SystemLanguage::ChineseSimplified: return "ChineseSimplified";
        case SystemLanguage::ChineseTraditional: return "ChineseTraditional";
        case SystemLanguage::English: return "English";
        case SystemLanguage::Japanese: return "Japanese";
        case SystemLanguage::Korean: return "Korean";
    }
    return "Unknown";
}

SystemLanguage language_from_locale(std::string_view locale) {
    // "language[_territory][.codeset][@modifier]", maybe the first of a ':' list.
    locale = locale.substr(0, locale.find(':'));
    locale = locale.substr(0, locale.find_first_of(".@"));
    std::string name = lower(locale);
    std::replace(name.begin(), name.end(), '-', '_');
    std::vector<std::string_view> parts;
    // The pieces are views into name, which must stay unchanged while they are used. "zh-Hant-TW"
    // is "zh_hant_tw" by now and splits into "zh", "hant" and "tw"; the inner min keeps the last
    // piece from stepping past the end.
    for (std::string_view rest = name; !rest.empty();) {
        const size_t cut = std::min(rest.find('_'), rest.size());
        parts.push_back(rest.substr(0, cut));
        rest.remove_prefix(std::min(cut + 1, rest.size()));
    }
    if (parts.empty()) return SystemLanguage::Unknown;
    const std::string_view language = parts.front();
    if (language == "zh") {
        for (size_t i = 1; i < parts.size(); ++i)
            if (parts[i] == "hant" || parts[i] == "tw" || parts[i] == "hk" || parts[i] == "mo")
                return SystemLanguage::ChineseTraditional;
        return SystemLanguage::ChineseSimplified;
    }
    if (language == "en") return SystemLanguage::English;
    if (language == "ja") return SystemLanguage::Japanese;
    if (language == "ko") return SystemLanguage::Korean;
    return SystemLanguage::Unknown;
}

// Random

Random::Random() : engine_(std::random_device{}()) {}

int Random::range(int min, int max) {
    if (max <= min) return min;
    // Widened to 64 bits because max - min can overflow an int: from -2147483648 to 2147483647 the
    // span is 4294967295, which still fits 32 bits.
    const uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(max) - min);
    // Draws below the threshold would favour the low values.
    const uint32_t threshold = static_cast<uint32_t>(-span) % span;
    // With a span of 10 the threshold is 6, the remainder of 2^32 divided by 10. Dropping draws 0
    // to 5 leaves 4294967290 values, so each result is equally likely.
    uint32_t x = next_u32();
    while (x < threshold) x = next_u32();
    return static_cast<int>(static_cast<int64_t>(min) + x % span);
}

// Keeps the top 24 bits, which a float holds exactly; the largest, 16777215, gives 1.
float Random::value() { return static_cast<float>(next_u32() >> 8) * (1.0f / 16777215.0f); }

float Random::range(float min, float max) {
    // A double holds a difference such as 3e38 - (-3e38), which would overflow a float.
    const double lo = std::min(min, max), hi = std::max(min, max);
    const double r = lo + (hi - lo) * value();
    return static_cast<float>(std::clamp(r, lo, hi));
}

// Platform

Platform::Platform(World& world) : world_(world) {
    const char* lang = std::getenv("LANG");
    language_ = language_from_locale(lang ? lang : "");
}

void Platform::open_url(std::string_view url) {
    Log::info("open URL ", url);
    opened_urls_.emplace_back(url);
}

void Platform::quit() {
    Log::info("quit requested");
    quit_requested_ = true;
}

// Ids count up from 1 and are not reused, so an old id cannot remove a newer listener.
uint64_t Platform::add_pause_listener(Component& owner, PauseListener listener) {
    listeners_.push_back({++last_listener_id_, Handle<Component>(&owner), std::move(listener)});
    return last_listener_id_;
}

void Platform::remove_pause_listener(uint64_t id) {
    std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
}

void Platform::set_paused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    std::erase_if(listeners_, [](const Listener& l) { return !l.owner; });
    // Listeners may add and remove listeners: those added now hear the next change.
    const std::vector<Listener> snapshot = listeners_;
    for (const Listener& l : snapshot) {
        // Fetched just before the call, since an earlier listener may have destroyed or disabled
        // this owner. The search below does the same for listeners removed meanwhile.
        Component* owner = l.owner.get();
        if (!owner || !owner->is_active_and_enabled() || !l.fn) continue;
        if (std::none_of(listeners_.begin(), listeners_.end(), [&](const Listener& x) { return x.id == l.id; }))
            continue;
        // Copied before the call: the listener may destroy its owner, and the catch blocks still
        // need the name.
        const std::string name = owner->game_object() ? owner->game_object()->name() : std::string();
        try {
            l.fn(paused);
        } catch (const std::exception& e) {
            Log::exception("pause listener on '", name, "' threw: ", e.what());
        } catch (...) {
            Log::exception("pause listener on '", name, "' threw an unknown exception");
        }
    }
}

double Platform::utc_now() const {
    if (utc_clock_) return utc_clock_();
    const auto since_epoch = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration<double>(since_epoch).count();
}

uint64_t Platform::utc_timestamp() const {
    const double now = utc_now();
    // Written as a negation so that a NaN from a custom clock also gives 0.
    if (!(now > 0)) return 0;
    // As a double the literal is 2^64, the first value a uint64_t cannot hold, so the cast below
    // stays in range.
    if (now >= 18446744073709551615.0) return UINT64_MAX;
    return static_cast<uint64_t>(now);
}

void Platform::set_utc_time(double seconds) {
    utc_clock_ = [seconds] { return seconds; };
}

const std::string& Platform::device_unique_identifier() {
    // Once an id is held, a later set_data_dir does not change it.
    if (!device_id_.empty()) return device_id_;
    const fs::path dir = !data_dir_.empty() ? data_dir_ : world_.prefs().file().parent_path();
    const fs::path file = dir.empty() ? fs::path() : dir / kDeviceIdFile;
    if (!file.empty()) device_id_ = read_device_id(file);
    if (!device_id_.empty()) return device_id_;
    device_id_ = make_device_id();
    if (!file.empty() && !write_device_id(file, device_id_))
        Log::error("device id: cannot write ", file.string(), "; the id lasts for this run only");
    return device_id_;
}

}  // namespace engine

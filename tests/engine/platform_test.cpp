// Platform services: language names, the random source, pause listeners, the UTC clock, the device id.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <limits>
#include <set>
#include <sstream>
#include <stdexcept>

#include "engine/log.h"
#include "engine/platform.h"
#include "engine/world.h"
#include "probe.h"
#include "temp_dir.h"

namespace engine_test {
namespace {

using engine::GameObject;
using engine::LogCapture;
using engine::LogLevel;
using engine::Platform;
using engine::Random;
using engine::SystemLanguage;
using engine::World;
namespace fs = std::filesystem;

// Binary mode keeps the bytes as stored, so a comparison also covers the line ending. A file that
// cannot be opened reads as an empty string.
std::string read_file(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(PlatformLanguage, FromLocaleNames) {
    // The part after a dot, an at sign or a colon is ignored, and letter case does not matter.
    // Chinese is Simplified unless TW, HK, MO or Hant says otherwise. The language part must match
    // as a whole, so "english" is not read as "en".
    const struct Case {
        const char* locale;
        SystemLanguage language;
    } cases[] = {
        {"zh_CN", SystemLanguage::ChineseSimplified},
        {"zh_CN.UTF-8", SystemLanguage::ChineseSimplified},
        {"zh_SG.GB2312", SystemLanguage::ChineseSimplified},
        {"zh", SystemLanguage::ChineseSimplified},
        {"zh-Hans-CN", SystemLanguage::ChineseSimplified},
        {"zh_TW", SystemLanguage::ChineseTraditional},
        {"zh_TW.Big5", SystemLanguage::ChineseTraditional},
        {"zh_HK.UTF-8", SystemLanguage::ChineseTraditional},
        {"zh_MO", SystemLanguage::ChineseTraditional},
        {"zh-Hant", SystemLanguage::ChineseTraditional},
        {"ZH_tw", SystemLanguage::ChineseTraditional},
        {"en", SystemLanguage::English},
        {"en_US.UTF-8", SystemLanguage::English},
        {"en_GB@euro", SystemLanguage::English},
        {"ja", SystemLanguage::Japanese},
        {"ja_JP.eucJP", SystemLanguage::Japanese},
        {"ko_KR.UTF-8", SystemLanguage::Korean},
        {"ko", SystemLanguage::Korean},
        {"ja_JP:en_US", SystemLanguage::Japanese},
        {"fr_FR.UTF-8", SystemLanguage::Unknown},
        {"zu", SystemLanguage::Unknown},
        {"C", SystemLanguage::Unknown},
        {"C.UTF-8", SystemLanguage::Unknown},
        {"POSIX", SystemLanguage::Unknown},
        {"", SystemLanguage::Unknown},
        {"_TW", SystemLanguage::Unknown},
        {"english", SystemLanguage::Unknown},
    };
    for (const Case& c : cases)
        EXPECT_EQ(engine::language_from_locale(c.locale), c.language) << '"' << c.locale << '"';
}

TEST(PlatformLanguage, DefaultComesFromLang) {
    const char* old = std::getenv("LANG");
    // The value is copied because the pointer from getenv may become invalid once setenv changes
    // the variable.
    const std::string saved = old ? old : "";
    ::setenv("LANG", "ko_KR.UTF-8", 1);
    {
        // Each block builds a new World after LANG was changed, so that its Platform takes the
        // default from the new value.
        World world;
        EXPECT_EQ(world.service<Platform>().system_language(), SystemLanguage::Korean);
        world.service<Platform>().set_system_language(SystemLanguage::English);
        // A language set by hand replaces the one taken from LANG.
        EXPECT_EQ(world.service<Platform>().system_language(), SystemLanguage::English);
    }
    ::unsetenv("LANG");
    {
        World world;
        // Without LANG the result is Unknown, not a fallback such as English.
        EXPECT_EQ(world.service<Platform>().system_language(), SystemLanguage::Unknown);
    }
    // Puts the variable back for the tests that follow. If it was not set at the start, it stays
    // unset, which is the same state.
    if (old) ::setenv("LANG", saved.c_str(), 1);
}

TEST(PlatformRandom, TheSameSeedGivesTheSameNumbers) {
    Random a(7), b(7), c(8);
    std::vector<int> from_a, from_b, from_c;
    for (int i = 0; i < 50; ++i) {
        from_a.push_back(a.range(0, 1000));
        from_b.push_back(b.range(0, 1000));
        // The three sources are drawn from in turn, so equal results for a and b also show that
        // they share no state.
        from_c.push_back(c.range(0, 1000));
    }
    EXPECT_EQ(from_a, from_b);
    EXPECT_NE(from_a, from_c);
    a.seed(7);
    // Seeding again starts the sequence over: after 50 draws, the next number is the first one
    // once more.
    EXPECT_EQ(a.range(0, 1000), from_a[0]);

    // The standard 32-bit Mersenne twister: its 10000th number from seed 5489 is fixed.
    Random standard(5489);
    uint32_t x = 0;
    // Only the last draw is kept. The check after the loop passes only if next_u32 hands out the
    // raw generator output, one number per call.
    for (int i = 0; i < 10000; ++i) x = standard.next_u32();
    EXPECT_EQ(x, 4123659995u);
}

TEST(PlatformRandom, IntRangesIncludeMinAndExcludeMax) {
    const struct Case {
        int min, max;
        bool all_values;  // small enough to see every value
    } cases[] = {
        {0, 1, true},
        {0, 2, true},
        {-3, 4, true},
        {5, 15, true},
        {std::numeric_limits<int>::max() - 3, std::numeric_limits<int>::max(), true},
        {std::numeric_limits<int>::min(), std::numeric_limits<int>::min() + 3, true},
        {std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), false},
        {-1000000, 1000000, false},
    };
    Random random(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "[" << c.min << ", " << c.max << ")");
        std::set<int> seen;
        // The largest range marked all_values holds 10 numbers, so 2000 draws practically cannot
        // miss one. The fixed seed makes the outcome the same on each run.
        for (int i = 0; i < 2000; ++i) {
            const int v = random.range(c.min, c.max);
            ASSERT_GE(v, c.min);
            ASSERT_LT(v, c.max);
            seen.insert(v);
        }
        // The maximum is widened to 64 bits before subtracting, so the size is not limited to int.
        // For -3 to 4 it is 7.
        if (c.all_values) EXPECT_EQ(seen.size(), static_cast<size_t>(static_cast<int64_t>(c.max) - c.min));
        else EXPECT_GT(seen.size(), 1900u);
    }
    // An empty range gives its min.
    for (auto [min, max] : {std::pair{3, 3}, std::pair{5, -5}}) EXPECT_EQ(random.range(min, max), min);
}

TEST(PlatformRandom, FloatRangesIncludeBothEnds) {
    const struct Case {
        float a, b;
    } cases[] = {{0, 1}, {-2.5f, 2.5f}, {10, 5}, {3, 3}, {-std::numeric_limits<float>::max(), std::numeric_limits<float>::max()}};
    Random random(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << ", " << c.b);
        // The ends may come in either order, as in {10, 5}, so the test sorts them before checking
        // the limits.
        const float lo = std::min(c.a, c.b), hi = std::max(c.a, c.b);
        // Each tracker starts at the opposite end, so the first draw replaces it.
        float low_seen = hi, high_seen = lo;
        for (int i = 0; i < 5000; ++i) {
            const float v = random.range(c.a, c.b);
            // Both assertions also fail for NaN, which matters for the pair that spans the whole
            // float range.
            ASSERT_GE(v, lo);
            ASSERT_LE(v, hi);
            low_seen = std::min(low_seen, v);
            high_seen = std::max(high_seen, v);
        }
        // The draws must come within one percent of each end. For 0 to 1 that means a value up to
        // 0.01 and one from 0.99.
        EXPECT_LE(low_seen, lo + (hi - lo) * 0.01f);
        EXPECT_GE(high_seen, hi - (hi - lo) * 0.01f);
    }
    Random r(3);
    for (int i = 0; i < 1000; ++i) {
        const float v = r.value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
    }
}

class PlatformTest : public ::testing::Test {
protected:
    // The reference is taken from the world, which therefore has to be declared before platform in
    // this class.
    PlatformTest() : platform(world.service<Platform>()) {}

    // Returns a component on an object of its own, so a test can hide the object, disable the
    // component or destroy it separately from the others.
    engine::Component* page(const std::string& name) {
        return world.create(name)->add_component<Host>();
    }

    World world;
    Platform& platform;
    // Listeners append to this list as they are called, so comparing it checks the order of the
    // calls as well as who was called.
    std::vector<std::string> heard;
};

TEST_F(PlatformTest, PauseListenersHearEachChangeOnce) {
    engine::Component* servers = page("Servers");
    engine::Component* hidden = page("hidden");
    engine::Component* disabled = page("disabled");
    engine::Component* gone = page("gone");
    engine::Component* audio = page("AudioMgr");
    auto listen = [&](engine::Component* c, const std::string& label) {
        // The label is captured by value, because the listener outlives this helper's arguments.
        return platform.add_pause_listener(*c, [this, label](bool paused) {
            heard.push_back(label + (paused ? " paused" : " resumed"));
        });
    };
    listen(servers, "servers");
    listen(hidden, "hidden");
    listen(disabled, "disabled");
    listen(gone, "gone");
    // Two listeners sit on the same component. Removing by id takes away this one and leaves the
    // other, which is why "audio" still appears in the result.
    const uint64_t removed = listen(audio, "removed");
    listen(audio, "audio");
    hidden->game_object()->set_active(false);
    disabled->set_enabled(false);
    world.destroy(gone->game_object());
    platform.remove_pause_listener(removed);

    // Setting the state it already has is no change, so nobody is called. The same goes for the
    // second set_paused(true) below.
    platform.set_paused(false);  // already running
    EXPECT_TRUE(heard.empty());
    platform.set_paused(true);
    platform.set_paused(true);
    EXPECT_TRUE(platform.paused());
    // Shown again while paused, this listener gets no late "paused" message, but it hears the next
    // change. Whether a listener is active is decided at the moment of the change.
    hidden->game_object()->set_active(true);
    platform.set_paused(false);
    // Calls follow the order of registration, and neither the disabled nor the destroyed owner
    // appears.
    EXPECT_EQ(heard, (std::vector<std::string>{"servers paused", "audio paused", "servers resumed", "hidden resumed",
                                               "audio resumed"}));
}

TEST_F(PlatformTest, ThrowingListenerIsLoggedAndTheOthersStillHear) {
    engine::Component* a = page("a");
    engine::Component* b = page("b");
    // The id is declared here and filled in after b is registered. The listener on a captures it
    // by reference and so sees the final value when it runs.
    uint64_t b_id = 0;
    platform.add_pause_listener(*a, [](bool) { throw std::runtime_error("socket gone"); });
    platform.add_pause_listener(*a, [&](bool) {
        heard.push_back("a");
        platform.remove_pause_listener(b_id);  // removed during the change: b does not hear it
        // A listener added during a change does not take part in that change; it first hears the
        // next one.
        platform.add_pause_listener(*a, [&](bool) { heard.push_back("added"); });
    });
    b_id = platform.add_pause_listener(*b, [&](bool) { heard.push_back("b"); });
    LogCapture log;
    platform.set_paused(true);
    // The exception is caught for each listener and logged with the name of the owner's object, so
    // the listeners after it still run.
    EXPECT_TRUE(log.contains(LogLevel::Exception, "pause listener on 'a' threw: socket gone"));
    EXPECT_EQ(heard, (std::vector<std::string>{"a"}));
    heard.clear();
    platform.set_paused(false);
    // The listener on a runs again and adds one more, yet "added" appears once, since the new one
    // waits for a later change. Removing b a second time does nothing.
    EXPECT_EQ(heard, (std::vector<std::string>{"a", "added"}));
}

TEST_F(PlatformTest, UtcClock) {
    EXPECT_GT(platform.utc_now(), 1.6e9);  // the system clock: after 2020
    // Fractions are cut off, not rounded: 1.9 gives 1. Negative times and NaN give 0, values that
    // a direct cast to an unsigned type could not convert reliably.
    const struct Case {
        double seconds;
        uint64_t timestamp;
    } cases[] = {{1.9, 1}, {0, 0}, {-5, 0}, {1700000000.999, 1700000000}, {std::numeric_limits<double>::quiet_NaN(), 0}};
    for (const Case& c : cases) {
        platform.set_utc_time(c.seconds);
        EXPECT_EQ(platform.utc_timestamp(), c.timestamp) << c.seconds;
    }
    // A clock that follows the game's real time.
    platform.set_utc_clock([this] { return 1000 + world.clock().realtime_since_startup(); });
    // After this step the clock reads 1000 + 2.5 = 1002.5, which the timestamp cuts to 1002.
    world.step(2.5);
    EXPECT_EQ(platform.utc_timestamp(), 1002u);
    // An empty function brings back the system clock. It also ends the fixed times set earlier in
    // this test.
    platform.set_utc_clock({});
    EXPECT_GT(platform.utc_now(), 1.6e9);
}

TEST(PlatformDeviceId, StablePerDataFolder) {
    TempDir a, b;
    std::string first;
    {
        // Each block has its own World, as if the game were started anew, so what carries over
        // between the first two is the file in folder a.
        World world;
        Platform& p = world.service<Platform>();
        p.set_data_dir(a.path());
        // The first request creates the id and stores it with a line feed at the end. Later
        // requests return the same 32 characters.
        first = p.device_unique_identifier();
        EXPECT_EQ(first.size(), 32u);
        EXPECT_EQ(p.device_unique_identifier(), first);
        EXPECT_EQ(read_file(a / "device_id"), first + "\n");
    }
    {
        World world;  // the folder of the preferences file counts as the data folder
        world.prefs().open(a / "prefs.json");
        EXPECT_EQ(world.service<Platform>().device_unique_identifier(), first);
    }
    {
        World world;
        world.service<Platform>().set_data_dir(b.path());
        // Another data folder has no stored id, so a new one is made that differs from the first.
        EXPECT_NE(world.service<Platform>().device_unique_identifier(), first);
    }
    {
        World world;
        world.service<Platform>().set_device_unique_identifier("test-device");
        // Folder a already holds a stored id and is set after the explicit one, but the explicit
        // id still wins.
        world.service<Platform>().set_data_dir(a.path());
        EXPECT_EQ(world.service<Platform>().device_unique_identifier(), "test-device");
    }
}

TEST(PlatformDeviceId, DamagedOrUnwritableFiles) {
    TempDir dir;
    // The contents are, in turn, empty, containing spaces, far too long and not plain text. None
    // may be accepted as an id.
    for (std::string damaged : {std::string(), std::string("bad id with spaces"), std::string(200, 'a'),
                                std::string("\xff\xfe", 2)}) {
        {
            // Truncating removes the good id written in the previous round, so each round starts
            // from the damaged content alone.
            std::ofstream out(dir / "device_id", std::ios::binary | std::ios::trunc);
            out << damaged;
        }
        World world;
        world.service<Platform>().set_data_dir(dir.path());
        const std::string id = world.service<Platform>().device_unique_identifier();
        EXPECT_EQ(id.size(), 32u);
        // The damaged file is replaced by the new id, so the next start would read back the same
        // one.
        EXPECT_EQ(read_file(dir / "device_id"), id + "\n");
    }

    World world;
    Platform& p = world.service<Platform>();
    // Neither folder level exists, so the file cannot be written. The id is then kept in memory: a
    // second request returns the same one, and the failure shows up in the log as an error.
    p.set_data_dir(dir / "missing" / "folder");
    LogCapture log;
    const std::string id = p.device_unique_identifier();
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(p.device_unique_identifier(), id);
    EXPECT_TRUE(log.contains(LogLevel::Error, "device id: cannot write"));

    // With no data folder, an id of the usual length is still handed out.
    World in_memory;  // no data folder at all
    EXPECT_EQ(in_memory.service<Platform>().device_unique_identifier().size(), 32u);
}

TEST_F(PlatformTest, SmallSettingsAndRequests) {
    LogCapture log;
    platform.open_url("market://details?id=td.client");
    // The request is recorded in a list and logged, so a test can check which addresses the game
    // asked for.
    EXPECT_EQ(platform.opened_urls(), (std::vector<std::string>{"market://details?id=td.client"}));
    EXPECT_TRUE(log.contains(LogLevel::Info, "open URL market://details?id=td.client"));

    EXPECT_FALSE(platform.quit_requested());
    // This sets a flag and writes a log line but does not end the process. The code that runs the
    // loop has to look at quit_requested.
    platform.quit();
    EXPECT_TRUE(platform.quit_requested());
    EXPECT_TRUE(log.contains(LogLevel::Info, "quit requested"));

    platform.set_target_frame_rate(45);
    // The frame rate is shared with the world's clock, so a value set through the platform must be
    // readable from both sides.
    EXPECT_EQ(world.clock().target_frame_rate(), 45);
    EXPECT_EQ(platform.target_frame_rate(), 45);

    EXPECT_FALSE(platform.screen_never_sleeps());
    platform.set_screen_never_sleeps(true);
    EXPECT_TRUE(platform.screen_never_sleeps());

    // The defaults are the opposite of each other: the network counts as reachable until told
    // otherwise, while the screen may sleep until that is switched off.
    EXPECT_TRUE(platform.internet_reachable());
    platform.set_internet_reachable(false);
    EXPECT_FALSE(platform.internet_reachable());
}

}  // namespace
}  // namespace engine_test

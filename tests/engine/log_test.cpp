// The log's level filter and its verbose frame lines.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/log.h"

namespace {

using engine::Log;
using engine::LogLevel;

// Counts how often it is streamed.
struct Probe {
    int* count;
    // Prints the raised count, so the first streaming writes 1. The counter sits behind a pointer
    // and can be changed through a const Probe.
    friend std::ostream& operator<<(std::ostream& out, const Probe& p) { return out << ++*p.count; }
};

// Restores the filter the other tests run with.
class LogFilterTest : public testing::Test {
protected:
    // The filter is static and shared by the whole process, so a level left at Exception would
    // hide lines from later tests.
    void TearDown() override {
        Log::set_min_level(LogLevel::Info);
        Log::set_verbose(false);
    }

    // The texts that reach the sink when one line of each kind is written.
    std::vector<std::string> written() {
        // A fresh capture for each call keeps the lines of one case out of the next.
        engine::LogCapture capture;
        Log::info("info");
        Log::error("error");
        Log::exception("exception");
        Log::verbose("frame");
        std::vector<std::string> out;
        for (const auto& line : capture.lines()) out.push_back(line.text);
        return out;
    }
};

TEST_F(LogFilterTest, TheLowestLevelShownAndVerboseChooseTheLines) {
    struct Case {
        LogLevel min;
        bool verbose;
        std::vector<std::string> shown;
    };
    // A frame line needs both switches: verbose on and a minimum of Info. Verbose alone does not
    // lift it over a higher minimum.
    const std::vector<Case> cases = {
        {LogLevel::Info, false, {"info", "error", "exception"}},
        {LogLevel::Info, true, {"info", "error", "exception", "frame"}},
        {LogLevel::Error, false, {"error", "exception"}},
        {LogLevel::Error, true, {"error", "exception"}},  // frame lines are info lines
        {LogLevel::Exception, true, {"exception"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(engine::to_string(c.min)) + (c.verbose ? " verbose" : ""));
        Log::set_min_level(c.min);
        Log::set_verbose(c.verbose);
        EXPECT_EQ(written(), c.shown);
    }
}

TEST_F(LogFilterTest, VerboseLinesAreInfoLinesAndTheirTextIsBuiltOnlyWhenShown) {
    int built = 0;
    engine::LogCapture capture;
    Log::verbose("frame ", Probe{&built});
    EXPECT_EQ(built, 0);
    {
        // Verbose output is on only until the end of this block, so of the three identical calls
        // just this one builds its text.
        const engine::VerboseScope on;
        Log::verbose("frame ", Probe{&built});
    }
    Log::verbose("frame ", Probe{&built});
    EXPECT_EQ(built, 1);
    // Stops the test here if the count is wrong, because the next lines index the first entry.
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_EQ(capture.lines()[0].level, LogLevel::Info);
    EXPECT_EQ(capture.lines()[0].text, "frame 1");
}

TEST(LogLevelNames, ParseTheirOwnNamesOnly) {
    for (LogLevel level : {LogLevel::Info, LogLevel::Error, LogLevel::Exception})
        EXPECT_EQ(engine::parse_level(engine::to_string(level)), level);
    // Matching is exact: a capital letter, an extra letter or a trailing space is enough to be
    // refused.
    for (const char* text : {"", "debug", "Info", "errors", "info "}) EXPECT_FALSE(engine::parse_level(text)) << text;
}

}  // namespace

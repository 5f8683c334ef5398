// The command line of td-client.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "app/ClientOptions.h"

namespace {

// Runs the parser and hands its message to the caller if asked. The message is copied on success
// too, so a passed-in string never keeps an older text.
std::optional<ClientOptions> parse(const std::vector<std::string_view>& args, std::string* error = nullptr) {
    std::string e;
    auto options = ClientOptions::Parse(args, e);
    if (error) *error = e;
    return options;
}

// An empty command line must parse and give these values. ASSERT_TRUE ends the test if it does
// not, before the empty optional would be read.
TEST(ClientOptionsTest, Defaults) {
    const auto o = parse({});
    ASSERT_TRUE(o);
    EXPECT_EQ(o->host, "127.0.0.1");
    EXPECT_EQ(o->port, 30004);
    EXPECT_FALSE(o->uid);
    EXPECT_FALSE(o->seconds);
    EXPECT_FALSE(o->lang);
    EXPECT_FALSE(o->data_dir);
    EXPECT_FALSE(o->assets);
    EXPECT_FALSE(o->headless);
    EXPECT_FALSE(o->help);
    EXPECT_EQ(o->width, 540);
    EXPECT_EQ(o->height, 960);
    EXPECT_FALSE(o->software);
    EXPECT_FALSE(o->screenshot);
    EXPECT_EQ(o->after, 1);
    EXPECT_EQ(o->log_level, engine::LogLevel::Info);
    EXPECT_FALSE(o->verbose);
}

TEST(ClientOptionsTest, WindowOptions) {
    // Mixes both spellings on one line: values after a space and one joined with an equals sign.
    const auto o = parse({"--headless", "--size", "720x1280", "--software", "--screenshot", "shot.png", "--after=2.5"});
    ASSERT_TRUE(o);
    EXPECT_TRUE(o->headless);
    EXPECT_EQ(o->width, 720);
    EXPECT_EQ(o->height, 1280);
    EXPECT_TRUE(o->software);
    EXPECT_EQ(o->screenshot, "shot.png");
    EXPECT_EQ(o->after, 2.5);
    // Each is refused for its own reason: no separator, no width, no height, two well-formed pairs
    // outside the accepted range, a letter among the digits, a third number, and nothing at all.
    // The message has to name the option.
    for (std::string_view size : {"720", "x1280", "720x", "63x100", "100x9000", "7a0x100", "720x1280x3", ""}) {
        std::string error;
        EXPECT_FALSE(parse({"--size", size}, &error)) << size;
        EXPECT_NE(error.find("--size"), std::string::npos) << error;
    }
    // Zero is refused as a delay, and the empty file name below is refused as well.
    EXPECT_FALSE(parse({"--after", "0"}));
    EXPECT_FALSE(parse({"--screenshot", ""}));
    EXPECT_EQ(parse({"--gallery", "out"})->gallery, "out");
    EXPECT_FALSE(parse({"--gallery", ""}));
    // A flag takes no value, so even "=1" fails the parse instead of switching it on.
    EXPECT_FALSE(parse({"--software=1"}));
    EXPECT_TRUE(parse({"--report-memory"})->report_memory);
    EXPECT_FALSE(parse({"--software"})->report_memory);
}

TEST(ClientOptionsTest, AcceptsEveryOptionInBothSpellings) {
    // The same options and values in both spellings, so one set of checks can run over both
    // results. The flags have only one form and are written alike.
    const auto spaced = parse({"--host", "logic.test", "--port", "4000", "--uid", "999999999", "--seconds", "2.5",
                               "--lang", "4", "--data-dir", "/tmp/d", "--assets", "/tmp/a", "--headless",
                               "--log-level", "error", "--verbose"});
    const auto joined = parse({"--host=logic.test", "--port=4000", "--uid=999999999", "--seconds=2.5", "--lang=4",
                               "--data-dir=/tmp/d", "--assets=/tmp/a", "--headless", "--log-level=error",
                               "--verbose"});
    for (const auto& o : {spaced, joined}) {
        ASSERT_TRUE(o);
        EXPECT_EQ(o->host, "logic.test");
        EXPECT_EQ(o->port, 4000);
        EXPECT_EQ(o->uid, 999999999u);
        EXPECT_EQ(o->seconds, 2.5);
        EXPECT_EQ(o->lang, 4);
        EXPECT_EQ(o->data_dir, "/tmp/d");
        EXPECT_EQ(o->assets, "/tmp/a");
        EXPECT_EQ(o->log_level, engine::LogLevel::Error);
        EXPECT_TRUE(o->verbose);
    }
    // Level names are matched in lower case; the refusal table below has "INFO" as a bad value.
    EXPECT_EQ(parse({"--log-level", "exception"})->log_level, engine::LogLevel::Exception);
    EXPECT_EQ(parse({"--log-level", "info"})->log_level, engine::LogLevel::Info);
    const auto help = parse({"--help"});
    ASSERT_TRUE(help);
    EXPECT_TRUE(help->help);
    // The largest unsigned 64-bit number, 2^64 - 1, must survive unchanged; the refusal table
    // tries one more than this.
    EXPECT_EQ(parse({"--uid", "18446744073709551615"})->uid, 18446744073709551615u);
    // The lowest language accepted. With 4 above, and -1 and 5 in the refusal table, both ends of
    // the range are covered.
    EXPECT_EQ(parse({"--lang", "0"})->lang, 0);
    // The lowest port accepted, as 0 is refused; 65535 in the next line is the highest.
    EXPECT_EQ(parse({"--port", "1"})->port, 1);
    EXPECT_EQ(parse({"--port", "65535", "--port", "2"})->port, 2);  // the last one counts
    using Pause = ClientOptions::Pause;
    // The extra parentheses around the expected value are needed: braces do not shield a comma
    // from the preprocessor, which would split the macro's arguments there.
    EXPECT_EQ(parse({"--pause", "lobby:300"})->pause, (Pause{Pause::Where::lobby, 300}));
    EXPECT_EQ(parse({"--pause=battle:2.5"})->pause, (Pause{Pause::Where::battle, 2.5}));
    EXPECT_FALSE(parse({})->pause);
    // Without --pay the outcome is success; the next two lines choose the others, one in each
    // spelling.
    EXPECT_EQ(parse({})->pay, qweqwe::PayOutcome::success);
    EXPECT_EQ(parse({"--pay", "cancel"})->pay, qweqwe::PayOutcome::cancel);
    EXPECT_EQ(parse({"--pay=failure"})->pay, qweqwe::PayOutcome::failure);
    EXPECT_TRUE(parse({"--shop-tour"})->shop_tour);
}

// Each case must fail and give a message containing the listed part. An option at the end of the
// line "needs a value", while one with an empty value, such as "--port=", has a "bad value".
// Numbers must be read to their end, so "12ab" and "1e3" fail, and "nan" and "inf" are no
// durations. A stray word is reported as an unknown option even after a valid one.
TEST(ClientOptionsTest, RefusesUnknownOptionsAndBadValues) {
    const struct Case {
        std::vector<std::string_view> args;
        const char* error;  // a part of the message
    } cases[] = {
        {{"--bogus"}, "unknown option: '--bogus'"},
        {{"headless"}, "unknown option: 'headless'"},
        {{"--headless", "extra"}, "unknown option: 'extra'"},
        {{"-x"}, "unknown option"},
        {{"--port"}, "--port needs a value"},
        {{"--pay", "refund"}, "bad value for --pay"},
        {{"--shop-tour=1"}, "--shop-tour takes no value"},
        {{"--port", "0"}, "bad value for --port"},
        {{"--port", "65536"}, "bad value for --port"},
        {{"--port", "12ab"}, "bad value for --port"},
        {{"--port", "-1"}, "bad value for --port"},
        {{"--port="}, "bad value for --port"},
        {{"--host", ""}, "bad value for --host"},
        {{"--uid", "0"}, "bad value for --uid"},
        {{"--uid", "-5"}, "bad value for --uid"},
        {{"--uid", "1e3"}, "bad value for --uid"},
        {{"--uid", "18446744073709551616"}, "bad value for --uid"},
        {{"--uid"}, "--uid needs a value"},
        {{"--seconds", "0"}, "bad value for --seconds"},
        {{"--seconds", "-1"}, "bad value for --seconds"},
        {{"--seconds", "nan"}, "bad value for --seconds"},
        {{"--seconds", "inf"}, "bad value for --seconds"},
        {{"--seconds", "abc"}, "bad value for --seconds"},
        {{"--pause", "lobby"}, "bad value for --pause"},
        {{"--pause", "shop:5"}, "bad value for --pause"},
        {{"--pause", "battle:0"}, "bad value for --pause"},
        {{"--pause", ":5"}, "bad value for --pause"},
        {{"--pause"}, "--pause needs a value"},
        {{"--lang", "5"}, "bad value for --lang"},
        {{"--lang", "-1"}, "bad value for --lang"},
        {{"--lang", "en"}, "bad value for --lang"},
        {{"--lang"}, "--lang needs a value"},
        {{"--data-dir"}, "--data-dir needs a value"},
        {{"--data-dir="}, "bad value for --data-dir"},
        {{"--assets"}, "--assets needs a value"},
        {{"--assets="}, "bad value for --assets"},
        {{"--help=yes"}, "--help takes no value"},
        {{"--headless=1"}, "--headless takes no value"},
        {{"--verbose=1"}, "--verbose takes no value"},
        {{"--log-level"}, "--log-level needs a value"},
        {{"--log-level", "debug"}, "bad value for --log-level"},
        {{"--log-level", "INFO"}, "bad value for --log-level"},
        {{"--log-level="}, "bad value for --log-level"},
    };
    // EXPECT, not ASSERT, is used in the loop, so one failing case does not hide those after it.
    for (const Case& c : cases) {
        std::string joined;
        for (auto a : c.args) joined += std::string(a) + " ";
        // Adds the case's arguments to a failure's output, since all cases share the same two
        // checks. The trace ends with the iteration.
        SCOPED_TRACE(joined);
        std::string error;
        EXPECT_FALSE(parse(c.args, &error));
        // Searches for a part of the message, so a case may list less than the full text, as "-x"
        // does.
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

}  // namespace

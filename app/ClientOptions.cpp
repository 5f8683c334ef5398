/*
 * Turns the command line into a ClientOptions value, reading the arguments from left to right.
 * Small lambdas fetch an option's value, refuse a value on a plain switch and word the error; the
 * numeric helpers accept a text only when all of it is a number. The first problem ends the parse
 * with a message in error, and nothing of the options read so far is returned. When an option is
 * repeated, the later value wins.
 */
#include "app/ClientOptions.h"

#include <charconv>
#include <cmath>
#include <limits>

// Parse() returns a separate object and does not touch this one; the program has to assign it
// before other code reads it.
ClientOptions ClientOptions::launched;

namespace {

// The whole text as a decimal integer of type T, or nothing.
template <typename T>
std::optional<T> parse_integer(std::string_view text) {
    T value{};
    const char* end = text.data() + text.size();
    // from_chars ignores the locale and takes neither leading spaces nor a plus sign, and for an
    // unsigned T no minus sign either, so "-1" is no room number.
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // Comparing ptr with end refuses trailing text: "12x" stops at the x. A number too large for T
    // is reported through ec.
    if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

// Accepts fractions and exponents, so "1.5" and "1e3" both work. Zero and negative values are
// refused, and so is anything above 365 days (31536000 seconds).
std::optional<double> parse_seconds(std::string_view text) {
    double value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // from_chars also reads "inf" and "nan" as valid doubles, hence the isfinite test.
    if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(value) || value <= 0 ||
        value > 86400.0 * 365)
        return std::nullopt;
    return value;
}

}  // namespace

// Values that are kept are copied into strings, so the result does not depend on the argument
// texts staying alive. On success error is left as it was.
std::optional<ClientOptions> ClientOptions::Parse(std::span<const std::string_view> args, std::string& error) {
    ClientOptions options;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string_view name = args[i];
        std::optional<std::string_view> inline_value;
        // Splits at the first '=' only, so "--encoder=a=b" gives the value "a=b". The short form
        // is not split: "-h=x" stays whole and ends as an unknown option.
        if (const size_t eq = name.find('='); name.starts_with("--") && eq != std::string_view::npos) {
            inline_value = name.substr(eq + 1);
            name = name.substr(0, eq);
        }
        auto value = [&]() -> std::optional<std::string_view> {
            // An inline value wins even when it is empty: "--host=" yields an empty text, which
            // the option's own check then refuses.
            if (inline_value) return inline_value;
            // Moves the loop's index on, so the value is not read as an option in the next round.
            // It is taken whatever it looks like, which lets "--lang -1" reach the range check and
            // its clearer message.
            if (i + 1 < args.size()) return args[++i];
            error = std::string(name) + " needs a value";
            return std::nullopt;
        };
        // Returns nullopt itself, so a caller can set the message and leave in one statement.
        auto bad = [&](std::string_view v, std::string_view expected) {
            error = "bad value for " + std::string(name) + ": '" + std::string(v) + "' (expected " +
                    std::string(expected) + ")";
            return std::nullopt;
        };
        auto flag = [&]() {
            // "--headless=1" is an error and not a silently dropped value.
            if (!inline_value) return true;
            error = std::string(name) + " takes no value";
            return false;
        };

        if (name == "--help" || name == "-h") {
            if (!flag()) return std::nullopt;
            // Parsing goes on after this, so a bad option later in the line still fails the whole
            // parse.
            options.help = true;
        } else if (name == "--stay-in-battle") {
            if (!flag()) return std::nullopt;
            options.stay_in_battle = true;
        } else if (name == "--hero-tour") {
            if (!flag()) return std::nullopt;
            options.hero_tour = true;
        } else if (name == "--shop-tour") {
            if (!flag()) return std::nullopt;
            options.shop_tour = true;
        } else if (name == "--social-tour") {
            const auto v = value();
            if (!v) return std::nullopt;
            if (*v != "host" && *v != "guest") return bad(*v, "host or guest");
            options.social_tour = std::string(*v);
        } else if (name == "--road-task-tour") {
            if (!flag()) return std::nullopt;
            options.road_task_tour = true;
        } else if (name == "--chest-tour") {
            if (!flag()) return std::nullopt;
            options.chest_tour = true;
        } else if (name == "--modes-tour") {
            if (!flag()) return std::nullopt;
            options.modes_tour = true;
        } else if (name == "--progress-tour") {
            if (!flag()) return std::nullopt;
            options.progress_tour = true;
        } else if (name == "--paid-tour") {
            if (!flag()) return std::nullopt;
            options.paid_tour = true;
        } else if (name == "--upload-replay" || name == "--upload-base" || name == "--encoder") {
            // The three share one check; the conditional expression below picks the member itself,
            // not a copy, and is assigned through.
            const auto v = value();
            if (!v) return std::nullopt;
            if (v->empty()) return bad(*v, "a value");
            (name == "--upload-replay" ? options.upload_replay : name == "--upload-base" ? options.upload_base : options.encoder) =
                std::string(*v);
        } else if (name == "--record-movie") {
            const auto v = value();
            if (!v) return std::nullopt;
            int frames = 0;
            const auto [end, ec] = std::from_chars(v->data(), v->data() + v->size(), frames);
            // The same whole-text rule as parse_integer: "10" passes, while "10f" and "0" do not.
            if (ec != std::errc() || end != v->data() + v->size() || frames < 1) return bad(*v, "a number of frames");
            options.record_movie = frames;
        } else if (name == "--tutorial-tour") {
            if (!flag()) return std::nullopt;
            options.tutorial_tour = true;
        } else if (name == "--tv-tour") {
            if (!flag()) return std::nullopt;
            options.tv_tour = true;
        } else if (name == "--pay") {
            const auto v = value();
            if (!v) return std::nullopt;
            const auto outcome = qweqwe::ParsePayOutcome(*v);
            if (!outcome) return bad(*v, "success, failure or cancel");
            options.pay = *outcome;
        } else if (name == "--review") {
            if (!flag()) return std::nullopt;
            options.review = true;
        } else if (name == "--play") {
            const auto v = value();
            if (!v) return std::nullopt;
            // The numbers are those the play field uses; 2 has no word here and cannot be chosen.
            if (*v == "versus") options.play = 0;
            else if (*v == "coop") options.play = 1;
            else if (*v == "master") options.play = 3;
            else return bad(*v, "versus, coop or master");
        } else if (name == "--room") {
            const auto v = value();
            if (!v) return std::nullopt;
            if (*v == "create") {
                options.create_room = true;
                // Creating and joining exclude each other, so each branch clears the other's
                // choice: "--room create --room 7" ends up joining room 7.
                options.join_room.reset();
            } else {
                const auto n = parse_integer<uint32_t>(*v);
                if (!n || *n == 0) return bad(*v, "create or a room number");
                options.join_room = *n;
                options.create_room = false;
            }
        } else if (name == "--verbose") {
            if (!flag()) return std::nullopt;
            options.verbose = true;
        } else if (name == "--log-level") {
            const auto v = value();
            if (!v) return std::nullopt;
            const auto level = engine::parse_level(*v);
            if (!level) return bad(*v, "info, error or exception");
            options.log_level = *level;
        } else if (name == "--headless") {
            if (!flag()) return std::nullopt;
            options.headless = true;
        } else if (name == "--host") {
            const auto v = value();
            if (!v) return std::nullopt;
            if (v->empty()) return bad(*v, "a host name or address");
            options.host = std::string(*v);
        } else if (name == "--port") {
            const auto v = value();
            if (!v) return std::nullopt;
            const auto port = parse_integer<int>(*v);
            // Parsed as int, not as a 16-bit type, so 70000 is read correctly and then refused by
            // the range check.
            if (!port || *port < 1 || *port > 65535) return bad(*v, "1 to 65535");
            options.port = *port;
        } else if (name == "--uid") {
            const auto v = value();
            if (!v) return std::nullopt;
            const auto uid = parse_integer<uint64_t>(*v);
            // 0 parses as a number but is refused as an id; the upper limit is that of 64 bits.
            if (!uid || *uid == 0) return bad(*v, "a whole number of 1 or more");
            options.uid = *uid;
        } else if (name == "--seconds") {
            const auto v = value();
            if (!v) return std::nullopt;
            const auto seconds = parse_seconds(*v);
            if (!seconds) return bad(*v, "a number of seconds above 0");
            options.seconds = *seconds;
        } else if (name == "--answer-wait") {
            const auto v = value();
            if (!v) return std::nullopt;
            const auto seconds = parse_seconds(*v);
            if (!seconds) return bad(*v, "a number of seconds above 0");
            options.answer_wait = *seconds;
        } else if (name == "--lang") {
            const auto v = value();
            if (!v) return std::nullopt;
            const auto lang = parse_integer<int>(*v);
            // The bound comes from kLanguages, but the "0 to 4" in the message is written by hand
            // and has to follow it.
            if (!lang || *lang < 0 || *lang >= kLanguages) return bad(*v, "0 to 4");
            options.lang = *lang;
        } else if (name == "--software") {
            if (!flag()) return std::nullopt;
            options.software = true;
        } else if (name == "--report-memory") {
            if (!flag()) return std::nullopt;
            options.report_memory = true;
        } else if (name == "--size") {
            const auto v = value();
            if (!v) return std::nullopt;
            // "1280x720" splits at index 4 into 1280 and 720. Only a lower-case x separates, and
            // with "1x2x3" the second part "2x3" fails as a number.
            const size_t x = v->find('x');
            const auto w = x == std::string_view::npos ? std::nullopt : parse_integer<int>(v->substr(0, x));
            const auto h = x == std::string_view::npos ? std::nullopt : parse_integer<int>(v->substr(x + 1));
            // Both sides are tested before either is stored, so a bad height cannot leave a new
            // width behind.
            if (!w || !h || *w < 64 || *h < 64 || *w > 8192 || *h > 8192) return bad(*v, "WxH, 64 to 8192 each");
            options.width = *w;
            options.height = *h;
        } else if (name == "--screenshot") {
            const auto v = value();
            if (!v) return std::nullopt;
            if (v->empty()) return bad(*v, "a file name");
            options.screenshot = std::string(*v);
        } else if (name == "--gallery") {
            const auto v = value();
            if (!v) return std::nullopt;
            if (v->empty()) return bad(*v, "a folder");
            options.gallery = std::string(*v);
        } else if (name == "--after") {
            const auto v = value();
            if (!v) return std::nullopt;
            const auto seconds = parse_seconds(*v);
            // Sharing parse_seconds means that 0 is refused here too; the earliest screenshot
            // needs a value above it.
            if (!seconds) return bad(*v, "a number of seconds above 0");
            options.after = *seconds;
        } else if (name == "--pause") {
            const auto v = value();
            if (!v) return std::nullopt;
            const size_t colon = v->find(':');
            // Without a colon this takes the whole text, and the missing seconds then make the
            // value bad. "battle:2.5" gives battle and 2.5 seconds.
            const std::string_view where = v->substr(0, colon);
            const auto seconds = colon == std::string_view::npos ? std::nullopt : parse_seconds(v->substr(colon + 1));
            if ((where != "lobby" && where != "battle") || !seconds) return bad(*v, "lobby:SECONDS or battle:SECONDS");
            options.pause = Pause{where == "lobby" ? Pause::Where::lobby : Pause::Where::battle, *seconds};
        } else if (name == "--data-dir") {
            const auto v = value();
            if (!v) return std::nullopt;
            if (v->empty()) return bad(*v, "a folder");
            options.data_dir = std::string(*v);
        } else if (name == "--assets") {
            const auto v = value();
            if (!v) return std::nullopt;
            if (v->empty()) return bad(*v, "a folder");
            options.assets = std::string(*v);
        } else {
            // Quotes the argument as it was typed, including any "=value" part that was cut from
            // name.
            error = "unknown option: '" + std::string(args[i]) + "'";
            return std::nullopt;
        }
    }
    // Options are checked one by one only. Combinations, such as two tours or --after without
    // --screenshot, pass through to the code that reads them.
    return options;
}

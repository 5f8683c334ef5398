// One log for the whole program: three levels, plain concatenated text.
//
// Lines below the lowest shown level are dropped before they reach the sink (the default shows all).
// Verbose lines are info lines about single frames received or sent: they are written only while
// verbose is on, and their text is not even built otherwise.
#pragma once

#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Error, Exception };

std::string_view to_string(LogLevel level);
// "info", "error" or "exception"; nothing for any other text.
std::optional<LogLevel> parse_level(std::string_view text);

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    // Each argument is streamed in turn: Log::info("id=", 20) -> "id=20".
    template <typename... Args>
    static void info(const Args&... args) {
        if (min_level() == LogLevel::Info) write(LogLevel::Info, concat(args...));
    }
    template <typename... Args>
    static void error(const Args&... args) { write(LogLevel::Error, concat(args...)); }
    template <typename... Args>
    static void exception(const Args&... args) { write(LogLevel::Exception, concat(args...)); }
    // An info line about one frame; nothing unless verbose is on.
    template <typename... Args>
    static void verbose(const Args&... args) {
        if (verbose_on() && min_level() == LogLevel::Info) write(LogLevel::Info, concat(args...));
    }

    static void write(LogLevel level, std::string_view text);

    // The lowest level written; lines of lower levels are dropped.
    static void set_min_level(LogLevel level);
    static LogLevel min_level();
    static void set_verbose(bool on);
    static bool verbose_on();

    // Replaces the standard-error sink; returns the previous one. An empty sink restores stderr.
    static Sink set_sink(Sink sink);

    template <typename... Args>
    static std::string concat(const Args&... args) {
        std::ostringstream out;
        (out << ... << args);
        return out.str();
    }
};

// Turns the verbose lines on while it lives (tests that read them).
class VerboseScope {
public:
    VerboseScope() : was_(Log::verbose_on()) { Log::set_verbose(true); }
    ~VerboseScope() { Log::set_verbose(was_); }
    VerboseScope(const VerboseScope&) = delete;
    VerboseScope& operator=(const VerboseScope&) = delete;

private:
    bool was_;
};

// Collects every line logged while it lives (tests read them back).
class LogCapture {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };

    explicit LogCapture(bool echo = false);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Line>& lines() const { return lines_; }
    bool contains(std::string_view text) const;
    bool contains(LogLevel level, std::string_view text) const;
    size_t count(std::string_view text) const;
    void clear() { lines_.clear(); }

private:
    std::vector<Line> lines_;
    Log::Sink previous_;
    bool echo_;
};

}  // namespace engine

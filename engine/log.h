// One log for the whole program: three levels, plain concatenated text.
#pragma once

#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Error, Exception };

std::string_view to_string(LogLevel level);

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    // Each argument is streamed in turn: Log::info("id=", 20) -> "id=20".
    template <typename... Args>
    static void info(const Args&... args) { write(LogLevel::Info, concat(args...)); }
    template <typename... Args>
    static void error(const Args&... args) { write(LogLevel::Error, concat(args...)); }
    template <typename... Args>
    static void exception(const Args&... args) { write(LogLevel::Exception, concat(args...)); }

    static void write(LogLevel level, std::string_view text);

    // Replaces the standard-error sink; returns the previous one. An empty sink restores stderr.
    static Sink set_sink(Sink sink);

    template <typename... Args>
    static std::string concat(const Args&... args) {
        std::ostringstream out;
        (out << ... << args);
        return out.str();
    }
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

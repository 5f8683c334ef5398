#include "engine/log.h"

#include <cstdio>
#include <utility>

namespace engine {
namespace {

Log::Sink& current_sink() {
    static Log::Sink sink;
    return sink;
}

struct Filter {
    LogLevel min_level = LogLevel::Info;
    bool verbose = false;
};

Filter& filter() {
    static Filter f;
    return f;
}

void write_stderr(LogLevel level, std::string_view text) {
    std::fprintf(stderr, "[%.*s] %.*s\n", static_cast<int>(to_string(level).size()), to_string(level).data(),
                 static_cast<int>(text.size()), text.data());
}

}  // namespace

std::string_view to_string(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Error: return "error";
        case LogLevel::Exception: return "exception";
    }
    return "?";
}

std::optional<LogLevel> parse_level(std::string_view text) {
    for (LogLevel level : {LogLevel::Info, LogLevel::Error, LogLevel::Exception})
        if (text == to_string(level)) return level;
    return std::nullopt;
}

void Log::set_min_level(LogLevel level) { filter().min_level = level; }
LogLevel Log::min_level() { return filter().min_level; }
void Log::set_verbose(bool on) { filter().verbose = on; }
bool Log::verbose_on() { return filter().verbose; }

void Log::write(LogLevel level, std::string_view text) {
    if (level < filter().min_level) return;
    if (auto& sink = current_sink()) {
        sink(level, text);
    } else {
        write_stderr(level, text);
    }
}

Log::Sink Log::set_sink(Sink sink) { return std::exchange(current_sink(), std::move(sink)); }

LogCapture::LogCapture(bool echo) : echo_(echo) {
    previous_ = Log::set_sink([this](LogLevel level, std::string_view text) {
        lines_.push_back({level, std::string(text)});
        if (echo_) write_stderr(level, text);
    });
}

LogCapture::~LogCapture() { Log::set_sink(std::move(previous_)); }

bool LogCapture::contains(std::string_view text) const { return count(text) > 0; }

bool LogCapture::contains(LogLevel level, std::string_view text) const {
    for (const auto& line : lines_)
        if (line.level == level && line.text.find(text) != std::string::npos) return true;
    return false;
}

size_t LogCapture::count(std::string_view text) const {
    size_t n = 0;
    for (const auto& line : lines_)
        if (line.text.find(text) != std::string::npos) ++n;
    return n;
}

}  // namespace engine

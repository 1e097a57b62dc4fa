/*
 * Keeps log lines in one process-wide list and optionally echoes them through spdlog. The level
 * functions all end in Write, which stamps the current frame; the queries search only what is
 * still kept.
 */
#include "platform/core/Log.h"

#include <spdlog/spdlog.h>

namespace sq {
namespace {
struct LogState {
    std::vector<LogEntry> entries;
    bool echo = true;
    uint64_t frame = 0;
};
// Built on first use, so logging also works while other static objects are being constructed.
LogState& State() {
    static LogState state;
    return state;
}
}  // namespace

void Log::Info(std::string_view message) { Write(LogLevel::Info, message); }
void Log::Warning(std::string_view message) { Write(LogLevel::Warning, message); }
void Log::Error(std::string_view message) { Write(LogLevel::Error, message); }

void Log::Write(LogLevel level, std::string_view message) {
    LogState& s = State();
    // With 20000 lines kept, the oldest 10000 go and the new one makes 10001, so a Count result
    // can shrink between calls.
    if (s.entries.size() >= kMaxKept) {
        // Drop the oldest half at once so trimming stays cheap.
        s.entries.erase(s.entries.begin(), s.entries.begin() + kMaxKept / 2);
    }
    s.entries.push_back(LogEntry{level, std::string(message), s.frame});
    // Turning echo off silences the console only; the line is already kept.
    if (!s.echo) return;
    switch (level) {
        // Passing the message as an argument keeps braces in it from being parsed as a format
        // string.
        case LogLevel::Info: spdlog::info("{}", message); break;
        case LogLevel::Warning: spdlog::warn("{}", message); break;
        case LogLevel::Error: spdlog::error("{}", message); break;
    }
}

const std::vector<LogEntry>& Log::Entries() { return State().entries; }
void Log::Clear() { State().entries.clear(); }

bool Log::Contains(LogLevel level, std::string_view text) { return Count(level, text) > 0; }

int Log::Count(LogLevel level, std::string_view text) {
    int n = 0;
    for (const LogEntry& e : State().entries) {
        if (e.level == level && e.message.find(text) != std::string::npos) ++n;
    }
    return n;
}

void Log::SetEcho(bool echo) { State().echo = echo; }
void Log::SetFrame(uint64_t frame) { State().frame = frame; }

const char* Log::LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "info";
}

}  // namespace sq

#include "platform/core/Log.h"

#include <spdlog/spdlog.h>

namespace sq {
namespace {
struct LogState {
    std::vector<LogEntry> entries;
    bool echo = true;
    uint64_t frame = 0;
};
LogState& State() {
    static LogState state;
    return state;
}
// Length of the well-formed UTF-8 sequence at s[i] (1..4), or 0 when it is not one (a stray
// continuation byte, an overlong form, a surrogate, past U+10FFFF or cut short).
size_t Utf8SequenceLength(std::string_view s, size_t i) {
    const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = b(i);
    if (c < 0x80) return 1;
    size_t n = 0;
    unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        if (c == 0xE0) lo = 0xA0;
        if (c == 0xED) hi = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        if (c == 0xF0) lo = 0x90;
        if (c == 0xF4) hi = 0x8F;
    } else {
        return 0;
    }
    if (i + n > s.size()) return 0;
    if (b(i + 1) < lo || b(i + 1) > hi) return 0;
    for (size_t k = 2; k < n; ++k) {
        if (b(i + k) < 0x80 || b(i + k) > 0xBF) return 0;
    }
    return n;
}

// Kept lines go into JSON dumps, which take UTF-8 only: bytes that are not are shown as U+FFFD.
}  // namespace

std::string Log::ValidUtf8(std::string_view message) {
    std::string out;
    out.reserve(message.size());
    for (size_t i = 0; i < message.size();) {
        const size_t n = Utf8SequenceLength(message, i);
        if (n == 0) {
            out += "\xEF\xBF\xBD";
            ++i;
        } else {
            out.append(message.substr(i, n));
            i += n;
        }
    }
    return out;
}

void Log::Info(std::string_view message) { Write(LogLevel::Info, message); }
void Log::Warning(std::string_view message) { Write(LogLevel::Warning, message); }
void Log::Error(std::string_view message) { Write(LogLevel::Error, message); }

void Log::Write(LogLevel level, std::string_view message) {
    LogState& s = State();
    if (s.entries.size() >= kMaxKept) {
        // Drop the oldest half at once so trimming stays cheap.
        s.entries.erase(s.entries.begin(), s.entries.begin() + kMaxKept / 2);
    }
    s.entries.push_back(LogEntry{level, ValidUtf8(message), s.frame});
    if (!s.echo) return;
    const std::string& kept = s.entries.back().message;
    switch (level) {
        case LogLevel::Info: spdlog::info("{}", kept); break;
        case LogLevel::Warning: spdlog::warn("{}", kept); break;
        case LogLevel::Error: spdlog::error("{}", kept); break;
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

#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <spdlog/fmt/fmt.h>

namespace sq {

/// Severity of a log line; values are stable (dumps write them as numbers and names).
enum class LogLevel : int32_t { Info = 0, Warning = 1, Error = 2 };

/// One logged line with the frame it was written in.
struct LogEntry {
    LogLevel level = LogLevel::Info;
    std::string message;
    uint64_t frame = 0;
};

/// The debug log: info, warning and error lines, echoed to the console and kept for tests and dumps.
class Log {
public:
    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    static void Write(LogLevel level, std::string_view message);

    template <class... A>
    static void Info(fmt::format_string<A...> f, A&&... a) { Info(fmt::format(f, std::forward<A>(a)...)); }
    template <class... A>
    static void Warning(fmt::format_string<A...> f, A&&... a) {
        Warning(fmt::format(f, std::forward<A>(a)...));
    }
    template <class... A>
    static void Error(fmt::format_string<A...> f, A&&... a) { Error(fmt::format(f, std::forward<A>(a)...)); }

    /// Lines kept so far (oldest first; at most kMaxKept).
    static const std::vector<LogEntry>& Entries();
    /// Forget every kept line.
    static void Clear();
    /// True when a kept line of this level contains the text.
    static bool Contains(LogLevel level, std::string_view text);
    /// Number of kept lines of this level that contain the text.
    static int Count(LogLevel level, std::string_view text);
    /// Echo lines to the console (on by default).
    static void SetEcho(bool echo);
    /// Frame number stamped on new lines (the scene sets it each frame).
    static void SetFrame(uint64_t frame);
    static const char* LevelName(LogLevel level);
    /// The text with every byte that is not part of well-formed UTF-8 shown as U+FFFD (kept lines
    /// pass through this: dumps and JSON take UTF-8 only).
    static std::string ValidUtf8(std::string_view text);

    /// Kept lines are capped so an hour-long session cannot grow the log without bound.
    static constexpr size_t kMaxKept = 20000;
};

}  // namespace sq

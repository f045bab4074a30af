#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
    LogLevel level;
    std::string message;
};

// The engine's diagnostic log. Messages go to stderr and to every sink; tests
// add a sink (see engine/testing/LogCapture.h) to read what was logged.
// Thread-safe: workers may log, sinks are called under a lock.
class Log {
public:
    using Sink = std::function<void(const LogEntry&)>;

    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    static void Write(LogLevel level, std::string_view message);

    template <class... A>
    static void Info(fmt::format_string<A...> f, A&&... a) { Info(std::string_view(fmt::format(f, std::forward<A>(a)...))); }
    template <class... A>
    static void Warning(fmt::format_string<A...> f, A&&... a) { Warning(std::string_view(fmt::format(f, std::forward<A>(a)...))); }
    template <class... A>
    static void Error(fmt::format_string<A...> f, A&&... a) { Error(std::string_view(fmt::format(f, std::forward<A>(a)...))); }

    // Returns an id for RemoveSink.
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
    // Console output on or off (tests that expect errors may silence it).
    static void SetConsoleEnabled(bool enabled);
};

const char* ToString(LogLevel level);

}  // namespace engine

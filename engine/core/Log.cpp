/*
 * Formats log messages for stderr and passes them to registered sinks. One mutex in the shared
 * LogState guards the sinks, the id counter and the console flag, so messages from several threads
 * come out one at a time.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <map>
#include <mutex>

namespace engine {
namespace {
struct LogState {
    std::mutex mutex;
    std::map<int, Log::Sink> sinks;
    int nextId = 1;
    bool console = true;
};
LogState& State() {
    static LogState* state = new LogState();  // never destroyed: workers may log during exit
    return *state;
}
}  // namespace

const char* ToString(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

void Log::Info(std::string_view message) { Write(LogLevel::Info, message); }
void Log::Warning(std::string_view message) { Write(LogLevel::Warning, message); }
void Log::Error(std::string_view message) { Write(LogLevel::Error, message); }

void Log::Write(LogLevel level, std::string_view message) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    if (s.console) {
        // A string_view need not end in a null character, so the length is passed explicitly.
        std::fprintf(stderr, "[%s] %.*s\n", ToString(level), static_cast<int>(message.size()), message.data());
    }
    LogEntry entry{level, std::string(message)};
    // The mutex is held and is not recursive: a sink must not log, nor add or remove sinks.
    for (auto& [id, sink] : s.sinks) sink(entry);
}

int Log::AddSink(Sink sink) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    int id = s.nextId++;
    s.sinks.emplace(id, std::move(sink));
    return id;
}

void Log::RemoveSink(int id) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    // An unknown id is ignored.
    s.sinks.erase(id);
}

void Log::SetConsoleEnabled(bool enabled) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.console = enabled;
}

}  // namespace engine

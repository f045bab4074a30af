/*
 * Records log entries through a sink registered for the object's lifetime. The sink and the query
 * methods take the same mutex, so entries may arrive from other threads while a test reads.
 */
#include "engine/testing/LogCapture.h"

namespace engine::testing {

LogCapture::LogCapture(bool silenceConsole) : silenced_(silenceConsole) {
    sink_ = Log::AddSink([this](const LogEntry& e) {
        std::lock_guard lock(mutex_);
        entries_.push_back(e);
    });
    if (silenced_) Log::SetConsoleEnabled(false);
}

LogCapture::~LogCapture() {
    // The sink holds a pointer to this object, so it has to go before the members it writes to.
    Log::RemoveSink(sink_);
    if (silenced_) Log::SetConsoleEnabled(true);
}

std::vector<LogEntry> LogCapture::Entries() const {
    std::lock_guard lock(mutex_);
    // Returns a copy, which stays valid while logging goes on.
    return entries_;
}

std::vector<std::string> LogCapture::Messages(LogLevel level) const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    for (auto& e : entries_)
        if (e.level == level) out.push_back(e.message);
    return out;
}

int LogCapture::Count(LogLevel level, std::string_view text) const {
    std::lock_guard lock(mutex_);
    int n = 0;
    // An entry counts once however often the text occurs in it; an empty text matches every
    // message.
    for (auto& e : entries_)
        if (e.level == level && e.message.find(text) != std::string::npos) ++n;
    return n;
}

bool LogCapture::Contains(std::string_view text) const {
    std::lock_guard lock(mutex_);
    for (auto& e : entries_)
        if (e.message.find(text) != std::string::npos) return true;
    return false;
}

void LogCapture::Clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
}

}  // namespace engine::testing

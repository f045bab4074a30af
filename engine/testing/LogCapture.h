#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"

namespace engine::testing {

// Collects what is logged while it exists.
class LogCapture {
public:
    explicit LogCapture(bool silenceConsole = false);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogEntry> Entries() const;
    std::vector<std::string> Messages(LogLevel level) const;
    // Entries of `level` whose message contains `text`.
    int Count(LogLevel level, std::string_view text = {}) const;
    bool Contains(std::string_view text) const;
    void Clear();

private:
    mutable std::mutex mutex_;
    std::vector<LogEntry> entries_;
    int sink_;
    bool silenced_;
};

}  // namespace engine::testing

#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// The analytics service. It is started with an environment name ("develop", "production")
// and records events, once data collection is on, to a local log: one JSON object a line in
// <folder>/analytics/events.jsonl (mode 0600), where the folder is the persistent data folder
// unless given. Each line: {"time", "environment", "session", "sequence", "event",
// "parameters"}. Events before StartDataCollection, or after Stop, are not collected.
// Thread-safe.
class Analytics {
public:
    static constexpr std::size_t MaxLineBytes = 64 * 1024;

    // Environment names: 1 to 64 letters, digits, '-' or '_'. Returns false (and logs) when
    // the name is refused or the log cannot be opened. A second call switches environment.
    static bool Initialize(std::string_view environmentName,
                           std::optional<std::filesystem::path> dataFolder = std::nullopt);
    static bool IsInitialized();
    static std::string EnvironmentName();
    static std::filesystem::path LogFile();

    static void StartDataCollection();
    static void StopDataCollection();
    static bool IsCollecting();

    // Event names: 1 to 64 letters, digits or '_'. `parameters` must be an object (or null).
    // Returns true when the event was written.
    static bool RecordEvent(std::string_view name, const nlohmann::json& parameters = nullptr);

    // Closes the log and forgets everything (tests; the end of the process).
    static void Shutdown();
};

}  // namespace engine

#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/DebugOption.h"

namespace engine {

// The debug console of development builds: an options page of named values and actions that
// a developer reads, sets and runs while the app runs (from a text command line here). The
// page can be filled in any build; the console only starts in a development build
// (BuildInfo). Main thread only.
//
// Commands for Execute:  list | get NAME | set NAME VALUE | run NAME
// (NAME is the option's name; names with spaces are not reachable by command.)
class DebugConsole {
public:
    // Replaces the options page.
    static void SetOptionsPage(std::vector<DebugOption> options);
    static void AddOption(DebugOption option);

    // Starts the console; false (and nothing starts) outside a development build.
    static bool Start();
    static bool IsStarted();

    // The options in display order.
    static std::vector<const DebugOption*> Options();
    static const DebugOption* Find(std::string_view name);

    // The option's value as text ("true", "1.5", the text); nullopt for an action or no option.
    static std::optional<std::string> GetValue(std::string_view name);
    // Sets a bool ("true"/"false"/"on"/"off"/"1"/"0") or a number (kept in range, rounded to
    // its step). False when the option is missing, read-only or the value unreadable.
    static bool SetValue(std::string_view name, std::string_view value);
    static bool Invoke(std::string_view name);

    // Runs one command line and returns what it printed. Refused until the console started.
    static std::string Execute(std::string_view commandLine);

    // No options, not started.
    static void Reset();
};

}  // namespace engine

#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "engine/rx/Subject.h"

namespace engine {

// Links that open the app: the one it was started with (--deeplink) and those handed to the
// running app later (by a second start, see DeepLinkListener). Only links that are URLs with
// the app's scheme and at most MaxLength bytes get through, as the platform only routes
// links of the registered scheme to the app. Process-wide; main thread only.
class DeepLinks {
public:
    static constexpr std::size_t DefaultMaxLength = 2048;

    // The app's URL scheme (letters, digits, '+', '-', '.'; compared without case).
    static bool Configure(std::string_view scheme, std::size_t maxLength = DefaultMaxLength);
    static std::string Scheme();
    static std::size_t MaxLength();

    // Why `url` is not a link for this app, or nullopt when it is.
    static std::optional<std::string> Check(std::string_view url);

    // The link the app was started with; a refused link is logged and leaves it empty.
    static bool SetLaunchUrl(std::string_view url);
    static const std::string& LaunchUrl();

    // Links that arrive while the app runs, delivered on the main loop.
    static Observable<std::string> Activated();
    // Checks and publishes `url` (the listener posts here; tests and the app may call it).
    static bool Deliver(std::string_view url);

    // Back to no scheme, no launch link, a fresh stream.
    static void Reset();
};

}  // namespace engine

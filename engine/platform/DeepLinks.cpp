/*
 * Holds the app's URL scheme and length limit, the launch link, and the stream of links that
 * arrive while it runs. SetLaunchUrl and Deliver both pass through Check, which the listener
 * thread also calls. The mutex therefore covers the scheme and limit, while the launch link and
 * the subject are used without it and belong to the main thread.
 */
#include "engine/platform/DeepLinks.h"

#include <algorithm>
#include <cctype>
#include <mutex>

#include "engine/core/Log.h"
#include "engine/platform/Url.h"

namespace engine {

namespace {
struct State {
    std::mutex mutex;  // scheme and length: the listener thread checks links too
    std::string scheme;
    std::size_t maxLength = DeepLinks::DefaultMaxLength;
    std::string launchUrl;
    Subject<std::string> activated;
};
State& TheState() {
    static State s;
    return s;
}
}  // namespace

bool DeepLinks::Configure(std::string_view scheme, std::size_t maxLength) {
    std::string error;
    auto parsed = Url::Parse(std::string(scheme) + ":", 256, &error);
    // The size test catches text that holds more than a scheme: "app:x" has 5 characters, but its
    // scheme "app" only 3.
    if (!parsed || parsed->Scheme().size() != scheme.size()) {
        Log::Error("deep links: \"{}\" is not a URL scheme", scheme);
        return false;
    }
    std::lock_guard lock(TheState().mutex);
    TheState().scheme = parsed->Scheme();
    TheState().maxLength = maxLength;
    return true;
}

std::string DeepLinks::Scheme() {
    std::lock_guard lock(TheState().mutex);
    return TheState().scheme;
}

std::size_t DeepLinks::MaxLength() {
    std::lock_guard lock(TheState().mutex);
    return TheState().maxLength;
}

std::optional<std::string> DeepLinks::Check(std::string_view url) {
    std::string scheme;
    std::size_t maxLength = 0;
    {
        std::lock_guard lock(TheState().mutex);
        scheme = TheState().scheme;
        maxLength = TheState().maxLength;
    }
    // Until Configure succeeds, every link is refused.
    if (scheme.empty()) return "the app has no URL scheme";
    std::string error;
    auto parsed = Url::Parse(url, maxLength, &error);
    if (!parsed) return error;
    if (parsed->Scheme() != scheme) return "the scheme is not " + scheme;
    return std::nullopt;
}

bool DeepLinks::SetLaunchUrl(std::string_view url) {
    if (auto why = Check(url)) {
        Log::Warning("launch link refused: {}", *why);
        // A refused link also clears one accepted earlier.
        TheState().launchUrl.clear();
        return false;
    }
    TheState().launchUrl = std::string(url);
    return true;
}

const std::string& DeepLinks::LaunchUrl() {
    return TheState().launchUrl;
}

Observable<std::string> DeepLinks::Activated() {
    return TheState().activated.AsObservable();
}

bool DeepLinks::Deliver(std::string_view url) {
    if (auto why = Check(url)) {
        Log::Warning("deep link refused: {}", *why);
        return false;
    }
    // Called without the mutex held, so a subscriber can call Check or Scheme without deadlocking.
    TheState().activated.OnNext(std::string(url));
    return true;
}

void DeepLinks::Reset() {
    {
        std::lock_guard lock(TheState().mutex);
        TheState().scheme.clear();
        TheState().maxLength = DefaultMaxLength;
    }
    TheState().launchUrl.clear();
    TheState().activated = Subject<std::string>();
}

}  // namespace engine

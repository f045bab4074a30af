// A later start of the app, cut down to the part that matters here: it reads its launch options
// and, finding an instance running, hands its --deeplink to that one and ends.
//   engine_platform_second_start --deeplink-socket PATH [--deeplink URL] [other options]
// Exit codes: 0 handed over (or nothing to hand), 3 the running instance refused the link,
// 4 no instance was running (this one would have gone on as the app), 2 anything else.
#include <cstdio>
#include <string>

#include "engine/platform/DeepLinkListener.h"
#include "engine/platform/LaunchOptions.h"

int main(int argc, char** argv) {
    auto options = engine::LaunchOptions::Parse(argc, argv);
    if (!options.Ok()) {
        for (const auto& e : options.errors) std::fprintf(stderr, "%s\n", e.c_str());
        return 2;
    }
    std::string socket;
    for (std::size_t i = 0; i + 1 < options.unrecognized.size(); ++i)
        if (options.unrecognized[i] == "--deeplink-socket") socket = options.unrecognized[i + 1];
    if (socket.empty()) return 2;

    auto start = engine::DeepLinkListener::Start(socket, options.deepLink);
    if (!start.handedOff) return start.listener ? 4 : 2;
    if (!start.sent) return 0;
    switch (*start.sent) {
        case engine::DeepLinkListener::SendResult::Delivered:
            return 0;
        case engine::DeepLinkListener::SendResult::Refused:
            return 3;
        default:
            return 2;
    }
}

#pragma once

#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <future>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Opens web pages in the user's browser. Only http and https addresses are opened; the address
// goes to the opener (xdg-open unless set otherwise) as one argument of posix_spawn, never
// through a shell, so nothing in it is interpreted.
class ExternalBrowser {
public:
    static constexpr std::size_t MaxUrlLength = 8192;

    struct OpenResult {
        bool started = false;
        std::string error;
        pid_t pid = -1;
        // The opener's exit status (or -1 if it did not exit normally), once it has ended.
        std::shared_future<int> exitStatus;
    };

    // Why `url` would not be opened, or nullopt when it would.
    static std::optional<std::string> Check(std::string_view url);
    static OpenResult Open(std::string_view url);

    // The program that opens addresses: a name looked up in PATH or a path. Empty: xdg-open.
    static void SetOpener(std::filesystem::path opener);
    static std::filesystem::path Opener();
};

}  // namespace engine

#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace sandbox {

// The on-site events' files of the asset server, served from DATA/SpotEvent:
//   GET <assetsBase>/SpotEvent/<list>.json             the event list
//   GET <assetsBase>/SpotEvent/Settings/<name>.json    one event's settings
//   GET <assetsBase>/SpotEvent/Images/<name>           a poster image
// Names are single path segments of letters, digits, '.', '_' and '-' (no leading dot); anything
// else, and any file that is not there, is 404. Files are read on each request, so a test can
// replace one between requests. See docs/sandbox.md.
class SpotEventRoutes {
public:
    using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;
    using Wrapper = std::function<Handler(Handler)>;

    static constexpr std::uintmax_t kMaxFileSize = 16 * 1024 * 1024;

    // Adds the routes to `server` ahead of the static tree, which would otherwise answer them.
    // Nothing is added when DATA has no SpotEvent folder.
    static void Install(httplib::Server& server, const std::string& assetsBase,
                        const std::filesystem::path& dataDir, const Wrapper& wrap);

    // The file a request path below SpotEvent/ names, or an empty path when it names none.
    static std::filesystem::path Resolve(const std::filesystem::path& folder, const std::string& rest);
};

}  // namespace sandbox

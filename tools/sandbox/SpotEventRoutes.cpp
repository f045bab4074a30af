/*
 * Serves event files from the SpotEvent folder over one GET route. Install registers the handler,
 * which passes the part of the URL below SpotEvent/ to Resolve, checks that the result is a
 * regular file within the size limit, and sends it whole. An empty path from Resolve means the
 * request names nothing and ends as a 404.
 */
#include "tools/sandbox/SpotEventRoutes.h"

#include <fstream>
#include <sstream>

#include <httplib.h>

namespace sandbox {

namespace {

bool SafeName(const std::string& name) {
    // Refusing a leading dot rules out "." and ".." as well as hidden files.
    if (name.empty() || name.size() > 255 || name.front() == '.') return false;
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '.' || c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

std::string ContentType(const std::filesystem::path& file) {
    // The comparison is case-sensitive, so "a.PNG" is sent as application/octet-stream.
    const auto ext = file.extension().string();
    if (ext == ".json") return "application/json";
    if (ext == ".png") return "image/png";
    if (ext == ".jpg" || ext == ".jpeg") return "image/jpeg";
    return "application/octet-stream";
}

}  // namespace

std::filesystem::path SpotEventRoutes::Resolve(const std::filesystem::path& folder, const std::string& rest) {
    const auto slash = rest.find('/');
    if (slash == std::string::npos) return SafeName(rest) ? folder / rest : std::filesystem::path();
    const std::string sub = rest.substr(0, slash);
    const std::string name = rest.substr(slash + 1);
    // Only the first slash splits, so "Images/a/b.png" gives the name "a/b.png", whose slash is
    // refused.
    if ((sub != "Settings" && sub != "Images") || !SafeName(name)) return {};
    return folder / sub / name;
}

void SpotEventRoutes::Install(httplib::Server& server, const std::string& assetsBase,
                              const std::filesystem::path& dataDir, const Wrapper& wrap) {
    if (dataDir.empty()) return;
    const auto folder = dataDir / "SpotEvent";
    std::error_code ec;
    // Checked once, at installation: a folder created later gets no route.
    if (!std::filesystem::is_directory(folder, ec)) return;
    // The group also matches slashes, so "Settings/x.json" arrives in one piece. `folder` is
    // captured by value because the handler outlives this call.
    server.Get(assetsBase + "/SpotEvent/(.+)",
               wrap([folder](const httplib::Request& req, httplib::Response& res) {
                   auto notFound = [&res] {
                       res.status = 404;
                       res.set_content(R"({"message":"not found"})", "application/json");
                   };
                   const auto file = Resolve(folder, std::string(req.matches[1]));
                   std::error_code fileError;
                   if (file.empty() || !std::filesystem::is_regular_file(file, fileError)) return notFound();
                   // A failed file_size returns the largest uintmax_t, so it ends in this branch
                   // too. A file of exactly kMaxFileSize is still served.
                   if (std::filesystem::file_size(file, fileError) > kMaxFileSize || fileError) {
                       res.status = 500;
                       res.set_content(R"({"message":"file too large"})", "application/json");
                       return;
                   }
                   std::ifstream in(file, std::ios::binary);
                   std::ostringstream out;
                   out << in.rdbuf();
                   res.status = 200;
                   res.set_content(out.str(), ContentType(file).c_str());
               }));
}

}  // namespace sandbox

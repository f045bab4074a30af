/*
 * Shared helpers for the sandbox tests: a temporary folder to fill with server data, the standard
 * request headers, and parsing of an answer's body.
 */
#pragma once

#include <httplib.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include <nlohmann/json.hpp>

#include "tools/sandbox/SandboxServer.h"

namespace sandbox::testsupport {

// A fresh folder under the system's temporary folder, removed afterwards.
class TempDir {
public:
    TempDir() {
        // Two random numbers in the name make a clash between parallel test runs unlikely.
        std::random_device rd;
        path_ = std::filesystem::temp_directory_path() /
                ("sandbox-test-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        // The overload with an error code does not throw for file system errors, which would end
        // the program inside a destructor.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& Path() const { return path_; }
    void Write(const std::filesystem::path& relative, const std::string& text) const {
        std::filesystem::create_directories((path_ / relative).parent_path());
        // The temporary stream closes at the end of the statement, so the text is written before a
        // server reads it.
        std::ofstream(path_ / relative, std::ios::binary) << text;
    }

private:
    std::filesystem::path path_;
};

// The headers every API request carries, plus an identity.
inline httplib::Headers ApiHeaders(const std::string& id = "", const std::string& token = "",
                                   const std::string& session = "") {
    // Empty identity values are still sent as headers.
    httplib::Headers h{{"X-mirova-login-id", id},
                       {"X-mirova-login-token", token},
                       {"X-mirova-version", "1.0.0"},
                       {"X-mirova-platform", "0"}};
    if (!session.empty()) h.emplace("X-mirova-session", session);
    return h;
}

// The result must hold an answer; a body that is not JSON throws.
inline nlohmann::json Json(const httplib::Result& r) {
    return nlohmann::json::parse(r->body);
}

}  // namespace sandbox::testsupport

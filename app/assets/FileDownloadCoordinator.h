#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "app/assets/DownloadOutcome.h"
#include "engine/tasks/Task.h"

namespace engine::net {
class HttpClient;
}

namespace mirova {

// Downloads into the cache, safely:
// - the body goes to a temporary file next to the target and takes the target's
//   place (one rename) only when it arrived whole with a success status and,
//   when an expected SHA-1 is given, matches it; otherwise the old file stays;
// - one download per target at a time: a second request for a target already
//   being fetched waits for that download and shares its outcome, so two
//   loaders never write one file at once.
// Main thread; the file's hash is computed on a worker.
class FileDownloadCoordinator {
public:
    static engine::Task<DownloadOutcome> Download(std::string url, std::filesystem::path target,
                                                  std::optional<std::string> expectedSha1,
                                                  std::chrono::milliseconds timeout,
                                                  std::function<void(float)> onProgress = {});

    // Targets being downloaded now.
    static std::size_t InFlightCount();
    // The client used (tests may set their own; null: HttpClient::Default()).
    static inline engine::net::HttpClient* client = nullptr;

    // A SHA-1 text as the manifests write it: 40 hexadecimal digits.
    static bool LooksLikeSha1(const std::string& text);
    static bool SameDigest(const std::string& a, const std::string& b);

private:
    static engine::Task<DownloadOutcome> Lead(std::string url, std::filesystem::path target,
                                              std::optional<std::string> expectedSha1,
                                              std::chrono::milliseconds timeout,
                                              std::function<void(float)> onProgress);
    static engine::Task<DownloadOutcome> Fetch(std::string url, std::filesystem::path target,
                                               std::optional<std::string> expectedSha1,
                                               std::chrono::milliseconds timeout,
                                               std::function<void(float)> onProgress);
};

}  // namespace mirova

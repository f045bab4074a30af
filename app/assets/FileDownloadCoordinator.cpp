/*
 * Fetches files into the cache with one writer per target. Download looks the target up in a table
 * of running downloads: a later caller adds itself as a waiter, the first goes through Lead, which
 * registers the entry, awaits Fetch, removes the entry and hands the outcome to the waiters. Fetch
 * writes a staging file, hashes it and renames it over the target. The table has no lock, so its
 * users must stay on one thread.
 */
#include "app/assets/FileDownloadCoordinator.h"

#include <unistd.h>

#include <atomic>
#include <cctype>
#include <map>
#include <memory>
#include <system_error>
#include <vector>

#include "engine/core/Log.h"
#include "engine/crypto/Hasher.h"
#include "engine/net/HttpClient.h"
#include "engine/tasks/Awaiters.h"

namespace mirova {

namespace fs = std::filesystem;

namespace {

// The callers waiting on one running download; the leader itself is not among them.
struct InFlight {
    std::vector<engine::TaskCompletionSource<DownloadOutcome>> waiters;
};

std::map<std::string, std::shared_ptr<InFlight>>& Table() {
    static std::map<std::string, std::shared_ptr<InFlight>> table;
    return table;
}

// Different spellings of one path must share a key, or two downloads would write the same target:
// "/c/x/../a" and "/c/a" both give "/c/a". Symbolic links are not resolved.
std::string KeyOf(const fs::path& target) {
    return fs::absolute(target).lexically_normal().string();
}

DownloadOutcome Failed(DownloadFailure failure, std::string error, int status = 0) {
    DownloadOutcome o;
    o.failure = failure;
    o.error = std::move(error);
    o.status = status;
    return o;
}

// Sorts the client's result into the coordinator's failure kinds. A body cut short counts as
// Damaged, like a hash mismatch; a result without its own case becomes Local, with the result's
// name as the text when the error is empty.
DownloadOutcome FromResponse(const engine::net::HttpResponse& r) {
    using K = engine::net::HttpResultKind;
    switch (r.result) {
        case K::HttpError:
            return Failed(DownloadFailure::HttpStatus, r.error, r.status);
        case K::CutShort:
            return Failed(DownloadFailure::Damaged, r.error, r.status);
        case K::HostNotFound:
        case K::ConnectionFailed:
        case K::Timeout:
            return Failed(DownloadFailure::Network, r.error, r.status);
        default:
            return Failed(DownloadFailure::Local, r.error.empty() ? engine::net::ToString(r.result) : r.error,
                          r.status);
    }
}

// Staying in the target's folder keeps the final rename within one directory. Process id and
// counter keep names apart: for "/c/ab" in process 12 the first is "/c/.ab.download-12-1", the
// next ends in "-2".
fs::path StagingPath(const fs::path& target) {
    static std::atomic<unsigned> counter{0};
    return target.parent_path() / ("." + target.filename().string() + ".download-" +
                                   std::to_string(::getpid()) + "-" + std::to_string(++counter));
}

}  // namespace

bool FileDownloadCoordinator::LooksLikeSha1(const std::string& text) {
    if (text.size() != 40) return false;
    for (char c : text) {
        // The cast matters: isxdigit is undefined for a negative char.
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

// Ignores letter case, so "AB" equals "ab". The size check comes first because the loop indexes
// both strings by the length of `a`.
bool FileDownloadCoordinator::SameDigest(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

std::size_t FileDownloadCoordinator::InFlightCount() {
    return Table().size();
}

engine::Task<DownloadOutcome> FileDownloadCoordinator::Download(std::string url, fs::path target,
                                                                std::optional<std::string> expectedSha1,
                                                                std::chrono::milliseconds timeout,
                                                                std::function<void(float)> onProgress) {
    if (expectedSha1 && !LooksLikeSha1(*expectedSha1)) expectedSha1.reset();
    const std::string key = KeyOf(target);
    if (auto it = Table().find(key); it != Table().end()) {
        // Someone is writing this file: wait for that download rather than write beside it.
        engine::TaskCompletionSource<DownloadOutcome> done;
        // A waiter's own url, timeout and progress callback are not used; it gets only the
        // leader's outcome.
        it->second->waiters.push_back(done);
        auto wait = done.GetTask();
        DownloadOutcome outcome = co_await wait;
        // The leader checked its own expected hash, or none, so each waiter compares again with
        // its own. On a mismatch only this caller's copy of the outcome turns to Damaged; the
        // stored file and the other waiters are unaffected.
        if (outcome.Ok() && expectedSha1 && !SameDigest(outcome.sha1, *expectedSha1)) {
            outcome = Failed(DownloadFailure::Damaged, "the downloaded file does not have the expected hash");
        }
        co_return outcome;
    }
    auto lead =
        Lead(std::move(url), std::move(target), std::move(expectedSha1), timeout, std::move(onProgress));
    co_return co_await lead;
}

engine::Task<DownloadOutcome> FileDownloadCoordinator::Lead(std::string url, fs::path target,
                                                            std::optional<std::string> expectedSha1,
                                                            std::chrono::milliseconds timeout,
                                                            std::function<void(float)> onProgress) {
    // Taken before `target` is moved into Fetch, as the key is needed again for the erase.
    const std::string key = KeyOf(target);
    auto entry = std::make_shared<InFlight>();
    Table()[key] = entry;
    DownloadOutcome outcome;
    // Exceptions become outcomes here; one that escaped would leave the entry in the table and its
    // waiters suspended, and later requests for the target would join them.
    try {
        auto fetch =
            Fetch(std::move(url), std::move(target), std::move(expectedSha1), timeout, std::move(onProgress));
        outcome = co_await fetch;
    } catch (const std::exception& e) {
        outcome = Failed(DownloadFailure::Local, e.what());
    } catch (...) {
        outcome = Failed(DownloadFailure::Local, "the download failed");
    }
    // Out of the table first: a waiter that starts a new download of the same
    // file on resumption leads it itself.
    Table().erase(key);
    // `entry` keeps the list alive after the erase, and a new request can no longer reach it, so
    // the loop is not disturbed by additions.
    for (auto& waiter : entry->waiters) waiter.SetResult(outcome);
    co_return outcome;
}

engine::Task<DownloadOutcome> FileDownloadCoordinator::Fetch(std::string url, fs::path target,
                                                             std::optional<std::string> expectedSha1,
                                                             std::chrono::milliseconds timeout,
                                                             std::function<void(float)> onProgress) {
    const fs::path staging = StagingPath(target);
    engine::net::HttpRequest request = engine::net::HttpRequest::Get(url);
    request.SetTimeout(timeout).DownloadTo(staging);
    if (onProgress) request.OnProgress(onProgress);
    engine::net::HttpClient& http = client ? *client : engine::net::HttpClient::Default();
    auto send = http.SendAsync(request);
    const engine::net::HttpResponse response = co_await send;
    if (!response.Ok()) {
        // The error_code overload does not throw, so a failed cleanup cannot replace the
        // response's own error.
        std::error_code ignored;
        fs::remove(staging, ignored);
        co_return FromResponse(response);
    }

    // Captures the path by value, so the job on the worker shares no variable with this coroutine.
    auto hashJob = [staging] { return engine::crypto::Sha1FileHex(staging); };
    auto hashing = engine::RunOnWorker(hashJob);
    std::string sha1;
    std::string hashError;
    try {
        sha1 = co_await hashing;
    } catch (const std::exception& e) {
        hashError = e.what();
    }
    std::error_code ec;
    if (!hashError.empty()) {
        fs::remove(staging, ec);
        co_return Failed(DownloadFailure::Local, "cannot read the download: " + hashError);
    }
    // Compared before the rename, so a mismatch costs only the staging file.
    if (expectedSha1 && !SameDigest(sha1, *expectedSha1)) {
        fs::remove(staging, ec);
        engine::Log::Warning("download of {} has SHA-1 {}, expected {}; the cached file was kept", url, sha1,
                             *expectedSha1);
        co_return Failed(DownloadFailure::Damaged, "the downloaded file does not have the expected hash",
                         response.status);
    }
    fs::rename(staging, target, ec);
    if (ec) {
        std::error_code ignored;
        fs::remove(staging, ignored);
        co_return Failed(DownloadFailure::Local, "cannot store " + target.string() + ": " + ec.message());
    }
    DownloadOutcome ok;
    ok.status = response.status;
    // Handed on even when no hash was expected: waiters compare against it.
    ok.sha1 = sha1;
    co_return ok;
}

}  // namespace mirova

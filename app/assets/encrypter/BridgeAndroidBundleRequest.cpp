/*
 * Loads an encrypted bundle file into memory and hands the deciphered bytes to the store.
 * StartLoad launches RunFetch, whose worker reads the file and then runs WaitDecrypt, returning
 * bytes or an error text. The hand-over then passes the bytes to completed2 and settles the
 * request as complete or failed. Progress crosses threads through two shared atomics, while the
 * data moves only when the worker has finished.
 */
#include "app/assets/encrypter/BridgeAndroidBundleRequest.h"

#include <chrono>
#include <climits>
#include <cstdio>
#include <cstring>
#include <thread>

#include "app/assets/encrypter/EncrypterCore.h"
#include "app/assets/encrypter/SeekableAesStream.h"
#include "engine/tasks/Awaiters.h"
#include "engine/tasks/Task.h"

namespace Tumbra::Encrypter {

BridgeAndroidBundleRequest::BridgeAndroidBundleRequest(std::string, std::string pass, std::string hashText,
                                                       std::uint32_t chunkKiB, std::int32_t pauseMs)
    : password(std::move(pass)), hash(std::move(hashText)), bufferSize(chunkKiB), loadSpeed(pauseMs) {}

float BridgeAndroidBundleRequest::progress() const {
    // Done means no longer loading, so a failed request also reports 1.
    if (isDone()) return 1.0f;
    if (!operationStarted_) return 0.0f;
    // Each phase counts for half. With the file read (1.0) and a quarter deciphered (0.25), the
    // result is 0.625.
    return Cap((fileLoadProgress->load() + decryptProgress->load()) / 2.0f);
}

std::vector<std::uint8_t> BridgeAndroidBundleRequest::WaitDecrypt(const std::vector<std::uint8_t>& bytes,
                                                                  const std::string& password, const std::string& hash,
                                                                  std::uint32_t chunkKiB, std::int32_t pauseMs,
                                                                  std::atomic<float>* progress) {
    // Zero must be refused because an empty chunk would never advance the loop. The upper bound
    // limits the work buffer to 64 MiB.
    if (chunkKiB == 0 || chunkKiB > 64u * 1024u) throw std::invalid_argument("chunk size out of range");
    std::vector<std::uint8_t> out(bytes.size());
    std::vector<std::uint8_t> chunk(std::size_t{chunkKiB} * 1024u);
    const auto salt = EncrypterCore::SaltFromHashText(hash);
    SeekableAesStream stream(nullptr, password, salt, 256, CipherMode::ECB, PaddingMode::None);
    const auto length = static_cast<std::int64_t>(bytes.size());
    std::size_t done = 0;
    // The body runs once even for empty input, which lets progress reach 1.
    do {
        // The last chunk may be short: 10,000 bytes with a 4 KiB chunk give 4096, 4096 and 1808
        // when each read is full.
        const std::size_t n = std::min(chunk.size(), bytes.size() - done);
        std::memcpy(chunk.data(), bytes.data() + done, n);
        // The chunk is deciphered in place: encrypted bytes go in, and the same buffer is copied
        // to the output at the same offset.
        const std::size_t advanced = stream.Read(chunk.data(), 0, n, length);
        std::memcpy(out.data() + done, chunk.data(), advanced);
        done += advanced;
        if (progress) progress->store(bytes.empty() ? 1.0f : static_cast<float>(done) / static_cast<float>(bytes.size()));
        // The pause follows each chunk and delays only the calling worker thread.
        if (pauseMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
    } while (done < bytes.size());
    stream.Dispose();
    return out;
}

namespace {

std::vector<std::uint8_t> FetchWhole(std::string path, std::atomic<float>* progress) {
    if (path.rfind("file://", 0) == 0) path = path.substr(7);
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) throw std::runtime_error("cannot open " + path);
    std::vector<std::uint8_t> out;
    std::uint8_t buf[1 << 16];
    while (true) {
        const std::size_t got = std::fread(buf, 1, sizeof buf, f);
        out.insert(out.end(), buf, buf + got);
        if (out.size() > static_cast<std::size_t>(INT_MAX)) {
            std::fclose(f);
            throw std::overflow_error("file too large to load into memory");
        }
        // A short read means either the end of the file or an error; ferror tells them apart after
        // the loop.
        if (got < sizeof buf) break;
    }
    const bool bad = std::ferror(f) != 0;
    std::fclose(f);
    if (bad) throw std::runtime_error("cannot read " + path);
    // Reading is not reported in steps: this half of the progress jumps from 0 to 1.
    progress->store(1.0f);
    return out;
}

// Carries the worker's result to the hand-over; a non-empty error marks failure.
struct Outcome {
    std::vector<std::uint8_t> data;
    std::string error;
};

// The coroutine holds "self" so that the request outlives the worker even if its caller lets go of
// it.
engine::Task<> RunFetch(std::shared_ptr<BridgeAndroidBundleRequest> self, std::string path, std::string password,
                        std::string hash, std::uint32_t chunkKiB, std::int32_t pauseMs,
                        std::shared_ptr<std::atomic<float>> fetchProgress, std::shared_ptr<std::atomic<float>> decryptProgress,
                        std::function<void(Outcome&)> handOver) {
    auto work = engine::RunOnWorker([path, password, hash, chunkKiB, pauseMs, fetchProgress, decryptProgress] {
        Outcome o;
        try {
            auto fetched = FetchWhole(path, fetchProgress.get());
            o.data = BridgeAndroidBundleRequest::WaitDecrypt(fetched, password, hash, chunkKiB, pauseMs, decryptProgress.get());
        } catch (const std::exception& e) {
            // Exceptions are turned into text on the worker, so the await yields an Outcome for
            // these failures too.
            o.error = e.what();
        }
        return o;
    });
    auto outcome = co_await work;
    handOver(outcome);
    (void)self;
}

}  // namespace

void BridgeAndroidBundleRequest::StartLoad(const std::string& path) {
    operationStarted_ = true;
    // The request must already be owned by a shared_ptr here. Set completed2 and failureMessage_
    // before this call, since the hand-over reads them.
    auto self = shared_from_this();
    RunFetch(self, path, password, hash, bufferSize, loadSpeed, fileLoadProgress, decryptProgress,
             [self](Outcome& o) {
                 if (!o.error.empty()) {
                     self->LoadFailed(self->failureMessage_ ? self->failureMessage_(o.error) : o.error);
                     return;
                 }
                 self->data = std::move(o.data);
                 try {
                     // The receiver gets the buffer by reference and must take what it needs
                     // during the call, because the buffer is cleared right after. If it throws,
                     // the load counts as failed.
                     if (self->completed2) self->completed2(self->data);
                 } catch (const std::exception& e) {
                     self->data.clear();
                     self->LoadFailed(self->failureMessage_ ? self->failureMessage_(e.what()) : e.what());
                     return;
                 }
                 self->data.clear();
                 self->LoadComplete(nullptr);
             })
        .Forget();
}

}  // namespace Tumbra::Encrypter

/*
 * Wraps three kinds of load in one request: an engine asset load, an engine bundle opening, and a
 * worker that reads and decrypts a whole file. The first two take their progress from the attached
 * engine request and are ended by the store through LoadComplete or LoadFailed. In worker mode,
 * Mode2 starts RunMode2, whose worker fills a buffer with LoadDataFromMemoryAsync and reports
 * through two shared atomics. The hand-over then passes the bytes to completed2, and only after
 * that ends the request.
 */
#include "app/assets/encrypter/BridgeAssetBundleRequest.h"

#include <chrono>
#include <climits>
#include <cstring>
#include <thread>

#include "engine/tasks/Awaiters.h"
#include "engine/tasks/Task.h"

namespace Tumbra::Encrypter {

BridgeAssetBundleRequest::BridgeAssetBundleRequest(std::shared_ptr<engine::AssetBundleRequest> request,
                                                   std::string label, std::string assetName)
    : assetBundleRequest(std::move(request)) {
    labelName(std::move(label));
    name(std::move(assetName));
}

BridgeAssetBundleRequest::BridgeAssetBundleRequest(std::shared_ptr<engine::AssetBundleCreateRequest> request,
                                                   std::string label)
    : assetBundleCreateRequest(std::move(request)) {
    labelName(std::move(label));
}

// The length is not kept, as Mode2 takes it again. Reading can't start here, because Mode2 needs a
// shared_ptr that already owns the object.
BridgeAssetBundleRequest::BridgeAssetBundleRequest(std::shared_ptr<SeekableAesStream> stream, std::string label,
                                                   std::int64_t, std::uint32_t chunkKiB, std::int32_t pauseMs)
    : cryptStream(std::move(stream)), bufferSize(chunkKiB), loadSpeed(pauseMs), workerMode_(true) {
    labelName(std::move(label));
}

void BridgeAssetBundleRequest::AttachAssetRequest(std::shared_ptr<engine::AssetBundleRequest> request) {
    assetBundleRequest = std::move(request);
}

void BridgeAssetBundleRequest::AttachCreateRequest(std::shared_ptr<engine::AssetBundleCreateRequest> request) {
    assetBundleCreateRequest = std::move(request);
}

// Null as long as no engine asset request is attached, as in a load that still waits for its
// bundle.
engine::Object* BridgeAssetBundleRequest::asset() const {
    return assetBundleRequest ? assetBundleRequest->Asset() : nullptr;
}

bool BridgeAssetBundleRequest::isDone() const { return state_ != EncrypterRequestState::Loading; }

float BridgeAssetBundleRequest::progress() const {
    if (isDone()) return 1.0f;
    if (assetBundleRequest) return Cap(assetBundleRequest->Progress());
    if (assetBundleCreateRequest) return Cap(assetBundleCreateRequest->Progress());
    // The worker can be done while the request is still loading, since the bundle is opened in the
    // hand-over; staying below 1 keeps a caller from taking it for finished.
    if (workerMode_ && progressCell_) return doneCell_->load() ? 0.99999f : Cap(progressCell_->load());
    return 0.0f;
}

std::vector<std::uint8_t> BridgeAssetBundleRequest::LoadDataFromMemoryAsync(SeekableAesStream& stream,
                                                                            std::int64_t fileSize,
                                                                            std::uint32_t chunkKiB,
                                                                            std::int32_t pauseMs,
                                                                            std::atomic<float>* progress) {
    if (fileSize < 0 || fileSize > INT_MAX) throw std::overflow_error("file too large to load into memory");
    // Bounds the buffer to 64 MiB; with a zero chunk no round could ask for a byte.
    if (chunkKiB == 0 || chunkKiB > 64u * 1024u) throw std::invalid_argument("chunk size out of range");
    std::vector<std::uint8_t> out(static_cast<std::size_t>(fileSize));
    std::vector<std::uint8_t> chunk(std::size_t{chunkKiB} * 1024u);
    std::size_t done = 0;
    // With full reads, a 70 KiB file and 32 KiB chunks take rounds of 32, 32 and 6 KiB, and
    // progress goes 0.457, 0.914, 1.
    while (done < out.size()) {
        // Never past the length taken at the start, even if the file grows meanwhile.
        const std::size_t want = std::min(chunk.size(), out.size() - done);
        const std::size_t got = stream.Read(chunk.data(), want);
        if (got == 0) break;
        std::memcpy(out.data() + done, chunk.data(), got);
        done += got;
        if (progress && fileSize > 0) progress->store(static_cast<float>(done) / static_cast<float>(fileSize));
        if (pauseMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
    }
    // Without this, a short file would be handed on with a tail of zero bytes.
    if (done != out.size()) throw std::runtime_error("the file ended before its length was read");
    return out;
}

namespace {

// Carries a failure as a value, so that success and failure both reach the same hand-over.
struct WorkerOutcome {
    std::vector<std::uint8_t> data;
    std::exception_ptr error;
};

std::string Describe(std::exception_ptr e) {
    try {
        std::rethrow_exception(e);
    } catch (const std::exception& ex) {
        return ex.what();
    } catch (...) {
        return "unknown failure";
    }
}

// The shared pointers are copied into the coroutine frame, so the request and the stream outlive a
// caller that drops them.
engine::Task<> RunMode2(std::shared_ptr<BridgeAssetBundleRequest> self, std::shared_ptr<SeekableAesStream> stream,
                        std::int64_t fileSize, std::uint32_t chunkKiB, std::int32_t pauseMs,
                        std::shared_ptr<std::atomic<float>> progress, std::shared_ptr<std::atomic<bool>> doneFlag,
                        std::function<void(std::vector<std::uint8_t>&, std::exception_ptr)> handOver) {
    // Named rather than a temporary in the co_await (GCC 12 destroys those twice).
    auto work = engine::RunOnWorker([stream, fileSize, chunkKiB, pauseMs, progress, doneFlag] {
        WorkerOutcome o;
        try {
            o.data = BridgeAssetBundleRequest::LoadDataFromMemoryAsync(*stream, fileSize, chunkKiB, pauseMs, progress.get());
        } catch (...) {
            o.error = std::current_exception();
        }
        stream->Dispose();  // closes the file
        doneFlag->store(true);
        return o;
    });
    auto outcome = co_await work;
    handOver(outcome.data, outcome.error);
    (void)self;
}

}  // namespace

void BridgeAssetBundleRequest::Mode2(std::int64_t fileSize) {
    auto progress = std::make_shared<std::atomic<float>>(0.0f);
    auto doneFlag = std::make_shared<std::atomic<bool>>(false);
    auto self = shared_from_this();
    // Progress and the done flag live in shared cells the worker writes; the
    // request mirrors them when read.
    progressCell_ = progress;
    doneCell_ = doneFlag;
    RunMode2(self, cryptStream, fileSize, bufferSize, loadSpeed, progress, doneFlag,
             [self](std::vector<std::uint8_t>& bytes, std::exception_ptr error) {
                 // Gives up the request's share of the stream, which the worker has already
                 // disposed of.
                 self->cryptStream.reset();
                 if (error) {
                     // The entry must not stay "loading": the store removes it on failure.
                     self->LoadFailed(self->failureMessage_ ? self->failureMessage_(Describe(error))
                                                           : Describe(error));
                     return;
                 }
                 self->data = std::move(bytes);
                 // completed2 opens the bundle and may throw; the load then fails with the store's
                 // message. LoadComplete stays outside the try, so a throwing completion handler
                 // is not mistaken for a failed load.
                 try {
                     if (self->completed2) self->completed2(self->data);
                 } catch (const std::exception& e) {
                     self->data.clear();
                     self->LoadFailed(self->failureMessage_ ? self->failureMessage_(e.what()) : e.what());
                     return;
                 }
                 // Clearing alone would keep the capacity; both steps come before LoadComplete so
                 // that handlers don't run with the file's buffer still held.
                 self->data.clear();
                 self->data.shrink_to_fit();
                 self->LoadComplete(nullptr);
             })
        .Forget();
}

}  // namespace Tumbra::Encrypter

#pragma once

#include <atomic>
#include <exception>
#include <functional>
#include <vector>

#include "engine/bundle/RequestCompletion.h"
#include "engine/core/Object.h"

namespace engine {

// An asynchronous asset load from a bundle. The entry is read (and, for a
// decrypting stream, decrypted) and checked on a worker; it is decoded and
// the request completes on the main thread. A load that fails — no such
// asset, a damaged entry, the bundle unloaded meanwhile — completes with
// Failed() true and Error() set, never as a success without an asset.
class AssetBundleRequest {
public:
    using Handler = std::function<void(AssetBundleRequest&)>;

    bool IsDone() const { return completion_.Done(); }
    bool Failed() const { return completion_.Done() && completion_.Error() != nullptr; }
    // 0 to 1; 1 only once done.
    float Progress() const { return completion_.Done() ? 1.0f : progress_.load(); }
    // The main asset (nullptr before completion and after a failure).
    Object* Asset() const;
    // The main asset followed by its sub-assets, when they were asked for.
    std::vector<Object*> AllAssets() const;
    std::exception_ptr Error() const { return completion_.Error(); }

    // Runs on completion (at once when already done), on the main thread.
    void OnCompleted(Handler handler);

    // Used by AssetBundle.
    void SetProgress(float p) { progress_.store(p); }
    void Complete(std::vector<Ref<Object>> objects);
    void Fail(std::exception_ptr error);

private:
    std::atomic<float> progress_{0.0f};
    std::vector<Ref<Object>> objects_;
    RequestCompletion<AssetBundleRequest> completion_{"asset load"};
};

}  // namespace engine

#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <vector>

#include "engine/bundle/RequestCompletion.h"

namespace engine {

class AssetBundle;

// An asynchronous bundle opening: the header and table are read and checked
// on a worker, the request completes on the main thread with the bundle or
// with the reason it could not be opened.
class AssetBundleCreateRequest {
public:
    using Handler = std::function<void(AssetBundleCreateRequest&)>;

    AssetBundleCreateRequest();
    ~AssetBundleCreateRequest();

    bool IsDone() const { return completion_.Done(); }
    bool Failed() const { return completion_.Done() && completion_.Error() != nullptr; }
    float Progress() const { return completion_.Done() ? 1.0f : 0.0f; }
    // The opened bundle, still owned by the request (nullptr until done or after a failure).
    AssetBundle* Bundle() const { return bundle_.get(); }
    // Hands the bundle over to the caller.
    std::unique_ptr<AssetBundle> TakeBundle();
    std::exception_ptr Error() const { return completion_.Error(); }

    void OnCompleted(Handler handler);

    // Used by AssetBundle.
    void Complete(std::unique_ptr<AssetBundle> bundle);
    void Fail(std::exception_ptr error);

private:
    std::unique_ptr<AssetBundle> bundle_;
    RequestCompletion<AssetBundleCreateRequest> completion_{"bundle opening"};
};

}  // namespace engine

#include "engine/bundle/AssetBundleCreateRequest.h"

#include "engine/bundle/AssetBundle.h"
#include "engine/core/Log.h"

namespace engine {

AssetBundleCreateRequest::AssetBundleCreateRequest() = default;
AssetBundleCreateRequest::~AssetBundleCreateRequest() = default;

std::unique_ptr<AssetBundle> AssetBundleCreateRequest::TakeBundle() { return std::move(bundle_); }

void AssetBundleCreateRequest::OnCompleted(Handler handler) {
    if (!handler) return;
    if (done_) {
        handler(*this);
        return;
    }
    handlers_.push_back(std::move(handler));
}

void AssetBundleCreateRequest::Complete(std::unique_ptr<AssetBundle> bundle) {
    if (done_) return;
    bundle_ = std::move(bundle);
    Finish();
}

void AssetBundleCreateRequest::Fail(std::exception_ptr error) {
    if (done_) return;
    error_ = error ? error : std::make_exception_ptr(std::runtime_error("bundle opening failed"));
    Finish();
}

void AssetBundleCreateRequest::Finish() {
    done_ = true;
    auto handlers = std::move(handlers_);
    handlers_.clear();
    for (auto& h : handlers) {
        try {
            h(*this);
        } catch (const std::exception& e) {
            Log::Error("bundle opening completion handler failed: {}", e.what());
        }
    }
}

}  // namespace engine

#include "engine/bundle/AssetBundleRequest.h"

#include "engine/core/Log.h"

namespace engine {

Object* AssetBundleRequest::Asset() const { return objects_.empty() ? nullptr : objects_.front().Get(); }

std::vector<Object*> AssetBundleRequest::AllAssets() const {
    std::vector<Object*> out;
    for (const auto& r : objects_) {
        if (r) out.push_back(r.Get());
    }
    return out;
}

void AssetBundleRequest::OnCompleted(Handler handler) {
    if (!handler) return;
    if (done_) {
        handler(*this);
        return;
    }
    handlers_.push_back(std::move(handler));
}

void AssetBundleRequest::Complete(std::vector<Ref<Object>> objects) {
    if (done_) return;
    objects_ = std::move(objects);
    Finish();
}

void AssetBundleRequest::Fail(std::exception_ptr error) {
    if (done_) return;
    error_ = error ? error : std::make_exception_ptr(std::runtime_error("asset load failed"));
    Finish();
}

void AssetBundleRequest::Finish() {
    done_ = true;
    auto handlers = std::move(handlers_);
    handlers_.clear();
    for (auto& h : handlers) {
        try {
            h(*this);
        } catch (const std::exception& e) {
            Log::Error("asset load completion handler failed: {}", e.what());
        }
    }
}

}  // namespace engine

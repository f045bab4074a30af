/*
 * Keeps the loaded objects as references and hands out raw pointers on demand; Complete stores the
 * objects before Finish runs the handlers.
 */
#include "engine/bundle/AssetBundleRequest.h"


namespace engine {

Object* AssetBundleRequest::Asset() const { return objects_.empty() ? nullptr : objects_.front().Get(); }

std::vector<Object*> AssetBundleRequest::AllAssets() const {
    std::vector<Object*> out;
    // References that no longer hold an object are skipped, so the list can shrink after an unload
    // and the main asset is then not at index 0.
    for (const auto& r : objects_) {
        if (r) out.push_back(r.Get());
    }
    return out;
}

void AssetBundleRequest::OnCompleted(Handler handler) { completion_.Add(*this, std::move(handler)); }

void AssetBundleRequest::Complete(std::vector<Ref<Object>> objects) {
    if (completion_.Done()) return;
    objects_ = std::move(objects);
    completion_.Finish(*this);
}

void AssetBundleRequest::Fail(std::exception_ptr error) { completion_.Fail(*this, error); }

}  // namespace engine

/*
 * Stores the outcome of an asynchronous opening: Complete puts the bundle in place before Finish
 * runs the handlers, so a handler can already take it.
 */
#include "engine/bundle/AssetBundleCreateRequest.h"

#include "engine/bundle/AssetBundle.h"

namespace engine {

// Defined here because the header only forward-declares AssetBundle, and deleting one through the
// unique_ptr needs the complete type.
AssetBundleCreateRequest::AssetBundleCreateRequest() = default;
AssetBundleCreateRequest::~AssetBundleCreateRequest() = default;

std::unique_ptr<AssetBundle> AssetBundleCreateRequest::TakeBundle() { return std::move(bundle_); }

void AssetBundleCreateRequest::OnCompleted(Handler handler) { completion_.Add(*this, std::move(handler)); }

void AssetBundleCreateRequest::Complete(std::unique_ptr<AssetBundle> bundle) {
    // A second outcome is ignored, and the bundle passed with it is destroyed on return.
    if (completion_.Done()) return;
    bundle_ = std::move(bundle);
    completion_.Finish(*this);
}

void AssetBundleCreateRequest::Fail(std::exception_ptr error) { completion_.Fail(*this, error); }

}  // namespace engine

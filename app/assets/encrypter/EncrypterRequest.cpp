/*
 * Ends a request at most once: the first of the two calls to arrive leaves Loading before its
 * handlers run, so they see the final state and later calls do nothing.
 */
#include "app/assets/encrypter/EncrypterRequest.h"

#include "engine/core/Log.h"

namespace Tumbra::Encrypter {

void EncrypterRequest::LoadComplete(engine::Object* asset) {
    if (state_ != EncrypterRequestState::Loading) return;
    state_ = EncrypterRequestState::Completed;
    if (completed) completed(asset);
}

void EncrypterRequest::LoadFailed(const std::string& message) {
    if (state_ != EncrypterRequestState::Loading) return;
    state_ = EncrypterRequestState::Failed;
    error_ = message;
    engine::Log::Error(message);
    if (failed) failed(message);
}

}  // namespace Tumbra::Encrypter

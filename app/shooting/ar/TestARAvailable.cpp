#include "app/shooting/ar/TestARAvailable.h"

#include "engine/ar/ARSession.h"
#include "engine/core/Log.h"

namespace mirova {

bool TestARAvailable::IsSupported() {
    if (initialized_) return supported_;
    using engine::ar::ARSessionState;
    const auto state = engine::ar::ARSession::State();
    // Not answered yet: not supported for now, asked again next time.
    if (state == ARSessionState::None || state == ARSessionState::CheckingAvailability) return false;
    initialized_ = true;
    supported_ = state != ARSessionState::Unsupported;
    if (!supported_) engine::Log::Info("失敗");
    return supported_;
}

}  // namespace mirova

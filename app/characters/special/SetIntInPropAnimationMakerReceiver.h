#pragma once

#include <memory>

#include "app/characters/special/IMaker.h"
#include "app/characters/special/IReceiver.h"
#include "app/characters/special/SetIntInPropAnimationMarker.h"

namespace mirova {

// Sets an int parameter of the marker's prop.
class SetIntInPropAnimationMakerReceiver : public IReceiver {
public:
    explicit SetIntInPropAnimationMakerReceiver(std::shared_ptr<const SetIntInPropAnimationMarker> maker) : maker(std::move(maker)) {}
    // The receiver for a marker of its kind (one of another kind gives a receiver that does nothing).
    static SetIntInPropAnimationMakerReceiver Instance(const std::shared_ptr<const IMaker>& maker) {
        return SetIntInPropAnimationMakerReceiver(std::dynamic_pointer_cast<const SetIntInPropAnimationMarker>(maker));
    }

    void Invoke() override;

private:
    std::shared_ptr<const SetIntInPropAnimationMarker> maker;
};

}  // namespace mirova

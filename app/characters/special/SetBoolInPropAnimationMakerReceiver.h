#pragma once

#include <memory>

#include "app/characters/special/IMaker.h"
#include "app/characters/special/IReceiver.h"
#include "app/characters/special/SetBoolInPropAnimationMarker.h"

namespace mirova {

// Sets a bool parameter of the marker's prop.
class SetBoolInPropAnimationMakerReceiver : public IReceiver {
public:
    explicit SetBoolInPropAnimationMakerReceiver(std::shared_ptr<const SetBoolInPropAnimationMarker> maker) : maker(std::move(maker)) {}
    // The receiver for a marker of its kind (one of another kind gives a receiver that does nothing).
    static SetBoolInPropAnimationMakerReceiver Instance(const std::shared_ptr<const IMaker>& maker) {
        return SetBoolInPropAnimationMakerReceiver(std::dynamic_pointer_cast<const SetBoolInPropAnimationMarker>(maker));
    }

    void Invoke() override;

private:
    std::shared_ptr<const SetBoolInPropAnimationMarker> maker;
};

}  // namespace mirova

#pragma once

#include <memory>

#include "app/characters/special/IMaker.h"
#include "app/characters/special/IReceiver.h"
#include "app/characters/special/SetRandomIntWithRatioInPropAnimationMarker.h"

namespace mirova {

// Sets an int parameter of the marker's prop to a value picked by weight.
class SetRandomIntWithRatioInPropAnimationMakerReceiver : public IReceiver {
public:
    explicit SetRandomIntWithRatioInPropAnimationMakerReceiver(std::shared_ptr<const SetRandomIntWithRatioInPropAnimationMarker> maker) : maker(std::move(maker)) {}
    // The receiver for a marker of its kind (one of another kind gives a receiver that does nothing).
    static SetRandomIntWithRatioInPropAnimationMakerReceiver Instance(const std::shared_ptr<const IMaker>& maker) {
        return SetRandomIntWithRatioInPropAnimationMakerReceiver(std::dynamic_pointer_cast<const SetRandomIntWithRatioInPropAnimationMarker>(maker));
    }

    void Invoke() override;

private:
    std::shared_ptr<const SetRandomIntWithRatioInPropAnimationMarker> maker;
};

}  // namespace mirova

#pragma once

#include <memory>

#include "app/characters/special/IMaker.h"
#include "app/characters/special/IReceiver.h"
#include "app/characters/special/SetFacialMarker.h"

namespace mirova {

// Plays the marker's face type on the displayed character, whichever character the performance drives.
class SetFacialMakerReceiver : public IReceiver {
public:
    explicit SetFacialMakerReceiver(std::shared_ptr<const SetFacialMarker> maker) : maker(std::move(maker)) {}
    // The receiver for a marker of its kind (one of another kind gives a receiver that does nothing).
    static SetFacialMakerReceiver Instance(const std::shared_ptr<const IMaker>& maker) {
        return SetFacialMakerReceiver(std::dynamic_pointer_cast<const SetFacialMarker>(maker));
    }

    void Invoke() override;

private:
    std::shared_ptr<const SetFacialMarker> maker;
};

}  // namespace mirova

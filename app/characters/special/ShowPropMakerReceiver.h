#pragma once

#include <memory>

#include "app/characters/special/IMaker.h"
#include "app/characters/special/IReceiver.h"
#include "app/characters/special/ShowPropMarker.h"

namespace mirova {

// Shows the marker's prop on the displayed character.
class ShowPropMakerReceiver : public IReceiver {
public:
    explicit ShowPropMakerReceiver(std::shared_ptr<const ShowPropMarker> maker) : maker(std::move(maker)) {}
    // The receiver for a marker of its kind (one of another kind gives a receiver that does nothing).
    static ShowPropMakerReceiver Instance(const std::shared_ptr<const IMaker>& maker) {
        return ShowPropMakerReceiver(std::dynamic_pointer_cast<const ShowPropMarker>(maker));
    }

    void Invoke() override;

private:
    std::shared_ptr<const ShowPropMarker> maker;
};

}  // namespace mirova

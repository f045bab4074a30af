#pragma once

#include <memory>

#include "app/characters/special/IMaker.h"
#include "app/characters/special/IReceiver.h"
#include "app/characters/special/DeletePropMarker.h"

namespace mirova {

// Removes the marker's prop.
class DeletePropMakerReceiver : public IReceiver {
public:
    explicit DeletePropMakerReceiver(std::shared_ptr<const DeletePropMarker> maker) : maker(std::move(maker)) {}
    // The receiver for a marker of its kind (one of another kind gives a receiver that does nothing).
    static DeletePropMakerReceiver Instance(const std::shared_ptr<const IMaker>& maker) {
        return DeletePropMakerReceiver(std::dynamic_pointer_cast<const DeletePropMarker>(maker));
    }

    void Invoke() override;

private:
    std::shared_ptr<const DeletePropMarker> maker;
};

}  // namespace mirova

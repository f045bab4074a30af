#pragma once

#include <functional>
#include <optional>

#include "app/ui/DialogButtonBase.h"
#include "app/ui/DialogueButtonData.h"
#include "engine/core/Object.h"

namespace engine {
class Transform;
}

namespace mirova::detail {

// Removes the buttons of a panel's previous showing: each is retired at once
// (its pushes reach no one from now on) and its object destroyed at the end
// of the frame.
void RetireButtons(engine::Transform* buttonParent);

// Makes the button of a datum under `buttonParent` (nothing for an absent
// datum) and binds its pushes to `onPush`, for as long as `panel` lives.
engine::Ref<DialogButtonBase> MakeButton(const std::optional<DialogueButtonData>& data,
                                         engine::Transform* buttonParent, engine::Object* panel,
                                         std::function<void()> onPush);

}  // namespace mirova::detail

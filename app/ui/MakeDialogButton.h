#pragma once

#include "app/ui/DialogButtonBase.h"
#include "app/ui/DialogueButtonData.h"

namespace engine {
class Transform;
}

namespace mirova {

class MakeDialogButton {
public:
    // A primary or a general button by the datum's kind; nothing for any other kind.
    static DialogButtonBase* Make(const DialogueButtonData& buttonData, engine::Transform* parentTransform);
};

}  // namespace mirova

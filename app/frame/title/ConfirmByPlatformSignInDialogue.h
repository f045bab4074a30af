#pragma once

#include "app/frame/BoolStateBehaviour.h"

namespace mirova {

// Asks whether to sign in: "OK" follows the true link, "キャンセル" the false one.
class ConfirmByPlatformSignInDialogue : public BoolStateBehaviour {
public:
    void OnStateBegin() override;
};

}  // namespace mirova

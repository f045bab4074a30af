#pragma once

#include "app/frame/SingleStateBehaviour.h"

namespace mirova {

// The camera permission is off: a dialogue whose "戻る" leads to the next state.
class ShowDontAgreeCameraDialogue : public SingleStateBehaviour {
public:
    static constexpr const char* TITLE = "エラー";
    static constexpr const char* MESSAGE = "カメラの権限をONにしてください。";
    static constexpr const char* BACK_BUTTON = "戻る";

    void OnStateBegin() override;
};

}  // namespace mirova

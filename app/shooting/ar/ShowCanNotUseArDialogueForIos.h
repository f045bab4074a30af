#pragma once

#include "app/frame/SingleStateBehaviour.h"

namespace mirova {

// AR is not available on this iPhone: a dialogue whose "戻る" leads to the next state.
class ShowCanNotUseArDialogueForIos : public SingleStateBehaviour {
public:
    static constexpr const char* TITLE = "エラー";
    static constexpr const char* MESSAGE = "この端末ではAR機能を\nご利用頂けません。";
    static constexpr const char* BACK_BUTTON = "戻る";

    void OnStateBegin() override;
};

}  // namespace mirova

#pragma once

#include "app/frame/SingleStateBehaviour.h"

namespace mirova {

// AR could not start on Android: "アップデート" leads to the AR service's
// store page (toUpdateState), "戻る" to the next state.
class ShowCanNotUseArDialogueForAndroid : public SingleStateBehaviour {
public:
    static constexpr const char* TITLE = "エラー";
    static constexpr const char* MESSAGE =
        "AR機能の起動に失敗しました。\nお使いの端末がARCore対応端末であるか\nご確認頂いた上、\nARCoreのアップ"
        "デートをお試し下さい。";
    static constexpr const char* UPDATE_BUTTON = "アップデート";
    static constexpr const char* BACK_BUTTON = "戻る";

    engine::StateLink toUpdateState{this, "toUpdateState"};

    void OnStateBegin() override;
};

}  // namespace mirova

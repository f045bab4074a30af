#pragma once

#include "app/frame/BoolStateBehaviour.h"

namespace mirova {

// Asks whether to use the play data linked earlier: "使用する" follows the true link,
// "キャンセル" the false one.
class CheckTakeOver : public BoolStateBehaviour {
public:
    static constexpr const char* MESSAGE =
        "過去に連携したプレイデータがあります。このデータを使用しますか？\n\nID:*****\n最終ログイン:2020/12/"
        "01 00:00:00";

    void OnStateBegin() override;
};

}  // namespace mirova

#pragma once

#include <string>

#include "app/frame/SingleStateBehaviour.h"

namespace mirova {

// Explains a photo that could not be saved (the write permission) and offers
// the app's settings page; next after either button.
class ShowShootError : public SingleStateBehaviour {
public:
    static inline const std::string TITLE = "エラー";
    static inline const std::string MESSAGE =
        "写真を保存するための権限が不足しています。\n端末の設定画面から適切な書き込み権限をONにしてください"
        "。";
    static inline const std::string OPEN_SETTINGS = "設定を開く";
    static inline const std::string BACK = "戻る";

    void OnStateBegin() override;
};

}  // namespace mirova

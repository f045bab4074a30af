#pragma once

#include "engine/fsm/State.h"
#include "engine/fsm/StateLink.h"

namespace mirova {

// Confirms the inquiry page in the browser: "いいえ" follows `backButtonChanged`, "はい"
// `openUrlButtonChanged`.
class ConfirmOpenInquireUrl : public engine::State {
public:
    static constexpr const char* TITLE = "お問い合わせ";
    static constexpr const char* MESSAGE =
        "ブラウザを起動し\nお問い合わせページを開きます。\nよろしいですか?";

    engine::StateLink backButtonChanged{this, "backButtonChanged"};
    engine::StateLink openUrlButtonChanged{this, "openUrlButtonChanged"};

    void OnStateBegin() override;
};

}  // namespace mirova

#pragma once

#include "app/frame/CameraPermissionFlow.h"

namespace mirova {

// The Android camera permission with texts about saving photos; after the settings page it asks
// again one frame later.
class RequestCameraPermissionForAndroid : public CameraPermissionFlow {
public:
    void OnStateBegin() override;

protected:
    Texts DialogueTexts() const override {
        return {"エラー",
                "写真を保存するための権限が不足しています。\n端末の設定画面から適切な書き込み権限をONにしてく"
                "ださい。",
                "戻る", "設定を開く", 0};
    }
};

}  // namespace mirova

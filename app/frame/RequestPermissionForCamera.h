#pragma once

#include "app/frame/CameraPermissionFlow.h"

namespace mirova {

// The start-up's camera permission, for every platform: Android asks at run time, iOS asks for
// camera authorisation, and a platform without runtime permissions (the desktop) has the camera
// already and moves on. The state stays until the permission is there.
class RequestPermissionForCamera : public CameraPermissionFlow {
public:
    static inline const std::string errorTitle = "エラー";
    static inline const std::string errroText =
        "写真を撮影するための権限が不足しています。\n端末の設定画面から適切な書き込み権限をONにしてください"
        "。";
    static inline const std::string backButtonText = "戻る";
    static inline const std::string openSettingText = "設定を開く";

    void OnStateBegin() override;
    // iOS: asks for authorisation when it is missing, then moves on or shows the two-button dialogue.
    engine::Task<> RequestPermissionIOS();

protected:
    Texts DialogueTexts() const override {
        return {errorTitle, errroText, backButtonText, openSettingText, 1000};
    }
};

}  // namespace mirova

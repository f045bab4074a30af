#pragma once

#include "app/frame/SingleStateBehaviour.h"

namespace mirova {

// The start-up graph's answer to "needUpdate": drops one queued error message (the update
// dialogue replaces it) and asks for the update; the button opens the app's page in the
// iOS App Store in the browser and moves on.
class ShowUpdatePopupForIos : public SingleStateBehaviour {
public:
    static constexpr const char* TITLE = "アップデート";
    static constexpr const char* MESSAGE = "新しいバージョンがあります。\nAppStoreで更新を行ってください";
    static constexpr const char* BUTTON = "更新する";

    void OnStateBegin() override;
    void ButtonPushAction();
};

}  // namespace mirova

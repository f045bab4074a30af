#pragma once

#include <string>

#include "app/assets/ILoadingMessage.h"
#include "app/assets/ISendProgress.h"

namespace mirova {

// A snapshot of a download's progress with its text.
class AssetLoadingMessage : public ILoadingMessage {
public:
    AssetLoadingMessage(float progress, bool isDone) : progress(progress), isDone(isDone) {}
    static AssetLoadingMessage Create(const ISendProgress& send) {
        return {send.GetProgress(), send.IsDone()};
    }

    float GetProgress() const override { return progress; }
    // "ダウンロード完了" when done, "ダウンロードファイルチェック中" at exactly 0,
    // else "ダウンロード中(" + percent with two decimals + "%)".
    std::string GetLoadingMessage() const override;

private:
    float progress;
    bool isDone;
};

}  // namespace mirova

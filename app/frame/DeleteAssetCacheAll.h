#pragma once

#include "app/frame/SingleStateBehaviour.h"

namespace mirova {

// Clears the engine's bundle cache (the app's downloads stay) and says how it went in a
// dialogue; its button moves on either way.
class DeleteAssetCacheAll : public SingleStateBehaviour {
public:
    static constexpr const char* TITLE = "キャッシュ削除";
    static constexpr const char* SUCCESS_TEXT = "キャッシュ削除が完了しました。";
    static constexpr const char* FAILURE_TEXT = "キャッシュ削除に失敗しました。";
    static constexpr const char* BUTTON = "はい";

    void OnStateBegin() override;
    void ShowSuccessPopup();
    void ShowErrorPopup();

private:
    void Show(const char* text);
};

}  // namespace mirova

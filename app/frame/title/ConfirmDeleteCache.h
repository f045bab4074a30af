#pragma once

#include "engine/fsm/State.h"
#include "engine/fsm/StateLink.h"

namespace mirova {

// Confirms clearing the cache: "いいえ" follows `backButtonChanged`, "はい" `deleteCacheButtonChanged`.
class ConfirmDeleteCache : public engine::State {
public:
    static constexpr const char* TITLE = "キャッシュ削除";
    static constexpr const char* MESSAGE = "キャッシュを削除します。\nよろしいですか?";

    engine::StateLink backButtonChanged{this, "backButtonChanged"};
    engine::StateLink deleteCacheButtonChanged{this, "deleteCacheButtonChanged"};

    void OnStateBegin() override;
};

}  // namespace mirova

/*
 * Chooses one of two links on entry and tries to follow it at once. If the transition is not
 * accepted, pending_ keeps the choice and each update tries again.
 */
#include "app/home/states/CheckSelectedBg.h"

#include "app/assets/PlayerObtainedCharacterAssetForListViews.h"
#include "app/frame/CommonDataProvider.h"
#include "engine/core/Log.h"

namespace mirova {

void CheckSelectedBg::OnStateBegin() {
    // Drops a choice left from an earlier visit to this state.
    pending_ = nullptr;
    auto models = PlayerObtainedCharacterAssetForListViews::CreateInstanceForCurrentData(nullptr);
    const auto& current = CommonDataProvider::Instance().CurrentBackgroundAsset();
    const PlayerObtainedCharacterAssetForListView* first = nullptr;
    if (models) {
        for (const auto& entry : models->GetBackGroundAssets()) {
            // Empty entries are passed over before their asset is dereferenced, and they never
            // become the default.
            if (entry.IsEmpty()) continue;
            if (first == nullptr) first = &entry;
            if (current && entry.GetAsset()->IsSameAsset(current.get())) {
                pending_ = &nextState;
                break;
            }
        }
    }
    // With no current background nothing can match, so the first non-empty entry is taken.
    if (pending_ == nullptr) {
        if (first != nullptr) {
            PrepareDefaultBg(*first);
        } else {
            // A character without any background keeps what is shown; there is nothing to pick.
            engine::Log::Warning("home: the displayed character owns no background");
            pending_ = &nextState;
        }
    }
    // Each path above has set pending_, so it is not null here.
    if (Transition(*pending_)) pending_ = nullptr;
}

void CheckSelectedBg::OnStateUpdate() {
    if (pending_ != nullptr && Transition(*pending_)) pending_ = nullptr;
}

void CheckSelectedBg::PrepareDefaultBg(const PlayerObtainedCharacterAssetForListView& first) {
    // Both outputs are filled before the link can be followed, so the next state finds them ready.
    selectedAsset.Set(first.GetAsset());
    selectedAssetForListView.Set(first);
    pending_ = &bgSelected;
}

}  // namespace mirova

/*
 * Rebuilds the list models from the current data, passes them to the characters panel's background
 * update and moves on. The update needs both panel and models: a missing panel is logged, missing
 * models are skipped silently.
 */
#include "app/home/states/UpdateHomeCharactersBgList.h"

#include "app/assets/PlayerObtainedCharacterAssetForListViews.h"
#include "app/home/views/HomeCanvas.h"
#include "app/home/views/HomeViewCharacters.h"
#include "engine/core/Log.h"

namespace mirova {

void UpdateHomeCharactersBgList::OnStateBegin() {
    auto* canvas = HomeCanvas::Instance(false);
    auto* panel = canvas ? canvas->GetHomeViewCharacters() : nullptr;
    const auto models = PlayerObtainedCharacterAssetForListViews::CreateInstanceForCurrentData(nullptr);
    if (panel && models) {
        panel->UpdateBackground(*models);
    } else if (!panel) {
        engine::Log::Warning("{}: the characters panel is missing", Label());
    }
    TransitionNextState();
}

}  // namespace mirova

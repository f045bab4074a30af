/*
 * Refreshes the characters panel with newly built models when the graph enters the state, then
 * moves on. Only the content is handed over, as PrepareCanvas binds the displayed-character
 * property.
 */
#include "app/home/states/PrepareHomeCharacters.h"

#include "app/assets/PlayerObtainedCharacterAssetForListViews.h"
#include "app/home/views/HomeCanvas.h"
#include "app/home/views/HomeViewCharacters.h"
#include "engine/core/Log.h"

namespace mirova {

void PrepareHomeCharacters::OnStateBegin() {
    PrepareSelectedIcons();
    TransitionNextState();
}

void PrepareHomeCharacters::PrepareSelectedIcons() {
    auto* canvas = HomeCanvas::Instance(false);
    auto* panel = canvas ? canvas->GetHomeViewCharacters() : nullptr;
    // Covers both a missing canvas and a missing panel; returning only leaves this helper, so the
    // caller still transitions.
    if (!panel) {
        engine::Log::Warning("{}: the characters panel is missing", Label());
        return;
    }
    const auto models = PlayerObtainedCharacterAssetForListViews::CreateInstanceForCurrentData(nullptr);
    // Null models leave the panel's present content in place.
    if (models) panel->PrepareContent(*models);
}

}  // namespace mirova

/*
 * Finds the black-out view if none is set, gives it the shown character and moves on. The found
 * view is kept for later entries; a missing one is logged and searched for again next time.
 */
#include "app/shooting/ar/PrepareBlackOut.h"

#include "app/shooting/ar/ARSceneObjects.h"
#include "app/shooting/ar/BlackOutUi.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace mirova {

void PrepareBlackOut::OnStateBegin() {
    if (!blackOutUi)
        blackOutUi = engine::Ref<BlackOutUi>(engine::GameObject::FindObjectOfType<BlackOutUi>(true));
    if (auto* view = blackOutUi.Get())
        view->SetCharacterVrm(ARSceneObjects::ShownCharacter("PrepareBlackOut"));
    else
        engine::Log::Error("PrepareBlackOut: the scene has no black-out view");
    TransitionNextState();
}

}  // namespace mirova

/*
 * Requests the title scene, then follows its link without waiting for it.
 */
#include "app/frame/LoadTitleScene.h"

#include "engine/core/SceneManager.h"

namespace mirova {

void LoadTitleScene::OnStateBegin() {
    engine::SceneManager::LoadScene(SCENE_NAME);
    TransitionNextState();
}

}  // namespace mirova

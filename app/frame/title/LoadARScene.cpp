/*
 * Hands the switch to the scene manager and follows no link itself.
 */
#include "app/frame/title/LoadARScene.h"

#include "engine/core/SceneManager.h"

namespace mirova {

void LoadARScene::OnStateBegin() {
    engine::SceneManager::LoadScene(SCENE_NAME);
}

}  // namespace mirova

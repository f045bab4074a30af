/*
 * Passes the requested scene name straight to the engine's scene manager.
 */
#include "app/frame/ChangeScene.h"

#include "engine/core/SceneManager.h"

namespace mirova {

void ChangeScene::GoScene(const std::string& sceneName) {
    engine::SceneManager::LoadScene(sceneName);
}

}  // namespace mirova

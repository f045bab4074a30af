/*
 * Requests the scene on entry; no transition follows the request.
 */
#include "app/frame/title/LoadCameraScene.h"

#include "engine/core/SceneManager.h"

namespace mirova {

void LoadCameraScene::OnStateBegin() {
    engine::SceneManager::LoadScene(SCENE_NAME);
}

}  // namespace mirova

/*
 * Loads the event scene as soon as this state begins.
 */
#include "app/shooting/qr_event/LoadQrEventScene.h"

#include "engine/core/SceneManager.h"

namespace mirova {

void LoadQrEventScene::OnStateBegin() {
    engine::SceneManager::LoadScene(SCENE_NAME);
}

}  // namespace mirova

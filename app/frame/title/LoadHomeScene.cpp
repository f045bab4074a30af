/*
 * Leaves the title by a scene load, not by a state link.
 */
#include "app/frame/title/LoadHomeScene.h"

#include "engine/core/SceneManager.h"

namespace mirova {

void LoadHomeScene::OnStateBegin() {
    engine::SceneManager::LoadScene(SCENE_NAME);
}

}  // namespace mirova

/*
 * Load only starts the coroutine and returns at once; the scene name is copied before the frame
 * wait, so a later change to the field has no effect.
 */
#include "app/shooting/qr_event/SimpleLoadScene.h"

#include "app/frame/CommonUpperUiNavigator.h"
#include "engine/core/SceneManager.h"
#include "engine/tasks/Awaiters.h"
#include "engine/tasks/CancellationToken.h"

namespace mirova {

void SimpleLoadScene::Load() {
    LoadAsync().Forget();
}

engine::Task<> SimpleLoadScene::LoadAsync() {
    CommonUpperUiNavigator::ShowLoading();
    const std::string name = sceneName;
    co_await engine::NextFrame();
    if (!name.empty()) engine::SceneManager::LoadScene(name);
}

}  // namespace mirova

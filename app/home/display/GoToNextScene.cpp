/*
 * Ties a button's click to a scene change: waking settles which button to use and binds the
 * handler, and a click loads the named scene or, with an empty name, logs a warning and stays put.
 */
#include "app/home/display/GoToNextScene.h"

#include "app/home/views/BindClick.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"

namespace mirova {

void GoToNextScene::OnClickGoToNextSceneButton() {
    if (sceneName.empty()) {
        engine::Log::Warning("{}: no scene is named to go to", GetGameObject()->HierarchyPath());
        return;
    }
    engine::SceneManager::LoadScene(sceneName);
}

void GoToNextScene::Awake() {
    // Done before the bind, which is handed the button as it stands at that moment.
    if (!button) button = engine::Ref<engine::Button>(GetGameObject()->GetComponent<engine::Button>());
    BindClick(button, this, &GoToNextScene::OnClickGoToNextSceneButton);
}

void GoToNextScene::VisitFields(engine::FieldVisitor& v) {
    v.Field("sceneName", sceneName);
    v.Field("button", button);
}

}  // namespace mirova

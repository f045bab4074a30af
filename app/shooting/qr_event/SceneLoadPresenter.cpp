/*
 * Makes a click on the back button call Load on the scene loader, which is searched for if the
 * field is empty.
 */
#include "app/shooting/qr_event/SceneLoadPresenter.h"

#include "engine/core/FieldVisitor.h"

#include "app/shooting/qr_event/SimpleLoadScene.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"

namespace mirova {

void SceneLoadPresenter::VisitFields(engine::FieldVisitor& v) {
    v.Field("SimpleLoadScene", SimpleLoadScene);
    v.Field("backButton", backButton);
}

void SceneLoadPresenter::Start() {
    // The member hides the class of the same name, hence the mirova:: qualifier.
    if (!SimpleLoadScene) SimpleLoadScene = engine::GameObject::FindObjectOfType<mirova::SimpleLoadScene>();
    auto* button = backButton.Get();
    if (!button) return;
    // Copied so the handler does not need this component.
    engine::Ref<mirova::SimpleLoadScene> target = SimpleLoadScene;
    button->OnClick()
        .Subscribe([target](const engine::Unit&) {
            if (auto* s = target.Get()) s->Load();
        })
        .AddTo(GetGameObject());
}

}  // namespace mirova

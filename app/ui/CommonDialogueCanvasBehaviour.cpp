/*
 * Finds the shared dialogue canvas or builds it from its template. Find only looks up what is
 * loaded, while CreateResident instantiates a new canvas; both log an error and return nullptr on
 * failure, so callers have to check the result.
 */
#include "app/ui/CommonDialogueCanvasBehaviour.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace mirova {

CommonDialogueCanvasBehaviour* CommonDialogueCanvasBehaviour::Find(const char* caller) {
    auto* canvas = Instance(false);
    if (!canvas) engine::Log::Error("{}: no dialogue canvas is loaded; the dialogue is not shown", caller);
    return canvas;
}

CommonDialogueCanvasBehaviour* CommonDialogueCanvasBehaviour::CreateResident() {
    auto* tmpl = engine::Resources::Load<engine::Template>(TEMPLATE_PATH);
    if (!tmpl) {
        engine::Log::Error("the dialogue canvas template \"{}\" is missing", TEMPLATE_PATH);
        return nullptr;
    }
    auto* go = engine::Instantiate(*tmpl);
    auto* canvas = go ? go->GetComponent<CommonDialogueCanvasBehaviour>() : nullptr;
    if (!canvas) {
        engine::Log::Error("the dialogue canvas template \"{}\" has no CommonDialogueCanvasBehaviour",
                           TEMPLATE_PATH);
        // An instance without the component is of no use to the caller, so it is destroyed and not
        // left in the scene.
        if (go) engine::Destroy(go);
    }
    return canvas;
}

void CommonDialogueCanvasBehaviour::VisitFields(engine::FieldVisitor& v) {
    // The base class visits its own fields first, so they are kept alongside the four panels.
    SingletonComponent::VisitFields(v);
    v.Field("generalDialogue", generalDialogue);
    v.Field("scrollGeneralDialogue", scrollGeneralDialogue);
    v.Field("informationScrollDialogue", informationScrollDialogue);
    v.Field("modalScreenDialogue", modalScreenDialogue);
}

}  // namespace mirova

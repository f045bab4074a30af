/*
 * Builds one help row from a template, fills in its label, stores its data and leaves it inactive
 * until Show is called. A press runs through BindClick to PushButton, which emits the data that
 * Create stored.
 */
#include "app/home/views/HelpSubContent.h"

#include "app/home/views/BindClick.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/ui/Text.h"

namespace mirova {

HelpSubContent* HelpSubContent::Create(std::shared_ptr<HelpSubContentData> data, engine::Transform* parent) {
    auto* tmpl = engine::Resources::Load<engine::Template>(TEMPLATE_PATH);
    auto* go = tmpl ? engine::Instantiate(*tmpl, parent) : nullptr;
    auto* row = go ? go->GetComponent<HelpSubContent>() : nullptr;
    if (!row) {
        engine::Log::Error("the help row template \"{}\" is missing or has no HelpSubContent", TEMPLATE_PATH);
        // Without this, a template lacking the component would leave a stray object under the
        // parent.
        if (go) engine::DestroyImmediate(go);
        return nullptr;
    }
    // Null data gives an empty label, and the label is set before the move below empties the
    // pointer.
    if (auto* t = row->name.Get()) t->SetText(data ? data->GetName() : std::string());
    row->helpSubContentData = std::move(data);
    row->Hide();
    return row;
}

void HelpSubContent::Show() {
    GetGameObject()->SetActive(true);
}

void HelpSubContent::Hide() {
    GetGameObject()->SetActive(false);
}

void HelpSubContent::Awake() {
    // A button set in the template wins; otherwise the row looks for one on its own object.
    if (!button) button = engine::Ref<engine::Button>(GetGameObject()->GetComponent<engine::Button>());
    BindClick(button, this, &HelpSubContent::PushButton);
}

void HelpSubContent::VisitFields(engine::FieldVisitor& v) {
    v.Field("name", name);
    v.Field("button", button);
}

}  // namespace mirova

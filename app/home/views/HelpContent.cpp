/*
 * Builds a help section from a template and creates its rows beside it under the same parent. A
 * click on the section's button flips one expanded flag, and Prepare applies that flag to the two
 * triangles and the rows. Presses on the rows are forwarded through the section's own subject, so
 * a listener needs to subscribe only once per section.
 */
#include "app/home/views/HelpContent.h"

#include "app/home/views/BindClick.h"
#include "app/home/views/HelpSubContent.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/ui/Text.h"

namespace mirova {

HelpContent* HelpContent::Create(const std::shared_ptr<HelpContentData>& data, engine::Transform* parent) {
    auto* tmpl = engine::Resources::Load<engine::Template>(TEMPLATE_PATH);
    auto* go = tmpl ? engine::Instantiate(*tmpl, parent) : nullptr;
    auto* section = go ? go->GetComponent<HelpContent>() : nullptr;
    // Covers a template that failed to load, a failed instantiation and an instance without the
    // component; only the last leaves an object to destroy.
    if (!section) {
        engine::Log::Error("the help section template \"{}\" is missing or has no HelpContent",
                           TEMPLATE_PATH);
        if (go) engine::DestroyImmediate(go);
        return nullptr;
    }
    if (auto* t = section->name.Get()) t->SetText(data ? data->GetName() : std::string());
    section->list.clear();
    section->isSubContentActive = false;
    section->Prepare();
    // Null data still yields a section, with an empty name and no rows.
    if (data)
        for (const auto& rowData : data->GetSubContentDataList())
            if (auto* row = HelpSubContent::Create(rowData, parent)) section->list.emplace_back(row);
    // Must come after the rows are created, because it subscribes to what is in the list at that
    // moment. A second call would make each press emit twice.
    section->Initialize();
    return section;
}

void HelpContent::Initialize() {
    engine::Ref<HelpContent> self(this);
    for (auto& ref : list) {
        auto* row = ref.Get();
        if (!row) continue;
        row->OnButtonChanged()
            .Subscribe([self](const std::shared_ptr<HelpSubContentData>& d) {
                if (auto* s = self.Get()) s->pushSubContentButtonSubject.Emit(d);
            })
            .AddTo(this);
    }
}

void HelpContent::Prepare() {
    if (auto* up = helpListTriangleUp.Get()) up->SetActive(isSubContentActive);
    if (auto* down = helpListTriangleDown.Get()) down->SetActive(!isSubContentActive);
    // Rows are siblings of the section rather than its children, so each one has to be shown or
    // hidden individually.
    for (auto& ref : list) {
        if (auto* row = ref.Get()) {
            if (isSubContentActive)
                row->Show();
            else
                row->Hide();
        }
    }
}

void HelpContent::PushButton() {
    isSubContentActive = !isSubContentActive;
    Prepare();
}

void HelpContent::HideSubContent() {
    isSubContentActive = false;
    Prepare();
}

void HelpContent::Awake() {
    // A button assigned in the template wins; otherwise one on the same object is used. With
    // neither, BindClick returns without subscribing.
    if (!button) button = engine::Ref<engine::Button>(GetGameObject()->GetComponent<engine::Button>());
    BindClick(button, this, &HelpContent::PushButton);
}

void HelpContent::VisitFields(engine::FieldVisitor& v) {
    v.Field("name", name);
    v.Field("helpListTriangleDown", helpListTriangleDown);
    v.Field("helpListTriangleUp", helpListTriangleUp);
    v.Field("button", button);
}

}  // namespace mirova

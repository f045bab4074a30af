/*
 * Builds the help sections from the data list and merges their row presses into one stream for the
 * panel. Prepare clears the old sections, creates the new ones and then subscribes to each.
 */
#include "app/home/views/HomeViewHelp.h"

#include "app/home/views/HelpContent.h"
#include "app/home/views/HelpDetailDialogue.h"
#include "app/ui/help/HelpContentDataList.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace mirova {

void HomeViewHelp::Prepare(const HelpContentDataList& dataList) {
    DeleteHelpContentList();
    auto* parent = helpContentParent ? helpContentParent->GetTransform() : GetTransform();
    // A section that could not be made is left out, so the loop below meets no null entries.
    for (const auto& section : dataList.GetArray())
        if (auto* made = HelpContent::Create(section, parent)) list.emplace_back(made);
    engine::Ref<HomeViewHelp> self(this);
    for (auto& ref : list) {
        ref->OnButtonChanged()
            .Subscribe([self](const std::shared_ptr<HelpSubContentData>& d) {
                // Passes on the pressed row's data unchanged, so a listener subscribes once to the
                // panel and not to each section.
                if (auto* v = self.Get()) v->pushSubContentButtonSubject.Emit(d);
            })
            .AddTo(this);
    }
}

void HomeViewHelp::DeleteHelpContentList() {
    if (auto* parent = helpContentParent.Get()) {
        // Taken off the container at once so a rebuild in the same frame starts empty.
        std::vector<engine::GameObject*> children;
        // Copied first because destroying a child alters the collection being walked.
        for (auto& c : parent->GetGameObject()->Children()) children.push_back(c.get());
        for (auto* c : children) engine::DestroyImmediate(c);
    }
    // Drops the references to the destroyed sections.
    list.clear();
}

void HomeViewHelp::HideAllSubContent() {
    for (auto& ref : list)
        if (auto* section = ref.Get()) section->HideSubContent();
}

void HomeViewHelp::VisitFields(engine::FieldVisitor& v) {
    ViewWithCloseButton::VisitFields(v);
    v.Field("helpContentParent", helpContentParent);
    v.Field("helpDetailDialogue", helpDetailDialogue);
}

}  // namespace mirova

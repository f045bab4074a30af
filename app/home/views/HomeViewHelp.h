/*
 * Declares a panel that owns a list of help sections and one stream of row presses. Prepare must
 * run before GetList or HideAllSubContent has anything to work on.
 */
#pragma once

#include <memory>
#include <vector>

#include "app/home/views/LazySubject.h"
#include "app/ui/ViewWithCloseButton.h"
#include "app/ui/help/HelpSubContentData.h"

namespace engine {
class RectTransform;
}

namespace mirova {

class HelpContent;
class HelpContentDataList;
class HelpDetailDialogue;

// The help panel: the sections of the help table with their rows, rebuilt on every Prepare.
class HomeViewHelp : public ViewWithCloseButton {
public:
    engine::Ref<engine::RectTransform> helpContentParent;
    engine::Ref<HelpDetailDialogue> helpDetailDialogue;

    // Calling it again replaces the sections, so do not keep pointers to old ones across calls.
    void Prepare(const HelpContentDataList& dataList);
    void DeleteHelpContentList();
    // Hides the rows of the sections; the sections themselves stay.
    void HideAllSubContent();
    const engine::Subject<std::shared_ptr<HelpSubContentData>>& OnSubContentButtonChanged() {
        return pushSubContentButtonSubject.Get();
    }
    HelpDetailDialogue* GetHelpDetailDialogue() const { return helpDetailDialogue.Get(); }
    const std::vector<engine::Ref<HelpContent>>& GetList() const { return list; }

    void VisitFields(engine::FieldVisitor& v) override;

private:
    // In the order of the data list, without sections that failed to build.
    std::vector<engine::Ref<HelpContent>> list;
    LazySubject<std::shared_ptr<HelpSubContentData>> pushSubContentButtonSubject;
};

}  // namespace mirova

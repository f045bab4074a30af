/*
 * Declares a costume list that keeps its buttons and its pick apart: the entries pair each button
 * with the datum it was made from, while the pick sits in a reactive property that other code can
 * read or observe.
 */
#pragma once

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "app/assets/GroupType.h"
#include "app/characters/ClothSelectThumbnailButtonData.h"
#include "app/characters/ClothSelectThumbnailButtonDataList.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/rx/Subject.h"

namespace engine {
class RectTransform;
}

namespace mirova {

class SelectThumbnailButton;

// The costume picker: one character's costumes with one pick (an observable
// property); a rebuild for the same character keeps the pick's costume marked.
class ClothContentList : public engine::Component {
public:
    using DataPtr = std::shared_ptr<ClothSelectThumbnailButtonData>;
    using Entry = std::pair<engine::Ref<SelectThumbnailButton>, DataPtr>;

    engine::Ref<engine::RectTransform> scrollContent;
    GroupType groupType = GroupType::InstanceDefault();

    // An empty group means the default group, not all groups.
    void Generate(const ClothSelectThumbnailButtonDataList& dataList, std::optional<GroupType> group,
                  bool isToggleGroupType);
    void PushCharacterButton(const DataPtr& datum);

    const DataPtr& GetSelectedClothSelectThumbnailButtonData() const {
        return selectedClothSelectThumbnailButtonData.Value();
    }
    // Hands out the property itself, so setting a value through it changes the pick without the
    // button refresh that PushCharacterButton does.
    engine::ReactiveProperty<DataPtr>& GetSelectedDataReactiveProperty() {
        return selectedClothSelectThumbnailButtonData;
    }
    void Show();
    void Hide();
    bool IsActive() const;
    const std::vector<Entry>& GetList() const { return list; }

    void VisitFields(engine::FieldVisitor& v) override;

private:
    engine::ReactiveProperty<DataPtr> selectedClothSelectThumbnailButtonData{DataPtr(), true};
    // Filled by Generate; a later push reads the assets from these entries but does not replace
    // their data.
    std::vector<Entry> list;
};

}  // namespace mirova

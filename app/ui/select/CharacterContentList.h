/*
 * Declares a component that keeps a row of character buttons paired with their data and a strip of
 * buttons stored without it. Callers generate the buttons first, then push picks or favourite
 * changes, and read or observe the pick through one property. Generating again discards the
 * buttons of both places.
 */
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "app/assets/Character.h"
#include "app/assets/GroupType.h"
#include "app/characters/CharacterSelectThumbnailButtonData.h"
#include "app/characters/CharacterSelectThumbnailButtonDataList.h"
#include "app/ui/select/FavoriteButtonData.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/rx/Subject.h"

namespace engine {
class GameObject;
class RectTransform;
class ScrollRect;
}  // namespace engine

namespace mirova {

class SelectThumbnailButton;

// The character picker: a row of the group's characters with one pick (an
// observable property), and a favourites strip with copies of the buttons of
// the characters marked favourite, ordered by character id.
class CharacterContentList : public engine::Component {
public:
    using DataPtr = std::shared_ptr<CharacterSelectThumbnailButtonData>;
    using Entry = std::pair<engine::Ref<SelectThumbnailButton>, DataPtr>;

    engine::Ref<engine::RectTransform> scrollContent;
    engine::Ref<engine::RectTransform> favoriteScrollContent;
    engine::Ref<engine::ScrollRect> scrollRect;
    std::vector<engine::Ref<engine::GameObject>> FavoriteViewObjects;

    // The flag reaches only the strip copies made during generation, as their needSelectedView.
    // Row buttons and copies added later by PushFavoriteButton get true.
    void GenerateCharactersButton(const CharacterSelectThumbnailButtonDataList& dataList,
                                  const GroupType& group, bool isToggleGroupType);
    void PushCharacterButton(const DataPtr& datum);
    // Picks that character's entry of the list (it must be there).
    void PushCharacterButton(const Character& character);
    void PushFavoriteButton(const FavoriteButtonData& change);

    // The pointer is null until something has been picked. The reference follows the property, so
    // copy it to keep a pick across changes.
    const DataPtr& GetSelectedCharacterForListView() const {
        return selectedCharacterSelectThumbnailButtonData.Value();
    }
    // Setting a value through this reference notifies observers but does not prepare the buttons;
    // PushCharacterButton does both.
    engine::ReactiveProperty<DataPtr>& GetSelectedDataReactiveProperty() {
        return selectedCharacterSelectThumbnailButtonData;
    }

    void Show();
    void Hide();
    bool IsActive() const;
    void ResetPosition();
    void ShowOrHideFavoriteViewIfNeed();

    // The references in both lists may be dead once a button is destroyed elsewhere, so test them
    // before use.
    const std::vector<Entry>& GetList() const { return list; }
    const std::vector<engine::Ref<SelectThumbnailButton>>& GetFavoriteButtonList() const {
        return favoriteButtonList;
    }

    void VisitFields(engine::FieldVisitor& v) override;

private:
    SelectThumbnailButton* MakeButton(const DataPtr& datum, engine::RectTransform* container,
                                      bool needSelectedView);
    void AddStripCopy(const DataPtr& datum, bool needSelectedView);
    void FavoriteViewOn();
    void FavoriteViewOff();
    void RefreshFavoriteMarks();
    bool HasStripButtons() const;

    engine::ReactiveProperty<DataPtr> selectedCharacterSelectThumbnailButtonData{DataPtr(), true};
    // Each entry has a datum with a character, because generation skips the others;
    // PushCharacterButton relies on that and does not check the datum.
    std::vector<Entry> list;
    std::vector<engine::Ref<SelectThumbnailButton>> favoriteButtonList;
};

}  // namespace mirova

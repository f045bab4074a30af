/*
 * Builds the character row and the favourites strip and keeps the two in step. Generation filters
 * the data by group, makes the row, then copies the buttons marked favourite into the strip.
 * Buttons in both places report to the same handlers: a pick goes into the observable property and
 * the live buttons are prepared anew, while a favourite change adds or removes a strip copy. The
 * strip shows if it holds a live button, though Hide turns it off regardless.
 */
#include "app/ui/select/CharacterContentList.h"

#include <algorithm>

#include "app/characters/GenerateCharacterSelectThumbnailButtonData.h"
#include "app/ui/select/DestroyChildren.h"
#include "app/ui/select/SelectThumbnailButton.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace mirova {

namespace {

// Buttons without data or character get the empty id, so sorting and searching need no null checks
// of their own.
int CharacterIdOf(const SelectThumbnailButton& button) {
    const auto& data = button.GetData();
    return data && data->GetCharacter() ? data->GetCharacter()->CharacterId() : Character::EMPTY_CHARACTER_ID;
}

}  // namespace

void CharacterContentList::VisitFields(engine::FieldVisitor& v) {
    v.Field("scrollContent", scrollContent);
    v.Field("favoriteScrollContent", favoriteScrollContent);
    v.Field("scrollRect", scrollRect);
    v.Field("FavoriteViewObjects", FavoriteViewObjects);
}

// Returns null when no button could be made, which callers must check. The handlers test their
// reference to the list, as a button may report after the list is gone.
SelectThumbnailButton* CharacterContentList::MakeButton(const DataPtr& datum,
                                                        engine::RectTransform* container,
                                                        bool needSelectedView) {
    auto* button = SelectThumbnailButton::Create(datum, container, needSelectedView);
    if (!button) return nullptr;
    engine::Ref<CharacterContentList> self(this);
    auto* owner = button->GetGameObject();
    // Pushes pick the datum the button was made from; bindings go with the button.
    button->OnButtonChanged()
        .Subscribe([self, datum](const std::shared_ptr<ISelectThumbnailButtonData>&) {
            if (self) self->PushCharacterButton(datum);
        })
        .AddTo(owner);
    button->OnFavoriteButtonChanged()
        .Subscribe([self](const FavoriteButtonData& change) {
            if (self) self->PushFavoriteButton(change);
        })
        .AddTo(owner);
    return button;
}

void CharacterContentList::GenerateCharactersButton(const CharacterSelectThumbnailButtonDataList& dataList,
                                                    const GroupType& group, bool isToggleGroupType) {
    DestroyChildren(scrollContent.Get());
    DestroyChildren(favoriteScrollContent.Get());
    list.clear();
    favoriteButtonList.clear();
    // Called once both lists are empty, so the refresh inside it does not touch the buttons just
    // destroyed.
    FavoriteViewOff();

    for (const auto& datum : dataList.GetList()) {
        if (!datum || !datum->GetCharacter() || !group.IsSame(datum->GetCharacter()->OfficeType())) continue;
        auto* button = MakeButton(datum, scrollContent.Get(), true);
        if (!button) continue;
        list.emplace_back(engine::Ref<SelectThumbnailButton>(button), datum);
        // With several selected data the last one wins: if the first and third are selected, the
        // third stays. With none selected the earlier pick is kept. Observers run while the row is
        // still being built.
        if (datum->IsSelected()) selectedCharacterSelectThumbnailButtonData.SetValue(datum);
    }
    // The mark is read from the finished button's switch, not from the datum, so this needs the
    // row to exist. Copies follow the row's order here; sorting by id happens when a favourite is
    // added later.
    for (const auto& [button, datum] : list) {
        if (button && button->GetFavoriteSwitchButton() && button->GetFavoriteSwitchButton()->IsFavorite())
            AddStripCopy(datum, isToggleGroupType);
    }
    if (HasStripButtons()) FavoriteViewOn();
}

void CharacterContentList::AddStripCopy(const DataPtr& datum, bool needSelectedView) {
    if (auto* copy = MakeButton(datum, favoriteScrollContent.Get(), needSelectedView))
        favoriteButtonList.emplace_back(copy);
}

void CharacterContentList::PushCharacterButton(const DataPtr& datum) {
    // The property is set before the buttons are prepared, so observers see the new pick while the
    // buttons still show the old one. A null datum clears the pick and leaves the buttons
    // generated without one.
    selectedCharacterSelectThumbnailButtonData.SetValue(datum);
    const Character* pick = datum ? datum->GetCharacter().get() : nullptr;
    for (const auto& [button, entry] : list) {
        if (button)
            button->Prepare(GenerateCharacterSelectThumbnailButtonData::Generate(entry->GetCharacter(), pick),
                            true);
    }
    // Strip copies are stored without a datum, so the character is taken from what the button
    // holds at the moment.
    for (const auto& button : favoriteButtonList) {
        if (!button || !button->GetData()) continue;
        button->Prepare(
            GenerateCharacterSelectThumbnailButtonData::Generate(button->GetData()->GetCharacter(), pick),
            true);
    }
}

// Goes through the entry's own datum. If the character is not in the row, the pick stays
// unchanged.
void CharacterContentList::PushCharacterButton(const Character& character) {
    for (const auto& [button, datum] : list) {
        if (datum->GetCharacter() && datum->GetCharacter()->IsSame(character)) {
            PushCharacterButton(datum);
            return;
        }
    }
}

void CharacterContentList::PushFavoriteButton(const FavoriteButtonData& change) {
    const auto character = change.data ? change.data->GetCharacter() : nullptr;
    if (!character) return;
    if (change.isFavorite) {
        auto datum = std::dynamic_pointer_cast<CharacterSelectThumbnailButtonData>(change.data);
        // Data of another kind is replaced by a datum generated without a pick.
        if (!datum) datum = GenerateCharacterSelectThumbnailButtonData::Generate(character, nullptr);
        AddStripCopy(datum, true);
        // Orders by character id: with 10 and 30 in the strip, a new 20 is appended and then moves
        // between them. Equal ids keep their order.
        std::stable_sort(
            favoriteButtonList.begin(), favoriteButtonList.end(),
            [](const engine::Ref<SelectThumbnailButton>& a, const engine::Ref<SelectThumbnailButton>& b) {
                return a && b && CharacterIdOf(*a) < CharacterIdOf(*b);
            });
        // Children are put in the order of the vector. Dead references use up no index, so the
        // live buttons get 0, 1, 2 without gaps.
        int index = 0;
        for (const auto& button : favoriteButtonList)
            if (button) button->GetTransform()->SetSiblingIndex(index++);
    } else {
        auto it = std::find_if(favoriteButtonList.begin(), favoriteButtonList.end(),
                               [&](const engine::Ref<SelectThumbnailButton>& b) {
                                   return b && CharacterIdOf(*b) == character->CharacterId();
                               });
        if (it != favoriteButtonList.end()) {
            // Destroyed before the erase, because the iterator is the way to the object. Only the
            // first copy with this id is removed.
            engine::Destroy(it->Get()->GetGameObject());
            favoriteButtonList.erase(it);
        }
        // The change may have come from the strip copy, in which case the row's button for the
        // same character has to reread its mark.
        for (const auto& [button, datum] : list)
            if (button && button->GetFavoriteSwitchButton())
                button->GetFavoriteSwitchButton()->UpdateByPreference();
    }
    // Runs after both branches: the first favourite brings the strip up, and removing the last one
    // hides it.
    ShowOrHideFavoriteViewIfNeed();
}

// Counts live references only, so a vector of destroyed buttons is the same as an empty strip.
bool CharacterContentList::HasStripButtons() const {
    return std::any_of(favoriteButtonList.begin(), favoriteButtonList.end(),
                       [](const engine::Ref<SelectThumbnailButton>& b) { return static_cast<bool>(b); });
}

void CharacterContentList::RefreshFavoriteMarks() {
    for (const auto& [button, datum] : list)
        if (button && button->GetFavoriteSwitchButton())
            button->GetFavoriteSwitchButton()->UpdateByPreference();
    for (const auto& button : favoriteButtonList)
        if (button && button->GetFavoriteSwitchButton())
            button->GetFavoriteSwitchButton()->UpdateByPreference();
}

void CharacterContentList::FavoriteViewOn() {
    if (favoriteScrollContent) favoriteScrollContent->GetGameObject()->SetActive(true);
    for (const auto& o : FavoriteViewObjects)
        if (o) o->SetActive(true);
    RefreshFavoriteMarks();
}

void CharacterContentList::FavoriteViewOff() {
    for (const auto& o : FavoriteViewObjects)
        if (o) o->SetActive(false);
    // The marks are refreshed before the container is switched off, whereas FavoriteViewOn
    // refreshes them after switching it on.
    RefreshFavoriteMarks();
    if (favoriteScrollContent) favoriteScrollContent->GetGameObject()->SetActive(false);
}

void CharacterContentList::ShowOrHideFavoriteViewIfNeed() {
    if (HasStripButtons()) {
        FavoriteViewOn();
    } else {
        FavoriteViewOff();
    }
}

void CharacterContentList::Show() {
    if (scrollContent) scrollContent->GetGameObject()->SetActive(true);
    ShowOrHideFavoriteViewIfNeed();
}

void CharacterContentList::Hide() {
    if (scrollContent) scrollContent->GetGameObject()->SetActive(false);
    FavoriteViewOff();
}

bool CharacterContentList::IsActive() const {
    // Looks at the row's own flag, not at its parents, and is false when there is no container.
    return scrollContent && scrollContent->GetGameObject()->ActiveSelf();
}

void CharacterContentList::ResetPosition() {
    // The layout is brought up to date first, so that the scroll to the top works with the height
    // of the current buttons.
    if (scrollContent) engine::LayoutRebuilder::ForceRebuildLayoutImmediate(scrollContent.Get());
    if (scrollRect) scrollRect->ScrollToTop();
}

}  // namespace mirova

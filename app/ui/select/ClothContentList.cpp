/*
 * Fills a scroll container with one thumbnail button for each costume whose character belongs to
 * the requested group, and keeps the picked datum in an observable property. Generate rebuilds the
 * buttons and routes their pushes to PushCharacterButton, which publishes the new pick and then
 * prepares the listed buttons again so that their marks follow it.
 */
#include "app/ui/select/ClothContentList.h"

#include "app/characters/GenerateClothSelectThumbnailButtonData.h"
#include "app/ui/select/DestroyChildren.h"
#include "app/ui/select/SelectThumbnailButton.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace mirova {

void ClothContentList::VisitFields(engine::FieldVisitor& v) {
    v.Field("scrollContent", scrollContent);
}

void ClothContentList::Generate(const ClothSelectThumbnailButtonDataList& dataList,
                                std::optional<GroupType> group, bool) {
    // Held by value: the loop below may set the property while the old pick's asset is still
    // needed for later entries.
    const DataPtr pick = selectedClothSelectThumbnailButtonData.Value();
    const auto& character = dataList.GetCharacter();
    const bool keepPick =
        pick && pick->GetCharacter() && character && pick->GetCharacter()->IsSame(*character);

    // The old buttons live until the end of the frame, so the list is emptied at once to keep
    // PushCharacterButton away from them.
    DestroyChildren(scrollContent.Get());
    list.clear();
    groupType = group.value_or(GroupType::InstanceDefault());

    for (const auto& original : dataList.GetList()) {
        if (!original || !original->GetCharacter() ||
            !groupType.IsSame(original->GetCharacter()->OfficeType()))
            continue;
        // For the same character, the datum is built anew against the old pick's asset; otherwise
        // the list's own datum and its selection state are used.
        DataPtr datum = keepPick ? GenerateClothSelectThumbnailButtonData::Generate(
                                       original->GetCharacter(), original->GetAsset(), pick->GetAsset().get())
                                 : original;
        auto* button = SelectThumbnailButton::Create(datum, scrollContent.Get(), true);
        if (!button) continue;
        engine::Ref<ClothContentList> self(this);
        button->OnButtonChanged()
            .Subscribe([self, datum](const std::shared_ptr<ISelectThumbnailButtonData>&) {
                if (self) self->PushCharacterButton(datum);
            })
            .AddTo(button->GetGameObject());
        list.emplace_back(engine::Ref<SelectThumbnailButton>(button), datum);
        if (datum->IsSelected()) selectedClothSelectThumbnailButtonData.SetValue(datum);
    }
}

void ClothContentList::PushCharacterButton(const DataPtr& datum) {
    // A null datum clears the pick but leaves the buttons' marks as they are.
    selectedClothSelectThumbnailButtonData.SetValue(datum);
    if (!datum) return;
    for (const auto& [button, entry] : list) {
        if (!button) continue;
        button->Prepare(GenerateClothSelectThumbnailButtonData::Generate(
                            datum->GetCharacter(), entry->GetAsset(), datum->GetAsset().get()),
                        true);
    }
}

void ClothContentList::Show() {
    if (scrollContent) scrollContent->GetGameObject()->SetActive(true);
}
void ClothContentList::Hide() {
    if (scrollContent) scrollContent->GetGameObject()->SetActive(false);
}
bool ClothContentList::IsActive() const {
    return scrollContent && scrollContent->GetGameObject()->ActiveSelf();
}

}  // namespace mirova

/*
 * Sorts a character's assets into one menu list per kind, marks the costume and background in use,
 * and orders each list by index. CreateInstanceForCurrentData fills in what the caller left out
 * from the shared hub, newInstance finds the worn costume through the viewport, and the
 * constructor builds the lists. Costumes come from the character itself, the other kinds from the
 * asset list.
 */
#include "app/assets/PlayerObtainedCharacterAssetForListViews.h"

#include <algorithm>

#include "app/assets/SpecialParam.h"
#include "app/frame/CommonDataProvider.h"

namespace mirova {

namespace {
void SortByIndex(PlayerObtainedCharacterAssetForListViews::List& list) {
    // Needs entries with an asset, which the null tests in the constructor ensure. Being stable,
    // it keeps equal indexes in their arrival order: A 3, B 1, C 3 becomes B, A, C.
    std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) {
        return a.GetAsset()->GetIndex() < b.GetAsset()->GetIndex();
    });
}
}  // namespace

PlayerObtainedCharacterAssetForListViews::PlayerObtainedCharacterAssetForListViews(
    const CharacterAssets& characterAssets, AssetPtr selectedBackgroundAsset, AssetPtr selectedCharacterAsset)
    : character(characterAssets.GetCharacter()),
      selectedCharacterAsset(std::move(selectedCharacterAsset)),
      backgroundAsset(std::move(selectedBackgroundAsset)) {
    // The this-> is needed: the parameter of the same name has been moved from and no longer holds
    // the asset.
    const Asset* costume = this->selectedCharacterAsset.get();
    const Asset* background = backgroundAsset.get();
    // Without a character the costume list stays empty, while the other kinds are still filled.
    if (character) {
        for (const auto& a : character->VrmAssets()) {
            if (a)
                vrmAssets.push_back(
                    PlayerObtainedCharacterAssetForListView::InstanceByAssetAndSelectedAsset(a, costume));
        }
    }
    for (const auto& a : characterAssets.GetAssets()->GetList()) {
        if (!a) continue;
        // An asset lands in the first kind that matches; one of no kind tested here is left out.
        const AssetType& type = a->GetAssetType();
        if (type.IsMotion()) {
            motionAssets.push_back(PlayerObtainedCharacterAssetForListView::InstanceByAsset(a));
        } else if (type.IsBackGround()) {
            backGroundAssets.push_back(
                PlayerObtainedCharacterAssetForListView::InstanceByAssetAndSelectedAsset(a, background));
        } else if (type.IsFacial()) {
            facialAssets.push_back(PlayerObtainedCharacterAssetForListView::InstanceByAsset(a));
        } else if (type.IsPose()) {
            poseAssets.push_back(PlayerObtainedCharacterAssetForListView::InstanceByAsset(a));
        } else if (type.IsSpecial()) {
            // With no costume shown there is no id to test; the empty block
            // list lets every performance play, so the test uses -1.
            const int costumeId = costume ? costume->GetAssetId() : Asset::EMPTY_ID;
            if (SpecialParam::Instance(a.get()).CanPlayByCharacterAssetId(costumeId)) {
                specialAssets.push_back(PlayerObtainedCharacterAssetForListView::InstanceByAsset(a));
            }
        }
    }
    for (List* l :
         {&vrmAssets, &motionAssets, &backGroundAssets, &facialAssets, &poseAssets, &specialAssets}) {
        SortByIndex(*l);
    }
}

std::shared_ptr<PlayerObtainedCharacterAssetForListViews>
PlayerObtainedCharacterAssetForListViews::newInstance(const CharacterAssets& characterAssets,
                                                      AssetPtr selectedBackgroundAsset,
                                                      engine::Object* viewport) {
    // CostumeOfViewport is tested as well because calling an empty std::function throws.
    AssetPtr costume = (viewport && CostumeOfViewport) ? CostumeOfViewport(viewport) : nullptr;
    return std::make_shared<PlayerObtainedCharacterAssetForListViews>(
        characterAssets, std::move(selectedBackgroundAsset), std::move(costume));
}

std::shared_ptr<PlayerObtainedCharacterAssetForListViews>
PlayerObtainedCharacterAssetForListViews::CreateInstanceForCurrentData(
    std::shared_ptr<CharacterAssets> characterAssets) {
    auto& hub = CommonDataProvider::Instance();
    // The caller's assets win, then the hub's, then the default set.
    if (!characterAssets) characterAssets = hub.DisplayCharacterAssets();
    if (!characterAssets) characterAssets = CharacterAssets::InstanceDefault();
    return newInstance(*characterAssets, hub.CurrentBackgroundAsset(),
                       hub.CurrentCharacterVrmDisplay.GetObject());
}

}  // namespace mirova

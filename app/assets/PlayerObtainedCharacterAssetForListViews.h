#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "app/assets/Asset.h"
#include "app/assets/Character.h"
#include "app/assets/CharacterAssets.h"
#include "app/assets/PlayerObtainedCharacterAssetForListView.h"

namespace engine {
class Object;
}

namespace mirova {

// The displayed character's owned assets as one list model per kind, for the menus.
class PlayerObtainedCharacterAssetForListViews {
public:
    using List = std::vector<PlayerObtainedCharacterAssetForListView>;

    PlayerObtainedCharacterAssetForListViews(const CharacterAssets& characterAssets,
                                             AssetPtr selectedBackgroundAsset,
                                             AssetPtr selectedCharacterAsset);

    // The selected costume is the one the viewport's character wears: asked of
    // CostumeOfViewport (set by the character module), none without a viewport.
    static std::shared_ptr<PlayerObtainedCharacterAssetForListViews> newInstance(
        const CharacterAssets& characterAssets, AssetPtr selectedBackgroundAsset, engine::Object* viewport);
    // With the hub's displayed character assets when none are given, and the
    // hub's current background and viewport.
    static std::shared_ptr<PlayerObtainedCharacterAssetForListViews> CreateInstanceForCurrentData(
        std::shared_ptr<CharacterAssets> characterAssets);

    // The costume asset a viewport shows (nullptr when it shows none). The
    // character viewport fills this in; until then no costume counts as selected.
    static inline std::function<AssetPtr(engine::Object* viewport)> CostumeOfViewport;

    // Both the facial and the pose list have an entry.
    bool VerifyList() const { return !facialAssets.empty() && !poseAssets.empty(); }

    const List& GetVrmAssets() const { return vrmAssets; }
    const List& GetVoiceAssets() const { return voiceAssets; }
    const List& GetMotionAssets() const { return motionAssets; }
    const List& GetStoryAssets() const { return storyAssets; }
    const List& GetBackGroundAssets() const { return backGroundAssets; }
    const List& GetFacialAssets() const { return facialAssets; }
    const List& GetPoseAssets() const { return poseAssets; }
    const List& GetSpecialAssets() const { return specialAssets; }
    const std::shared_ptr<Character>& GetCharacter() const { return character; }
    const AssetPtr& GetBackgroundAsset() const { return backgroundAsset; }
    const AssetPtr& GetSelectedCharacterAsset() const { return selectedCharacterAsset; }

private:
    std::shared_ptr<Character> character;
    AssetPtr selectedCharacterAsset;
    AssetPtr backgroundAsset;
    List vrmAssets, voiceAssets, motionAssets, storyAssets, backGroundAssets, facialAssets, poseAssets,
        specialAssets;
};

}  // namespace mirova

#pragma once

#include <functional>
#include <map>
#include <string>

#include "app/assets/Asset.h"
#include "app/assets/PlayerObtainedCharacterAssetForListView.h"
#include "app/characters/FaceType.h"
#include "engine/core/Component.h"
#include "engine/rx/Subject.h"

namespace mirova {

class CharacterVrm;

// Sets the character's facial expressions on its face meshes: from a facial
// asset (kind 7), or by a face type resolved to an owned facial asset by tag.
class FacePlayer : public engine::Component {
public:
    static inline const std::map<int, std::string> FaceTypeToTag = {
        {FaceType::FACE_TYPE_DEFAULT, "default"}, {FaceType::FACE_TYPE_SMILE, "smile"},
        {FaceType::FACE_TYPE_ANGRY, "angry"},     {FaceType::FACE_TYPE_SAD, "sad"},
        {FaceType::FACE_TYPE_ASHAMED, "ashamed"}, {FaceType::FACE_TYPE_SURPRISE, "surprise"},
    };

    bool CanPlay() const { return true; }
    // Applies a facial asset to every face mesh and then calls the action. No
    // asset: nothing. Another kind, or no face mesh: the app-wide error.
    void PlayByAsset(const AssetPtr& asset, const std::function<void()>& loadCompletedAction);
    void PlayByCharacterAsset(const PlayerObtainedCharacterAssetForListView& entry,
                              const std::function<void()>& loadCompletedAction) {
        PlayByAsset(entry.GetAsset(), loadCompletedAction);
    }
    void PlayFacialByItemId(int itemId);
    void PlayByFaceType(const FaceType& faceType);
    std::function<void()> PlayByFaceTypeAction(FaceType faceType);
    // Zeroes the face and plays the owned facial tagged "default" (when there
    // are owned lists); the playing asset becomes the empty asset.
    void Reset();
    engine::ReactiveProperty<AssetPtr>& GetReactiveProperty() { return playingAsset; }

    void Start() override;

private:
    CharacterVrm* Character();
    // The first owned facial whose record's tag contains `tag`, else nullptr.
    AssetPtr FindFacialByTag(const std::string& tag);
    void ResetAllShapes();

    engine::Ref<CharacterVrm> characterVrm;
    engine::ReactiveProperty<AssetPtr> playingAsset{Asset::InstanceEmpty()};
};

}  // namespace mirova

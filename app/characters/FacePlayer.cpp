/*
 * Puts facial assets on the character's face meshes and publishes the current one through
 * playingAsset. PlayByAsset does the work; the other ways in first look up an owned facial, by
 * item id or by the tag mapped from a face type, and hand it over. Playing by item id leaves that
 * asset published, while face types and Reset end on the empty asset. The character and its owned
 * lists may be absent, so each path checks them before use.
 */
#include "app/characters/FacePlayer.h"

#include "app/assets/PlayerObtainedCharacterAssetForListViews.h"
#include "app/characters/CharacterObject.h"
#include "app/characters/CharacterVrm.h"
#include "app/characters/FacialData.h"
#include "app/characters/ResetBlendShape.h"
#include "app/characters/SetBlendShapeWeight.h"
#include "app/frame/ErrorStateSender.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace mirova {

void FacePlayer::Start() {
    characterVrm = engine::Ref<CharacterVrm>(GetGameObject()->GetComponent<CharacterVrm>());
    playingAsset.SetValue(Asset::InstanceEmpty());
}

CharacterVrm* FacePlayer::Character() {
    // Looked up again while the reference is empty, so calls made before Start can still find the
    // character.
    if (!characterVrm) characterVrm = engine::Ref<CharacterVrm>(GetGameObject()->GetComponent<CharacterVrm>());
    return characterVrm.Get();
}

void FacePlayer::PlayByAsset(const AssetPtr& asset, const std::function<void()>& loadCompletedAction) {
    if (!asset) return;
    if (!asset->GetAssetType().IsFacial()) {
        ErrorStateSender::Instance().SendMessageError();
        return;
    }
    // Published before any mesh is touched, so it stays set even when no mesh is found and the
    // error is sent.
    playingAsset.SetValue(asset);
    int processed = 0;
    auto* character = Character();
    auto* object = character ? character->GetCharacterObject() : nullptr;
    if (object) {
        for (const auto& mesh : object->GetFaceSkinnedMeshRenderer()) {
            if (!mesh) continue;
            std::shared_ptr<const FacialData> data;
            try {
                data = asset->GetJsonObject<FacialData>();
            } catch (const std::exception& e) {
                // An unreadable record sets no weights; the face is still cleared.
                engine::Log::Warning("facial \"{}\": unreadable parameters: {}", asset->GetAssetName(), e.what());
            }
            SetBlendShapeWeight(mesh.Get(), data ? FaceBlendShapes(data->blendShapeParameters) : FaceBlendShapes())
                .Invoke();
            // Counts meshes reached, not weights set: an unreadable record still counts as loaded
            // and runs the action.
            ++processed;
        }
    }
    if (processed > 0) {
        if (loadCompletedAction) loadCompletedAction();
        return;
    }
    ErrorStateSender::Instance().SendMessageError();
}

AssetPtr FacePlayer::FindFacialByTag(const std::string& tag) {
    auto* character = Character();
    const auto& owned = character ? character->GetObtainedAssetForListViews() : nullptr;
    if (!owned) return nullptr;
    for (const auto& entry : owned->GetFacialAssets()) {
        const auto& asset = entry.GetAsset();
        if (!asset) continue;
        std::shared_ptr<const FacialData> data;
        try {
            data = asset->GetJsonObject<FacialData>();
        } catch (const std::exception&) {
            // One unreadable record must not end the search; later facials can still match.
            continue;
        }
        if (data && data->TagCheck(tag)) return asset;
    }
    return nullptr;
}

void FacePlayer::ResetAllShapes() {
    auto* character = Character();
    auto* object = character ? character->GetCharacterObject() : nullptr;
    if (object) ResetBlendShape::Instance(object->GetFaceSkinnedMeshRenderer()).Invoke();
}

void FacePlayer::PlayFacialByItemId(int itemId) {
    auto* character = Character();
    const auto& owned = character ? character->GetObtainedAssetForListViews() : nullptr;
    if (!owned) return;
    for (const auto& entry : owned->GetFacialAssets()) {
        if (entry.GetAsset() && entry.GetAsset()->IsSameItemId(itemId)) {
            PlayByAsset(entry.GetAsset(), nullptr);
            // Stops at the first match; an id that is not owned changes nothing.
            return;
        }
    }
}

void FacePlayer::PlayByFaceType(const FaceType& faceType) {
    if (faceType.IsDefault()) {
        Reset();
        return;
    }
    const auto tag = FaceTypeToTag.find(faceType.GetValue());
    if (tag == FaceTypeToTag.end()) return;
    const AssetPtr asset = FindFacialByTag(tag->second);
    if (!asset) return;
    // Cleared only once an asset is found, so an unmapped type or a missing facial leaves the
    // current face alone.
    ResetAllShapes();
    PlayByAsset(asset, [] {});
    playingAsset.SetValue(Asset::InstanceEmpty());
}

std::function<void()> FacePlayer::PlayByFaceTypeAction(FaceType faceType) {
    engine::Ref<FacePlayer> self(this);
    // The reference is resolved when the action runs, so a player gone by then makes it a no-op.
    return [self, faceType] {
        if (auto* player = self.Get()) player->PlayByFaceType(faceType);
    };
}

void FacePlayer::Reset() {
    auto* character = Character();
    if (character && character->GetObtainedAssetForListViews()) {
        const AssetPtr asset = FindFacialByTag(FaceTypeToTag.at(FaceType::FACE_TYPE_DEFAULT));
        ResetAllShapes();
        // When no facial is tagged default, the asset is null and this call returns at once,
        // leaving the face zeroed.
        PlayByAsset(asset, [] {});
    }
    playingAsset.SetValue(Asset::InstanceEmpty());
}

}  // namespace mirova

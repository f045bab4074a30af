#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/assets/Asset.h"
#include "app/assets/AssetType.h"
#include "app/assets/PlayerObtainedCharacterAssetForListView.h"
#include "app/assets/PlayerObtainedCharacterAssetForListViews.h"
#include "app/shooting/CameraViewDrawerTabs.h"
#include "app/shooting/DrawerMenuCharacterAsset.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Subject.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace mirova {

class CharacterVrm;

// The shooting screens' drawer: five tabs (facials, poses, motions,
// performances, backgrounds), each a list of the displayed character's owned
// assets as thumbnail items. It marks what the character plays and shows its
// name, and publishes item presses; the scene's states decide what a press
// does. The lists are rebuilt only when the character or its costume changes.
class CameraDrawerMenu : public engine::Component {
public:
    using Entry = PlayerObtainedCharacterAssetForListView;
    using List = PlayerObtainedCharacterAssetForListViews::List;
    using ButtonList = std::vector<engine::Ref<DrawerMenuCharacterAsset>>;
    // Reads of what each player plays now (nullptr counts as nothing).
    struct PlayingAssetGetters {
        std::function<AssetPtr()> face;
        std::function<AssetPtr()> pose;
        std::function<AssetPtr()> motion;
        std::function<AssetPtr()> special;
    };

    engine::Ref<CameraViewDrawerTabs> cameraViewDrawerTabs;
    // The name of the playing item of the shown list.
    engine::Ref<engine::Text> selectedItemName;
    // The parents of each list's items; one is active while a list is shown.
    engine::Ref<engine::GameObject> contentForFace;
    engine::Ref<engine::GameObject> contentForPose;
    engine::Ref<engine::GameObject> contentForMotion;
    engine::Ref<engine::GameObject> contentForSpecial;
    engine::Ref<engine::GameObject> contentForBackGround;

    // Pressed entries, once the stream has been read.
    const engine::Subject<Entry>& OnCharacterAssetChanged();
    void PushDrawerMenuCharacterAsset(const Entry& entry);

    // Rebuilds the five lists unless the models show the same character in
    // the same costume as the lists do.
    void PrepareByCharacterAssets(std::shared_ptr<PlayerObtainedCharacterAssetForListViews> models);
    bool NeedButtonUpdate(const PlayerObtainedCharacterAssetForListViews& models) const;
    // Replaces the items under `content` by one per entry (none: no items).
    ButtonList CreateButtons(const List* entries, engine::GameObject* content);
    // Destroys the items under `content` and clears the label and the marks.
    void DestroyBeforeCharacterAssets(engine::GameObject* content);

    // Shows that kind's list; a list that was hidden gets its marks from what plays.
    void ShowByAssetType(const AssetType& kind);
    bool IsActive(const AssetType& kind) const;
    void SetSelectedItemNameAndButton(const AssetPtr& asset);
    void SetSelectedItemNameEmpty() { SetSelectedItemNameAndButton(nullptr); }

    // Follows what the character plays, and the current background. A later
    // call ends the observations of the earlier one.
    void SubscribeVrm(CharacterVrm* characterVrm);
    // The same over plain reads; the player reads end with `playersOwner`.
    void SubscribePlayingAssets(PlayingAssetGetters getters, engine::Object* playersOwner);

    CameraViewDrawerTabs* GetCameraViewDrawerTabs() const { return cameraViewDrawerTabs.Get(); }

    const std::shared_ptr<PlayerObtainedCharacterAssetForListViews>& GetCharacterAssets() const {
        return characterAssets;
    }
    const ButtonList& GetButtonList(const AssetType& kind) const;
    const AssetPtr& GetPlayingAsset(const AssetType& kind) const;

    void VisitFields(engine::FieldVisitor& v) override;
    void OnDestroy() override;

private:
    engine::GameObject* ContentOf(const AssetType& kind) const;
    ButtonList* ButtonsOf(const AssetType& kind);
    AssetPtr* PlayingOf(const AssetType& kind);
    void OnPlayingAsset(const AssetType& kind, const AssetPtr& asset);
    void Observe(std::function<AssetPtr()> getter, engine::Object* owner, AssetType kind);

    std::optional<engine::Subject<Entry>> pushCharacterAssetSubject;
    std::shared_ptr<PlayerObtainedCharacterAssetForListViews> characterAssets;
    ButtonList faceButtonList, poseButtonList, motionButtonList, specialButtonList, backgroundButtonList;
    AssetPtr playingFaceAsset, playingPoseAsset, playingMotionAsset, playingSpecialAsset,
        playingBackGroundAsset;
    engine::CompositeDisposable vrmSubscriptions;
};

}  // namespace mirova

/*
 * Builds the drawer's five item lists, keeps their marks and label in step with what is playing,
 * and forwards item presses to one stream. PrepareByCharacterAssets fills the lists, and
 * SubscribePlayingAssets watches one getter per kind. A changed value goes through OnPlayingAsset,
 * which stores it and refreshes the display only if that kind's list is showing. ShowByAssetType
 * later uses the stored value when a hidden list is opened. The label and the marks are shared by
 * all five lists, so they describe one asset at a time.
 */
#include "app/shooting/CameraDrawerMenu.h"

#include "app/frame/CommonDataProvider.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/rx/EveryValueChanged.h"
#include "engine/ui/Text.h"

namespace mirova {

namespace {
// Lets a null asset be passed to the items as a reference; made once and shared.
const Asset& EmptyAsset() {
    static const AssetPtr empty = Asset::InstanceEmpty();
    return *empty;
}
// Models without a character get the empty id, so two such models count as the same character.
int CharacterIdOf(const PlayerObtainedCharacterAssetForListViews& models) {
    const auto& c = models.GetCharacter();
    return c ? c->CharacterId() : Character::EMPTY_CHARACTER_ID;
}
}  // namespace

const engine::Subject<CameraDrawerMenu::Entry>& CameraDrawerMenu::OnCharacterAssetChanged() {
    if (!pushCharacterAssetSubject) pushCharacterAssetSubject.emplace();
    return *pushCharacterAssetSubject;
}

void CameraDrawerMenu::PushDrawerMenuCharacterAsset(const Entry& entry) {
    if (pushCharacterAssetSubject) pushCharacterAssetSubject->OnNext(entry);
}

// The first lists always need a build. After that the character ids are compared, then the
// costumes: with equal ids, no costume on both sides gives false, a costume on one side only gives
// true, and two costumes are compared with IsSameAsset. Changes in the owned assets alone do not
// cause a rebuild.
bool CameraDrawerMenu::NeedButtonUpdate(const PlayerObtainedCharacterAssetForListViews& models) const {
    if (!characterAssets) return true;
    if (CharacterIdOf(*characterAssets) != CharacterIdOf(models)) return true;
    const auto& shown = characterAssets->GetSelectedCharacterAsset();
    const auto& next = models.GetSelectedCharacterAsset();
    if (!shown || !next) return shown != next;  // no costume on either side counts as the same only on both
    return !shown->IsSameAsset(next.get());
}

void CameraDrawerMenu::PrepareByCharacterAssets(
    std::shared_ptr<PlayerObtainedCharacterAssetForListViews> models) {
    if (!models) {
        engine::Log::Warning("the drawer was given no owned-asset lists; it keeps its lists");
        return;
    }
    if (!NeedButtonUpdate(*models)) return;
    // Stored before the lists are built, because CreateButtons gets pointers to lists that belong
    // to this model.
    characterAssets = std::move(models);
    faceButtonList = CreateButtons(&characterAssets->GetFacialAssets(), contentForFace.Get());
    poseButtonList = CreateButtons(&characterAssets->GetPoseAssets(), contentForPose.Get());
    motionButtonList = CreateButtons(&characterAssets->GetMotionAssets(), contentForMotion.Get());
    specialButtonList = CreateButtons(&characterAssets->GetSpecialAssets(), contentForSpecial.Get());
    backgroundButtonList = CreateButtons(&characterAssets->GetBackGroundAssets(), contentForBackGround.Get());
}

void CameraDrawerMenu::DestroyBeforeCharacterAssets(engine::GameObject* content) {
    if (content) {
        // The items are collected first and destroyed afterwards, so that destroying one cannot
        // disturb the walk over the children. Those already waiting for destruction are left out.
        std::vector<DrawerMenuCharacterAsset*> items;
        for (const auto& child : content->Children()) {
            auto* item = child->GetComponent<DrawerMenuCharacterAsset>();
            if (item && !child->DestroyPending()) items.push_back(item);
        }
        for (auto* item : items) item->Destroy();
    }
    // Clears the marks of all five lists, even when content is null. The stored playing assets
    // stay, so a later change or opening a hidden list can set the marks again.
    SetSelectedItemNameAndButton(nullptr);
}

CameraDrawerMenu::ButtonList CameraDrawerMenu::CreateButtons(const List* entries,
                                                             engine::GameObject* content) {
    // Old items go first, so a null entry list still empties the content.
    DestroyBeforeCharacterAssets(content);
    ButtonList made;
    if (!entries) return made;
    if (!content) {
        engine::Log::Warning("a drawer list on \"{}\" has no content to hold its items",
                             GetGameObject()->HierarchyPath());
        return made;
    }
    engine::Ref<CameraDrawerMenu> self(this);
    for (const auto& entry : *entries) {
        auto* item = DrawerMenuCharacterAsset::Create(entry, content->GetTransform());
        // A failed item is skipped, so the result can be shorter than the entries and positions in
        // the two need not match.
        if (!item) continue;
        item->OnCharacterAssetChanged()
            .Subscribe([self](const Entry& pressed) {
                if (auto* drawer = self.Get()) drawer->PushDrawerMenuCharacterAsset(pressed);
            })
            .AddTo(item->GetGameObject());
        made.emplace_back(item);
    }
    return made;
}

// Returns null for a kind outside the five. ContentOf, ButtonsOf and PlayingOf must cover the same
// kinds: ShowByAssetType checks only ContentOf before it dereferences PlayingOf.
engine::GameObject* CameraDrawerMenu::ContentOf(const AssetType& kind) const {
    if (kind.IsFacial()) return contentForFace.Get();
    if (kind.IsPose()) return contentForPose.Get();
    if (kind.IsMotion()) return contentForMotion.Get();
    if (kind.IsSpecial()) return contentForSpecial.Get();
    if (kind.IsBackGround()) return contentForBackGround.Get();
    return nullptr;
}

CameraDrawerMenu::ButtonList* CameraDrawerMenu::ButtonsOf(const AssetType& kind) {
    if (kind.IsFacial()) return &faceButtonList;
    if (kind.IsPose()) return &poseButtonList;
    if (kind.IsMotion()) return &motionButtonList;
    if (kind.IsSpecial()) return &specialButtonList;
    if (kind.IsBackGround()) return &backgroundButtonList;
    return nullptr;
}

AssetPtr* CameraDrawerMenu::PlayingOf(const AssetType& kind) {
    if (kind.IsFacial()) return &playingFaceAsset;
    if (kind.IsPose()) return &playingPoseAsset;
    if (kind.IsMotion()) return &playingMotionAsset;
    if (kind.IsSpecial()) return &playingSpecialAsset;
    if (kind.IsBackGround()) return &playingBackGroundAsset;
    return nullptr;
}

const CameraDrawerMenu::ButtonList& CameraDrawerMenu::GetButtonList(const AssetType& kind) const {
    static const ButtonList none;
    // The cast only reuses the non-const lookup, which changes nothing; callers still get a const
    // list.
    auto* list = const_cast<CameraDrawerMenu*>(this)->ButtonsOf(kind);
    return list ? *list : none;
}

const AssetPtr& CameraDrawerMenu::GetPlayingAsset(const AssetType& kind) const {
    static const AssetPtr none;
    auto* playing = const_cast<CameraDrawerMenu*>(this)->PlayingOf(kind);
    return playing ? *playing : none;
}

bool CameraDrawerMenu::IsActive(const AssetType& kind) const {
    auto* content = ContentOf(kind);
    return content && content->ActiveSelf();
}

void CameraDrawerMenu::ShowByAssetType(const AssetType& kind) {
    auto* target = ContentOf(kind);
    if (!target) {
        engine::Log::Warning("the drawer has no list for asset kind {}", kind.ToInt());
        return;
    }
    // Read before the loop, which activates the target. With poses showing, choosing facials hides
    // the poses and marks the playing face; choosing facials again returns early and leaves label
    // and marks alone.
    const bool wasActive = IsActive(kind);
    for (auto* content : {contentForFace.Get(), contentForPose.Get(), contentForMotion.Get(),
                          contentForSpecial.Get(), contentForBackGround.Get()}) {
        if (content) content->SetActive(content == target);
    }
    if (wasActive) return;
    SetSelectedItemNameAndButton(*PlayingOf(kind));
}

// A null asset is treated as the empty one, which blanks the label. Items in hidden lists are
// updated too, and refs to destroyed items are skipped.
void CameraDrawerMenu::SetSelectedItemNameAndButton(const AssetPtr& asset) {
    const Asset& shown = asset ? *asset : EmptyAsset();
    if (auto* label = selectedItemName.Get()) label->SetText(shown.IsEmpty() ? "" : shown.GetDisplayName());
    for (auto* list :
         {&faceButtonList, &poseButtonList, &motionButtonList, &specialButtonList, &backgroundButtonList}) {
        for (auto& ref : *list)
            if (auto* item = ref.Get()) item->UpdateSelected(shown);
    }
}

// The kind must be one of the five, as the lookup result is dereferenced unchecked. The asset is
// stored even while its list is hidden.
void CameraDrawerMenu::OnPlayingAsset(const AssetType& kind, const AssetPtr& asset) {
    *PlayingOf(kind) = asset;
    if (IsActive(kind)) SetSelectedItemNameAndButton(asset);
}

// An empty getter leaves its kind unobserved, with the last stored asset unchanged. The kind is
// taken by value because the callback outlives this call.
void CameraDrawerMenu::Observe(std::function<AssetPtr()> getter, engine::Object* owner, AssetType kind) {
    if (!getter) return;
    engine::Ref<CameraDrawerMenu> self(this);
    vrmSubscriptions.Add(engine::ObserveEveryValueChanged(std::move(getter), owner)
                             .Subscribe([self, kind](const AssetPtr& asset) {
                                 if (auto* drawer = self.Get()) drawer->OnPlayingAsset(kind, asset);
                             }));
}

void CameraDrawerMenu::SubscribePlayingAssets(PlayingAssetGetters getters, engine::Object* playersOwner) {
    // Ends the earlier observations first, so a previous character's players can no longer change
    // the marks.
    vrmSubscriptions.Clear();
    Observe(std::move(getters.face), playersOwner, AssetType::InstanceFacial());
    Observe(std::move(getters.pose), playersOwner, AssetType::InstancePose());
    Observe(std::move(getters.motion), playersOwner, AssetType::InstanceMotion());
    Observe(std::move(getters.special), playersOwner, AssetType::InstanceSpecial());
    // The background is the scene's, not the character's: it is followed
    // until the next call or the drawer's end.
    Observe([] { return CommonDataProvider::Instance().CurrentBackgroundAsset(); }, this,
            AssetType::InstanceBackGround());
}

void CameraDrawerMenu::VisitFields(engine::FieldVisitor& v) {
    v.Field("cameraViewDrawerTabs", cameraViewDrawerTabs);
    v.Field("selectedItemName", selectedItemName);
    v.Field("contentForFace", contentForFace);
    v.Field("contentForPose", contentForPose);
    v.Field("contentForMotion", contentForMotion);
    v.Field("contentForSpecial", contentForSpecial);
    v.Field("contentForBackGround", contentForBackGround);
}

void CameraDrawerMenu::OnDestroy() {
    vrmSubscriptions.Dispose();
}

}  // namespace mirova

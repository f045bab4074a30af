/*
 * Steps of the shooting scenes' state graph that reset, stop or load the shown character and carry
 * picks from the menus into output slots, the hub and the preferences. All but
 * InstanceCharacterVrmForCamera finish within OnStateBegin and move on even when the object they
 * act on is absent, so a missing display, panel or navigator does not stall the graph.
 * InstanceCharacterVrmForCamera instead waits for the viewport's load report and then follows its
 * own link.
 */
#include "app/shooting/camera/CharacterStates.h"

#include "app/assets/CharacterAssets.h"
#include "app/assets/CharactersVrmList.h"
#include "app/characters/CharacterVrmDisplayBase.h"
#include "app/characters/FacePlayer.h"
#include "app/characters/ISpecialPlayer.h"
#include "app/characters/MakeCharacterByPrefs.h"
#include "app/characters/props/PropManager.h"
#include "app/frame/ErrorStateSender.h"
#include "app/frame/api/RequestGetCharacterAssets.h"
#include "app/shooting/camera/ShootingStateAccess.h"
#include "app/shooting/select/SelectMenuAccess.h"
#include "app/ui/select/CharacterContentList.h"
#include "app/ui/select/ClothContentList.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace mirova {

void ResetCharacterPosition::OnStateBegin() {
    ICharacterVrmDisplay* display = CommonDataProvider::Instance().CurrentCharacterVrmDisplay.Get();
    if (display && display->HasVrmMover()) {
        if (IVrmMover* mover = display->GetVrmMover()) mover->ResetPosition();
    }
    TransitionNextState();
}

void StopSpecialForCamera::OnStateBegin() {
    if (CharacterVrm* vrm = CurrentCharacterVrm()) {
        ISpecialPlayer* special = vrm->GetSpecialPlayer();
        // Props and face are touched only while a performance plays, so an expression chosen
        // outside one survives this state.
        if (special && special->IsPlaying()) {
            special->StopTimeLine();
            if (auto* props = CommonDataProvider::Instance().PropManager.Get()) props->Clear();
            if (auto* face = vrm->GetFacePlayer()) face->Reset();
        }
    }
    TransitionNextState();
}

void ShowCameraMain::OnStateBegin() {
    if (auto* navigator = CurrentShootingNavigator()) navigator->GotoMain();
    TransitionNextState();
}

void InstanceCharacterVrmForCamera::OnStateBegin() {
    auto& hub = CommonDataProvider::Instance();
    auto* display = CharacterVrmDisplayBase::Instance(false);
    if (!display) {
        engine::Log::Error("{}: the scene has no character viewport", Label());
        // Without a viewport no load report can come, so the state stays here and the graph does
        // not advance.
        return;
    }
    // Stays null when the hub has no VRM list; the load is requested all the same.
    AssetPtr costume;
    if (hub.CharactersVrmList)
        costume = MakeCharacterByPrefs::MakeCharacterVrmAsset(hub.PrefsDataProvider().DisplayCharacter(),
                                                              *hub.CharactersVrmList);
    // Subscribing comes before the load request, so a report made inside that call is still
    // caught. The flag keeps a second entry from adding another handler, which would run OnLoaded
    // twice per load.
    if (!subscribed) {
        subscribed = true;
        engine::Ref<InstanceCharacterVrmForCamera> self(this);
        display->OnLoadCompleted()
            .Subscribe([self](const bool&) {
                if (auto* s = self.Get()) s->OnLoaded();
            })
            .AddTo(GetGameObject());
    }
    display->MakeCharacterVrmByDisplayCharacterVrm(hub.PlayerObtainedCharacterAssetForListViews, costume);
    hub.CurrentCharacterVrmDisplay.Set(display);
}

// The subscription outlasts the state's turn, so this can run while another state is current. The
// character is then still placed, but the graph refuses the link.
void InstanceCharacterVrmForCamera::OnLoaded() {
    auto* display = CharacterVrmDisplayBase::Instance(false);
    if (CharacterVrm* vrm = display ? display->GetCharacterVrm() : nullptr) vrm->InitializePosition();
    Transition(nextState);
}

// Character and costume are taken independently. A list with no pick does not write its slot,
// which keeps what it held before.
void PrepareUpdateCharacter::OnStateBegin() {
    if (auto* panel = CurrentSelectMenuPanel()) {
        if (auto* characters = panel->GetCharacterContentList()) {
            if (const auto& picked = characters->GetSelectedCharacterForListView())
                selectedCharacter.Set(picked->GetCharacter());
        }
        if (auto* costumes = panel->GetClothContentList()) {
            if (const auto& picked = costumes->GetSelectedClothSelectThumbnailButtonData())
                selectedCharacterVrmAsset.Set(picked->GetAsset());
        }
    }
    TransitionNextState();
}

void SaveDisplayBackgroundToPrefsForCamera::OnStateBegin() {
    auto& hub = CommonDataProvider::Instance();
    // An entry that carries no asset changes neither the stored id nor the hub's current
    // background.
    if (const AssetPtr& asset = selectedBackgroundAsset.Get().GetAsset()) {
        hub.PrefsDataProvider().DisplayBackground().BackGroundAssetId().SetValue(asset->GetAssetId());
        hub.SetCurrentBackgroundAsset(asset);
    }
    TransitionNextState();
}

void RebuildDisplayCharacterAssets::OnStateBegin() {
    try {
        // Reading, sorting and building finish before the hub is written, so a failure in any of
        // them cannot leave a half-made set there.
        auto records = RequestGetCharacterAssets::SortByCategoryAndPriority(
            RequestGetCharacterAssets::ReadBuiltInList());
        CommonDataProvider::Instance().SetDisplayCharacterAssets(
            CharacterAssets::InstanceByCharacterAsset(records));
    } catch (const std::exception& e) {
        // The built-in list could not be read: the earlier assets stay, and the user is told.
        engine::Log::Error("{}: the character-asset list could not be read: {}", Label(), e.what());
        ErrorStateSender::Instance().SendMessageError();
    }
    TransitionNextState();
}

}  // namespace mirova

/*
 * Chooses the next state from what was pressed last in the drawer. The four states differ in what
 * they read: the tab or the item, from the camera's or the AR scene's data provider. They then
 * hand the value to FollowTab or FollowKind in the base class, which turns it into at most one
 * transition. The idle listener has to store the selection before it sends the trigger that leads
 * here.
 */
#include "app/shooting/camera/SwitchStates.h"

#include "app/shooting/ARDataProvider.h"
#include "app/shooting/CameraDataProvider.h"
#include "engine/core/Log.h"

#include <string>

namespace mirova {

namespace {
// The kind's name as the enumeration spells it; a number outside it as its digits.
std::string KindName(const AssetType& kind) {
    // There is no default label, so a number outside the enumeration falls through to the digits
    // below, and a compiler can warn when a new enumerator has no case.
    switch (static_cast<EAssetType>(kind.GetValue())) {
        case EAssetType::Vrm:
            return "Vrm";
        case EAssetType::Pose:
            return "Pose";
        case EAssetType::Emotion:
            return "Emotion";
        case EAssetType::Special:
            return "Special";
        case EAssetType::BackGround:
            return "BackGround";
        case EAssetType::Thumbnail:
            return "Thumbnail";
        case EAssetType::Facial:
            return "Facial";
    }
    // If no enumerator has the value 99, for example, the log shows "99".
    return std::to_string(kind.GetValue());
}
}  // namespace

void ShootingBranchState::FollowTab(const CameraDrawerMenuType& type) {
    switch (type.ToEnum()) {
        case ECameraDrawerMenuType::Facial:
            Transition(facialSelected);
            break;
        case ECameraDrawerMenuType::Pose:
            Transition(poseSelected);
            break;
        case ECameraDrawerMenuType::Motion:
            Transition(motionSelected);
            break;
        case ECameraDrawerMenuType::Special:
            Transition(specialSelected);
            break;
        case ECameraDrawerMenuType::BackGround:
            Transition(backGroundSelected);
            break;
        // No link is followed, so leaving the state is then up to another trigger of the graph.
        default:
            break;
    }
}

void ShootingBranchState::FollowKind(const PlayerObtainedCharacterAssetForListView& entry) {
    const AssetPtr& asset = entry.GetAsset();
    // An entry without an asset has no kind to test; the state stays as it is for an unmatched
    // kind.
    if (!asset) return;
    const AssetType& kind = asset->GetAssetType();
    // The first test that holds decides and the rest are skipped: for a pose, IsFacial fails,
    // IsPose holds and poseSelected is followed.
    if (kind.IsFacial()) {
        Transition(facialSelected);
    } else if (kind.IsPose()) {
        Transition(poseSelected);
    } else if (kind.IsMotion()) {
        Transition(motionSelected);
    } else if (kind.IsSpecial()) {
        Transition(specialSelected);
    } else if (kind.IsBackGround()) {
        Transition(backGroundSelected);
    }
}

void SwitchToSelectedCameraDrawerMenuType::OnStateBegin() {
    FollowTab(CameraDataProvider::Instance().CameraDrawerMenuType);
}

void SwitchToSelectedArDrawerMenuType::OnStateBegin() {
    FollowTab(ARDataProvider::Instance().ArDrawerMenuType);
}

void SwitchToSelectedCharacterAsset::OnStateBegin() {
    FollowKind(CameraDataProvider::Instance().SelectedCharacterAsset);
}

void SwitchToSelectedCharacterAssetForAr::OnStateBegin() {
    const auto& selected = ARDataProvider::Instance().SelectedCharacterAsset;
    // The AR selection can be null, unlike the camera's, which is passed on directly. The empty
    // entry takes its place so that the code below needs no second path.
    const PlayerObtainedCharacterAssetForListView entry =
        selected ? *selected : PlayerObtainedCharacterAssetForListView::InstanceEmpty();
    // Guards the logging alone; FollowKind makes its own check of the asset.
    if (const AssetPtr& asset = entry.GetAsset()) {
        engine::Log::Info("{}", asset->GetAssetName());
        engine::Log::Info("{}", KindName(asset->GetAssetType()));
    }
    FollowKind(entry);
}

}  // namespace mirova

#pragma once

#include <functional>
#include <memory>

#include "app/assets/Asset.h"

namespace engine {
class Camera;
class Transform;
}  // namespace engine

namespace mirova {

class CharacterVrm;
class IVrmMover;
class PlayerObtainedCharacterAssetForListViews;

// The viewport that shows the displayed character with its camera rig. Scene
// states, movers and the capture code talk to the running scene's viewport
// through this contract (registered as CurrentCharacterVrmDisplay in the hub).
class ICharacterVrmDisplay {
public:
    virtual ~ICharacterVrmDisplay() = default;

    // Makes (or, in the base, only shows) the character with the preferred costume.
    virtual void MakeCharacterVrmByDisplayCharacterVrm(
        std::shared_ptr<PlayerObtainedCharacterAssetForListViews> playerObtainedCharacterAssetForListViews,
        AssetPtr displayCharacterVrmAsset) = 0;
    // The camera's own transform: its local z is the viewing distance.
    virtual engine::Transform* GetCameraDistanceTransform() = 0;
    virtual engine::Transform* GetCameraRotateTransform() = 0;
    // The pitch pivot and the yaw pivot of the view.
    virtual engine::Transform* GetCameraRotateXTransform() = 0;
    virtual engine::Transform* GetCameraRotateYTransform() = 0;
    // The translation node moved by two-finger drags (world plane z = 0).
    virtual engine::Transform* GetCameraPositionTransform() = 0;
    virtual engine::Camera* GetCamera() = 0;
    // The shown character; after DestroyCharacterVrm it is a destroyed one
    // (nullptr through this call) until the next load replaces it.
    virtual CharacterVrm* GetCharacterVrm() = 0;
    virtual bool HasVrmMover() = 0;
    virtual IVrmMover* GetVrmMover() = 0;
    // Destroys the character, then (one frame later, once unused engine assets
    // are released) calls onDestroyFinished, which may be empty.
    virtual void DestroyCharacterVrm(std::function<void()> onDestroyFinished) = 0;
    // Deactivate / activate the viewport object (the character goes with it).
    virtual void Hide() = 0;
    virtual void Show() = 0;
    // Deactivate / activate the viewport camera's object.
    virtual void HideCamera() = 0;
    virtual void ShowCamera() = 0;
};

}  // namespace mirova

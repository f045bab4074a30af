#pragma once

#include <memory>

#include "app/assets/PlayerObtainedCharacterAssetForListView.h"
#include "app/shooting/CameraDrawerMenuType.h"
#include "engine/core/Object.h"

namespace engine {
class Sprite;
}

namespace mirova {

class MediaPath;
class MovieGenerator;

// The shooting scenes' capture results and recorder, and the camera scene's
// last drawer tab and item. Made on first use; Destroy() forgets it, so the
// next use starts from the defaults. Main thread only.
class CameraDataProvider {
public:
    static CameraDataProvider& Instance();
    static void Destroy();

    // The last photo and movie files; none at first.
    std::shared_ptr<MediaPath> photoPath;
    std::shared_ptr<MediaPath> moviePath;
    // The sprite made from the last photo file.
    engine::Ref<engine::Sprite> imageSprite;
    // The scene's movie recorder, once the capture preparation has made it.
    engine::Ref<MovieGenerator> movieGenerator;

    // The drawer item pressed last: the empty entry at first.
    PlayerObtainedCharacterAssetForListView SelectedCharacterAsset =
        PlayerObtainedCharacterAssetForListView::InstanceEmpty();
    // The drawer tab pressed last: the default tab (Pose) at first.
    mirova::CameraDrawerMenuType CameraDrawerMenuType = mirova::CameraDrawerMenuType::InstanceForDefault();

    CameraDataProvider(const CameraDataProvider&) = delete;
    CameraDataProvider& operator=(const CameraDataProvider&) = delete;
    ~CameraDataProvider() = default;

private:
    CameraDataProvider() = default;
};

}  // namespace mirova

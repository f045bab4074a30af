#pragma once

#include <memory>
#include <optional>

#include <glm/vec3.hpp>

#include "app/assets/PlayerObtainedCharacterAssetForListView.h"
#include "app/shooting/CameraDrawerMenuType.h"

namespace mirova {

// The AR scene's drawer tab, last pressed item and saved character position.
// Made on first use and kept while the app runs, so a later visit to the AR
// scene starts where the last one ended. Main thread only.
class ARDataProvider {
public:
    static ARDataProvider& Instance();
    // Forgets the instance (nothing in the app calls it; tests do).
    static void Destroy();

    // The drawer item pressed last; none at first.
    std::optional<PlayerObtainedCharacterAssetForListView> SelectedCharacterAsset;
    // The drawer tab pressed last: Pose at first.
    CameraDrawerMenuType ArDrawerMenuType = CameraDrawerMenuType::InstanceForDefault();
    // The character's saved position in the AR world.
    glm::vec3 characterVrmARPosition{0.0f};

    ARDataProvider(const ARDataProvider&) = delete;
    ARDataProvider& operator=(const ARDataProvider&) = delete;
    ~ARDataProvider() = default;

private:
    ARDataProvider() = default;
};

}  // namespace mirova

#pragma once

#include <functional>
#include <memory>

#include "app/assets/AssetLoadException.h"
#include "app/characters/CharacterVrmDisplayBase.h"
#include "app/characters/touch/VrmARMover.h"

namespace mirova {

// The AR scene's viewport: the character stands on its own object, placed by
// its feet, so it stands on the plane it is put on.
class ARCharacterVrmDisplay : public CharacterVrmDisplayBase {
public:
    using LoadCompleteAction = std::function<void(CharacterVrm*)>;
    using ErrorAction = std::function<void(const AssetLoadException&)>;

    // The AR touch mover on the viewport (set in the scene).
    engine::Ref<VrmARMover> vrmARMover;

    void MakeCharacterVrmByDisplayCharacterVrm(
        std::shared_ptr<PlayerObtainedCharacterAssetForListViews> playerObtainedCharacterAssetForListViews,
        AssetPtr displayCharacterVrmAsset) override;
    // Loads one given costume; the completion (may be empty) gets the prepared
    // character, failures go to the error action.
    void MakeCharacterVrmByAsset(AssetPtr asset, LoadCompleteAction loadCompleteAction,
                                 ErrorAction errorAction);

    VrmARMover* GetVrmARMover() const { return vrmARMover.Get(); }

    void VisitFields(engine::FieldVisitor& v) override;

private:
    void PrepareAfterVrmLoaded(CharacterVrm* characterVrm);
};

}  // namespace mirova

#pragma once

#include <vector>

#include "app/frame/api/RequestGetCharacterAssets.h"
#include "app/frame/api/RequestGetCharacters.h"
#include "engine/core/Component.h"

namespace mirova {

// A development-build scene component that holds character and character-asset
// records, as a scene file gives them, for looking at in a debug scene. Nothing
// in the app fills or reads it; it is registered only in development builds.
class DebugWebRequest : public engine::Component {
public:
    std::vector<RequestGetCharacters::CharacterData> CharacterDatas;
    std::vector<RequestGetCharacterAssets::CharacterAsset> CharacterAssets;

    void VisitFields(engine::FieldVisitor& v) override;
};

}  // namespace mirova

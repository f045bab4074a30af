#pragma once

#include "app/characters/CharacterSelectThumbnailButtonData.h"
#include "app/characters/ClothSelectThumbnailButtonData.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Text;
}

namespace mirova {

// The label pair of the select menu: the names of the picked character and costume.
class SelectingItem : public engine::Component {
public:
    engine::Ref<engine::Text> selectedCharacterText;
    engine::Ref<engine::Text> selectedCostumeText;

    void UpdateByCharacterData(const CharacterSelectThumbnailButtonData& data);
    void UpdateByClothData(const ClothSelectThumbnailButtonData& data);

    void VisitFields(engine::FieldVisitor& v) override;
};

}  // namespace mirova

/*
 * Copies the name of a picked character or costume into its own text label. The two labels are
 * independent: an unset one is skipped and the other still follows its picks.
 */
#include "app/shooting/select/SelectingItem.h"

#include "engine/core/FieldVisitor.h"
#include "engine/ui/Text.h"

namespace mirova {

void SelectingItem::UpdateByCharacterData(const CharacterSelectThumbnailButtonData& data) {
    if (auto* t = selectedCharacterText.Get()) t->SetText(data.GetName());
}

void SelectingItem::UpdateByClothData(const ClothSelectThumbnailButtonData& data) {
    if (auto* t = selectedCostumeText.Get()) t->SetText(data.GetName());
}

void SelectingItem::VisitFields(engine::FieldVisitor& v) {
    v.Field("selectedCharacterText", selectedCharacterText);
    v.Field("selectedCostumeText", selectedCostumeText);
}

}  // namespace mirova

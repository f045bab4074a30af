/*
 * Connects the body of a costume dialogue to its image and text elements. Thumbnail, name and
 * description live only in those elements, so without them a getter returns null or an empty
 * string and a value set is not kept. The price is also held as a number.
 */
#include "app/home/shop/CostumeDialogContent.h"

#include "engine/core/FieldVisitor.h"
#include "engine/ui/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace mirova {

engine::Sprite* CostumeDialogContent::Thumbnail() const {
    return _Thumbnail ? _Thumbnail.Get()->GetSprite() : nullptr;
}
void CostumeDialogContent::SetThumbnail(engine::Sprite* sprite) {
    if (auto* image = _Thumbnail.Get()) {
        image->SetSprite(sprite);
        // White leaves the sprite's own colours untinted; clearing the sprite does not alter the
        // tint.
        if (sprite) image->SetColor(engine::Color::White());
    }
}
std::string CostumeDialogContent::Name() const {
    return _Name ? _Name.Get()->GetText() : std::string();
}
void CostumeDialogContent::SetName(const std::string& value) {
    if (auto* text = _Name.Get()) text->SetText(value);
}
std::string CostumeDialogContent::Description() const {
    return _Description ? _Description.Get()->GetText() : std::string();
}
void CostumeDialogContent::SetDescription(const std::string& value) {
    if (auto* text = _Description.Get()) text->SetText(value);
}
void CostumeDialogContent::SetPrice(int value) {
    // Stored before the text is looked up, so Price() is right even with no text element.
    _Price = value;
    if (auto* text = _PriceText.Get()) text->SetText(std::to_string(value));
}

void CostumeDialogContent::VisitFields(engine::FieldVisitor& v) {
    v.Field("_Thumbnail", _Thumbnail);
    v.Field("_Name", _Name);
    v.Field("_Description", _Description);
    v.Field("_Price", _Price);
    v.Field("_PriceText", _PriceText);
}

}  // namespace mirova

#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Image;
class Sprite;
class Text;
}  // namespace engine

namespace mirova {

// The body of the costume confirmation dialogue. Setters skip missing elements.
class CostumeDialogContent : public engine::Component {
public:
    engine::Ref<engine::Image> _Thumbnail;
    engine::Ref<engine::Text> _Name;
    engine::Ref<engine::Text> _Description;
    engine::Ref<engine::Text> _PriceText;

    engine::Sprite* Thumbnail() const;
    void SetThumbnail(engine::Sprite* sprite);
    std::string Name() const;
    void SetName(const std::string& value);
    std::string Description() const;
    void SetDescription(const std::string& value);
    int Price() const { return _Price; }
    // Also writes the decimal text.
    void SetPrice(int value);

    void VisitFields(engine::FieldVisitor& v) override;

private:
    int _Price = 0;
};

}  // namespace mirova

#pragma once

#include "engine/ui/EnumField.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/Rect.h"

namespace engine {

class Sprite;
class Texture;

// Draws a sprite, or a whole texture (part of it with uvRect), or a plain
// colour when it has neither, tinted by its colour. A sliced image keeps
// the sprite's nine-slice borders at their size and stretches the middle.
// With preserveAspect a simple image keeps the picture's proportions inside
// its rectangle, placed by the rectangle's pivot.
class Image : public Graphic, public ILayoutElement {
public:
    enum class Type { Simple, Sliced };

    Sprite* GetSprite() const;
    void SetSprite(Sprite* s);
    // Used when there is no sprite.
    Texture* GetTexture() const;
    void SetTexture(Texture* t);
    const Rect& UvRect() const { return uvRect_; }
    void SetUvRect(const Rect& r) { uvRect_ = r; }
    Type GetType() const { return type_; }
    void SetType(Type t) { type_ = t; }
    bool PreserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool v) { preserveAspect_ = v; }
    bool FillCenter() const { return fillCenter_; }
    void SetFillCenter(bool v) { fillCenter_ = v; }

    // The picture's own size in canvas units (0 × 0 with no picture).
    glm::vec2 NativeSize() const;
    // Sizes the rectangle to NativeSize.
    void SetNativeSize();

    float MinSize(int axis) const override;
    float PreferredSize(int axis) const override { return NativeSize()[axis]; }
    float FlexibleSize(int) const override { return -1; }

    bool Populate(UiDrawable& drawable, float groupAlpha) const override;
    void VisitFields(FieldVisitor& v) override;

private:
    Ref<Sprite> sprite_;
    Ref<Texture> texture_;
    Rect uvRect_{0, 0, 1, 1};
    Type type_ = Type::Simple;
    bool preserveAspect_ = false;
    bool fillCenter_ = true;
    float pixelsPerUnitMultiplier_ = 1;
};

}  // namespace engine

MIROVA_NAMED_ENUM_FIELD(engine::Image::Type, "Simple", "Sliced");

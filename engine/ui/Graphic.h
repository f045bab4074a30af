#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/ui/Color.h"

namespace engine {

class Canvas;
class RectTransform;
struct UiDrawable;

// Something the UI draws in its rectangle: an image or a text. It has a
// colour, and a tint that controls (a button's colour states, a toggle's
// check mark) multiply in without touching the authored colour. A raycast
// target is hit by the pointer inside its rectangle, whatever its alpha.
class Graphic : public Component {
public:
    const Color& GetColor() const { return color_; }
    void SetColor(const Color& c) { color_ = c; }
    bool RaycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool v) { raycastTarget_ = v; }
    const Color& Tint() const { return tint_; }
    void SetTint(const Color& c) { tint_ = c; }

    RectTransform* GetRectTransform() const;
    // The nearest enabled canvas at or above this object.
    Canvas* GetCanvas() const;

    // Whether a screen point falls on this graphic (inside its rectangle).
    virtual bool Raycast(glm::vec2 screenPoint) const;
    // Fills in what is particular to this graphic (the geometry around it and
    // the final colour are already set; `groupAlpha` is the canvas groups'
    // alpha). Returns false when there is nothing to draw.
    virtual bool Populate(UiDrawable& drawable, float groupAlpha) const = 0;

    void Awake() override;
    void VisitFields(FieldVisitor& v) override;

protected:
    explicit Graphic(Color color = Color::White()) : color_(color) {}

private:
    Color color_;
    Color tint_ = Color::White();
    bool raycastTarget_ = true;
};

}  // namespace engine

#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/ui/EnumField.h"

namespace engine {

// Chooses the scale of its canvas: a constant one, or one that fits a
// reference resolution to the screen. With MatchWidthOrHeight the scale is
// the screen/reference ratio of the width (match 0), of the height (match
// 1), or a blend of the two on a logarithmic scale; Expand takes the smaller
// ratio (the whole reference area stays visible), Shrink the larger.
class CanvasScaler : public Component {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

    ScaleMode UiScaleMode() const { return scaleMode_; }
    void SetUiScaleMode(ScaleMode m) { scaleMode_ = m; }
    float ScaleFactor() const { return scaleFactor_; }
    void SetScaleFactor(float f) { scaleFactor_ = f; }
    glm::vec2 ReferenceResolution() const { return referenceResolution_; }
    void SetReferenceResolution(glm::vec2 r) { referenceResolution_ = r; }
    ScreenMatchMode GetScreenMatchMode() const { return matchMode_; }
    void SetScreenMatchMode(ScreenMatchMode m) { matchMode_ = m; }
    float MatchWidthOrHeight() const { return match_; }
    void SetMatchWidthOrHeight(float m) { match_ = m < 0 ? 0 : (m > 1 ? 1 : m); }
    float ReferencePixelsPerUnit() const { return referencePixelsPerUnit_; }

    // The scale for a screen of this size (always positive and finite).
    float ComputeScale(glm::vec2 screenSize) const;

    void VisitFields(FieldVisitor& v) override;

private:
    ScaleMode scaleMode_ = ScaleMode::ConstantPixelSize;
    float scaleFactor_ = 1;
    glm::vec2 referenceResolution_{800, 600};
    ScreenMatchMode matchMode_ = ScreenMatchMode::MatchWidthOrHeight;
    float match_ = 0;
    float referencePixelsPerUnit_ = 100;
};

}  // namespace engine

MIROVA_NAMED_ENUM_FIELD(engine::CanvasScaler::ScaleMode, "ConstantPixelSize", "ScaleWithScreenSize");
MIROVA_NAMED_ENUM_FIELD(engine::CanvasScaler::ScreenMatchMode, "MatchWidthOrHeight", "Expand", "Shrink");

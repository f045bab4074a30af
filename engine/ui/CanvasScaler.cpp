/*
 * Turns a screen size into a canvas scale, either fixed or from the screen's ratios to the
 * reference resolution, and loads and saves the settings.
 */
#include "engine/ui/CanvasScaler.h"

#include <cmath>

namespace engine {

float CanvasScaler::ComputeScale(glm::vec2 screen) const {
    float scale = 1;
    if (scaleMode_ == ScaleMode::ConstantPixelSize) {
        scale = scaleFactor_;
    } else if (referenceResolution_.x > 0 && referenceResolution_.y > 0 && screen.x > 0 && screen.y > 0) {
        float rw = screen.x / referenceResolution_.x;
        float rh = screen.y / referenceResolution_.y;
        switch (matchMode_) {
            case ScreenMatchMode::MatchWidthOrHeight: {
                // Blending the logarithms makes match 0.5 treat a doubled width
                // and a halved height alike.
                float lw = std::log2(rw), lh = std::log2(rh);
                // For ratios 2 and 0.5 with match 0.5, the logarithms are 1 and -1, their blend is
                // 0 and the scale is 1.
                scale = std::exp2(lw + (lh - lw) * match_);
                break;
            }
            case ScreenMatchMode::Expand:
                scale = std::min(rw, rh);
                break;
            case ScreenMatchMode::Shrink:
                scale = std::max(rw, rh);
                break;
        }
    }
    // Written as a negation so that NaN is caught too. A constant scale factor of zero or less
    // also ends up as 1.
    if (!(scale > 0) || !std::isfinite(scale)) scale = 1;
    return scale;
}

void CanvasScaler::VisitFields(FieldVisitor& v) {
    v.Field("uiScaleMode", scaleMode_);
    v.Field("scaleFactor", scaleFactor_);
    v.Field("referenceResolution", referenceResolution_);
    v.Field("screenMatchMode", matchMode_);
    v.Field("matchWidthOrHeight", match_);
    v.Field("referencePixelsPerUnit", referencePixelsPerUnit_);
    if (v.Reading()) SetMatchWidthOrHeight(match_);
}

}  // namespace engine

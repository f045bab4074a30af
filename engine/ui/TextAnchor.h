#pragma once

#include "engine/ui/EnumField.h"

namespace engine {

// A position in a box: the row (upper, middle, lower) and the column (left,
// center, right). Used for text alignment and for where layout groups put
// their children.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// 0 = left, 0.5 = center, 1 = right.
inline float HorizontalFraction(TextAnchor a) {
    return static_cast<float>(static_cast<int>(a) % 3) * 0.5f;
}
// 0 = upper, 0.5 = middle, 1 = lower (measured downwards from the top).
inline float VerticalFractionFromTop(TextAnchor a) {
    return static_cast<float>(static_cast<int>(a) / 3) * 0.5f;
}

}  // namespace engine

MIROVA_NAMED_ENUM_FIELD(engine::TextAnchor, "UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft",
                        "MiddleCenter", "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight");

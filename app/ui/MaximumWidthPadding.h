#pragma once

#include "engine/core/Component.h"

namespace mirova {

// Keeps its rectangle at the parent's full height and at most
// height × 671 ÷ 1194 wide, centred.
class MaximumWidthPadding : public engine::Component {
public:
    static constexpr float LIMIT_RATIO_WIDTH = 671;
    static constexpr float LIMIT_RATIO_HEIGHT = 1194;

    void Update() override;
};

}  // namespace mirova

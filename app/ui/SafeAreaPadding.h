#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class RectTransform;
}

namespace mirova {

// Fits its rectangle to the screen's safe area, once when it is created.
class SafeAreaPadding : public engine::Component {
public:
    void Awake() override;

private:
    engine::Ref<engine::RectTransform> rect_;
};

}  // namespace mirova

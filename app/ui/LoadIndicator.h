#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Image;
}

namespace mirova {

// A loading indicator that turns in steps: every 0.12 seconds its picture
// turns by (angle - 90) degrees about the view axis.
class LoadIndicator : public engine::Component {
public:
    engine::Ref<engine::Image> indicator;
    float skip = 0;
    float angle = 30;

    void Update() override;
    void VisitFields(engine::FieldVisitor& v) override;
};

}  // namespace mirova

/*
 * Adds up frame time in skip and, once that passes 0.12 seconds, turns the picture one step and
 * counts again from zero.
 */
#include "app/ui/LoadIndicator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FieldVisitor.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"

namespace mirova {

namespace {
// Wraps t into the range from 0 to length, negatives included: the default step from 0 gives -60,
// and -60 - (-1 × 360) = 300.
float Repeat(float t, float length) {
    return std::clamp(t - std::floor(t / length) * length, 0.0f, length);
}
}  // namespace

void LoadIndicator::Update() {
    if (skip > 0.12f) {
        if (auto* image = indicator.Get()) {
            auto* t = image->GetTransform();
            glm::vec3 euler = t->LocalEulerAngles();
            euler.z = Repeat(euler.z - 90.0f + angle, 360.0f);
            t->SetLocalEulerAngles(euler);
        }
        skip = 0;
    } else {
        skip += engine::Time::DeltaTime();
    }
}

void LoadIndicator::VisitFields(engine::FieldVisitor& v) {
    v.Field("indicator", indicator);
    v.Field("angle", angle);
}

}  // namespace mirova

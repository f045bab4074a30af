#pragma once

#include <memory>
#include <vector>

#include "app/characters/rig/IRigUpdaterParent.h"
#include "app/characters/rig/IRigUpdaterStrategy.h"
#include "engine/core/Component.h"

namespace mirova {

// Evaluates the rig constraints of a costume model after each frame's
// animation: one updater per supported constraint below it (blend, twist
// correction, multi-parent), made once when the component is created and
// run every late update in hierarchy order. The rig's weight scales them all;
// the constraints' own weights are not read. Comes with the model's template.
class RigUpdater : public engine::Component, public IRigUpdaterParent {
public:
    float ParentWeight() const override { return _weight; }
    void SetWeight(float weight) { _weight = weight; }
    std::size_t UpdaterCount() const { return _updaters.size(); }

    void Awake() override;
    void LateUpdate() override;
    void VisitFields(engine::FieldVisitor& v) override;

private:
    std::vector<std::unique_ptr<IRigUpdaterStrategy>> _updaters;
    float _weight = 1;
};

}  // namespace mirova

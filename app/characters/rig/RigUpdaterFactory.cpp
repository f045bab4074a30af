/*
 * Picks an updater class by the constraint's runtime type and passes ownership of the new updater
 * to the caller. TwistCorrectionUpdater keeps the plain parent pointer, so the parent has to
 * outlive it.
 */
#include "app/characters/rig/RigUpdaterFactory.h"

#include "app/characters/rig/BlendConstraintUpdater.h"
#include "app/characters/rig/MultiParentConstraintUpdater.h"
#include "app/characters/rig/TwistCorrectionUpdater.h"

namespace mirova {

std::unique_ptr<IRigUpdaterStrategy> RigUpdaterFactory::Create(engine::RigConstraint* constraint,
                                                                IRigUpdaterParent* parent) {
    if (!constraint) return nullptr;
    if (auto* blend = dynamic_cast<engine::BlendConstraint*>(constraint))
        return std::make_unique<BlendConstraintUpdater>(blend, parent);
    if (auto* twist = dynamic_cast<engine::TwistCorrection*>(constraint))
        return std::make_unique<TwistCorrectionUpdater>(twist, parent);
    if (auto* multi = dynamic_cast<engine::MultiParentConstraint*>(constraint))
        return std::make_unique<MultiParentConstraintUpdater>(multi, parent);
    // RigUpdater::Awake drops a null result, so an unknown kind is passed over without an error.
    return nullptr;
}

}  // namespace mirova

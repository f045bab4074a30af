/*
 * Declares a component that shows one number through a text reference, which VisitFields hands to
 * the engine by name.
 */
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Text;
}

namespace mirova {

// The shop's currency total.
class MaterialWalletUI : public engine::Component {
public:
    engine::Ref<engine::Text> walletText;

    void SetWalletNumber(int value);

    void VisitFields(engine::FieldVisitor& v) override;
};

}  // namespace mirova

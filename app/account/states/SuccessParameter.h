#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"

namespace mirova {

// Carries, for a graph, the name of the bool variable that holds whether the link succeeded. It has
// no behaviour of its own.
class SuccessParameter : public engine::Component {
public:
    std::string isSuccessFlexisble;

    void VisitFields(engine::FieldVisitor& v) override { v.Field("isSuccessFlexisble", isSuccessFlexisble); }
};

}  // namespace mirova

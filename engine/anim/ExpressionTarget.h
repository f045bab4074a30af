#pragma once

#include <string>

namespace engine {

// Receives expression weights (0..1, by expression name) that animation
// writes; a VRM model's expression set implements it.
class ExpressionTarget {
public:
    virtual ~ExpressionTarget() = default;
    virtual void SetExpressionWeight(const std::string& name, float weight) = 0;
};

}  // namespace engine

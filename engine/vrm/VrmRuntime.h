#pragma once

#include <vector>

#include "engine/core/Object.h"

namespace engine {

class VrmSpringBone;
class VrmNodeConstraintComponent;
class VrmExpressions;
class VrmLookAtComponent;

// Runs the VRM components after animation, in the order the format asks
// for: look-at (late update, order 5), expressions (6), node constraints
// (10), spring bones (30). One per Application, made on first use.
class VrmRuntime {
public:
    VrmRuntime();
    static VrmRuntime& Get();
    static VrmRuntime* Find();

    void Add(VrmSpringBone* c);
    void Add(VrmNodeConstraintComponent* c);
    void Add(VrmExpressions* c);
    void Add(VrmLookAtComponent* c);

    void RunLookAt();
    void RunExpressions();
    void RunConstraints();
    void RunSprings(float dt);

private:
    std::vector<Ref<VrmSpringBone>> springs_;
    std::vector<Ref<VrmNodeConstraintComponent>> constraints_;
    std::vector<Ref<VrmExpressions>> expressions_;
    std::vector<Ref<VrmLookAtComponent>> lookAts_;
};

}  // namespace engine

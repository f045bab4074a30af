#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Object.h"

namespace engine {

enum class AnimatorParameterType { Bool, Int, Float, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    float defaultValue = 0;  // bools and triggers: 0 or 1
};

enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    std::string parameter;
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0;
};

struct AnimatorState {
    std::string name;
    Ref<AnimationClip> clip;
    std::shared_ptr<AnimationClip> ownedClip;  // an inline clip of the controller file
    float speed = 1;
};

struct AnimatorTransition {
    int from = -1;  // -1: from any state
    int to = 0;
    float duration = 0.25f;  // cross-fade, seconds
    float exitTime = -1;     // >= 0: only once the state's normalised time reaches it
    std::vector<AnimatorCondition> conditions;
};

// A small state machine of generic clips driven by named parameters (for
// props). Read from JSON (docs/formats/animator-controller.md).
class AnimatorController : public Object {
public:
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    int defaultState = 0;

    int FindParameter(const std::string& name) const;
    int FindState(const std::string& name) const;

    // `loadClip` resolves clip paths; throws std::runtime_error naming the problem.
    static std::unique_ptr<AnimatorController> FromJson(
        const nlohmann::json& j, const std::function<AnimationClip*(const std::string&)>& loadClip);
};

}  // namespace engine

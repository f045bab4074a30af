/*
 * Turns a JSON description into an animator state machine and looks up its parameters and states
 * by name. FromJson works in a fixed order: parameters, then states, then the default state and
 * the transitions, because the later parts name the earlier ones. State names become indices into
 * the states vector, while conditions keep the parameter's name once it is known to exist. A
 * problem found on the way throws, and the half-built controller is freed with its unique_ptr.
 */
#include "engine/anim/AnimatorController.h"

#include <stdexcept>

namespace engine {

// Linear search; with duplicate names the first entry wins, and -1 means not found.
int AnimatorController::FindParameter(const std::string& name) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == name) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindState(const std::string& name) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

std::unique_ptr<AnimatorController> AnimatorController::FromJson(
    const nlohmann::json& j, const std::function<AnimationClip*(const std::string&)>& loadClip) {
    if (!j.is_object()) throw std::runtime_error("animator controller: not a JSON object");
    auto c = std::make_unique<AnimatorController>();
    for (auto& p : j.value("parameters", nlohmann::json::array())) {
        AnimatorParameter ap;
        ap.name = p.at("name").get<std::string>();
        std::string type = p.at("type").get<std::string>();
        if (type == "bool")
            ap.type = AnimatorParameterType::Bool;
        else if (type == "int")
            ap.type = AnimatorParameterType::Int;
        else if (type == "float")
            ap.type = AnimatorParameterType::Float;
        else if (type == "trigger")
            ap.type = AnimatorParameterType::Trigger;
        else
            throw std::runtime_error("animator controller: parameter \"" + ap.name + "\" has unknown type " +
                                     type);
        // Defaults are held as floats whatever the declared type: true becomes 1, false 0 and the
        // integer 3 becomes 3.0. Without the key the default stays 0.
        if (p.contains("default")) {
            const auto& d = p["default"];
            ap.defaultValue = d.is_boolean() ? (d.get<bool>() ? 1.0f : 0.0f) : d.get<float>();
        }
        c->parameters.push_back(std::move(ap));
    }
    const auto& states = j.at("states");
    // At least one state is required, so index 0 is valid as the fallback default state below.
    if (!states.is_array() || states.empty()) throw std::runtime_error("animator controller: no states");
    for (auto& s : states) {
        AnimatorState st;
        st.name = s.at("name").get<std::string>();
        st.speed = s.value("speed", 1.0f);
        // A state may have no clip. A string is resolved through loadClip, and an empty callback
        // counts the same as a clip that was not found.
        if (s.contains("clip")) {
            const auto& clip = s["clip"];
            if (clip.is_string()) {
                AnimationClip* loaded = loadClip ? loadClip(clip.get<std::string>()) : nullptr;
                if (!loaded)
                    throw std::runtime_error("animator controller: clip \"" + clip.get<std::string>() +
                                             "\" not found");
                st.clip = loaded;
            } else {
                // An inline clip belongs to the state. The shared_ptr keeps it at one address, so
                // st.clip still points to it after the state is moved into the vector.
                st.ownedClip = AnimationClip::FromJson(clip);
                st.clip = st.ownedClip.get();
            }
        }
        c->states.push_back(std::move(st));
    }
    // Has to come after the loop above, since it searches the states already added to c.
    auto stateIndex = [&](const std::string& name) {
        int i = c->FindState(name);
        if (i < 0) throw std::runtime_error("animator controller: unknown state \"" + name + "\"");
        return i;
    };
    c->defaultState = j.contains("defaultState") ? stateIndex(j["defaultState"].get<std::string>()) : 0;
    for (auto& t : j.value("transitions", nlohmann::json::array())) {
        AnimatorTransition tr;
        std::string from = t.value("from", std::string("any"));
        // Leaving out "from" gives -1 as well. The word "any" is tested before the state names are
        // searched.
        tr.from = from == "any" ? -1 : stateIndex(from);
        tr.to = stateIndex(t.at("to").get<std::string>());
        tr.duration = std::max(0.0f, t.value("duration", 0.25f));
        tr.exitTime = t.value("exitTime", -1.0f);
        for (auto& cj : t.value("conditions", nlohmann::json::array())) {
            AnimatorCondition cond;
            cond.parameter = cj.at("parameter").get<std::string>();
            // Checked at load, so a misspelt name fails here and not while the animation runs.
            if (c->FindParameter(cond.parameter) < 0)
                throw std::runtime_error("animator controller: unknown parameter \"" + cond.parameter + "\"");
            std::string mode = cj.value("mode", std::string("if"));
            if (mode == "if")
                cond.mode = AnimatorConditionMode::If;
            else if (mode == "ifNot")
                cond.mode = AnimatorConditionMode::IfNot;
            else if (mode == "greater")
                cond.mode = AnimatorConditionMode::Greater;
            else if (mode == "less")
                cond.mode = AnimatorConditionMode::Less;
            else if (mode == "equals")
                cond.mode = AnimatorConditionMode::Equals;
            else if (mode == "notEqual")
                cond.mode = AnimatorConditionMode::NotEqual;
            else
                throw std::runtime_error("animator controller: unknown condition mode " + mode);
            cond.threshold = cj.value("threshold", 0.0f);
            tr.conditions.push_back(std::move(cond));
        }
        c->transitions.push_back(std::move(tr));
    }
    return c;
}

}  // namespace engine

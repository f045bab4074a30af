#pragma once

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Object.h"

namespace engine {

class GameObject;

// Navigation data that cannot be used; the message names where it came from.
class NavigationError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One set of navigation data (docs/formats/navigation.md): named views and
// popups, found by object path, and what each named event shows and hides.
class NavigationMap {
public:
    static constexpr std::size_t kMaxEntries = 4096;

    enum class HidePopups { None, Top, All, Named };

    struct Target {
        std::string path;
        bool popup = false;
    };

    struct Action {
        std::vector<std::string> hide;
        HidePopups hidePopups = HidePopups::None;
        std::vector<std::string> hidePopupNames;
        std::vector<std::string> show;
        std::vector<std::string> popup;
    };

    // Reads and checks a "navigation" object. `source` names it in messages;
    // `base` is the object that paths start from (nullptr: paths start at a
    // root of the loaded scenes). Throws NavigationError.
    static NavigationMap Parse(const nlohmann::json& data, std::string source, GameObject* base = nullptr);

    const std::string& Source() const { return source_; }
    const std::map<std::string, Target, std::less<>>& Targets() const { return targets_; }
    const std::map<std::string, Action, std::less<>>& Events() const { return events_; }
    const Action* FindEvent(std::string_view event) const;
    const Target* FindTarget(std::string_view name) const;
    bool HasBase() const { return hasBase_; }

    // The object a view or popup name stands for now (inactive ones included),
    // or nullptr.
    GameObject* Resolve(std::string_view name) const;

private:
    std::string source_;
    bool hasBase_ = false;
    Ref<GameObject> base_;
    std::map<std::string, Target, std::less<>> targets_;
    std::map<std::string, Action, std::less<>> events_;
};

}  // namespace engine

#pragma once

#include <string>
#include <utility>

namespace mirova {

// A request, from a control outside a graph, to move it to a named state.
class CalledStateName {
public:
    CalledStateName(std::string stateName, bool executedOrStillTransition)
        : executedOrStillTransition(executedOrStillTransition), calledStateName(std::move(stateName)) {}

    static CalledStateName InstanceEmpty() { return CalledStateName("", true); }

    // True when `stateName` is empty or names this request; then the request
    // counts as taken.
    bool IsCalled(const std::string& stateName) {
        if (!stateName.empty() && stateName != calledStateName) return false;
        executedOrStillTransition = true;
        return true;
    }

    bool ExecutedOrStillTransition() const { return executedOrStillTransition; }
    const std::string& GetCalledStateName() const { return calledStateName; }

private:
    bool executedOrStillTransition;
    std::string calledStateName;
};

}  // namespace mirova

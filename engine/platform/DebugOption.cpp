/*
 * Builds a DebugOption for each kind, filling in the fields that kind uses and leaving the rest at
 * their defaults; the console tests a callback for being empty before it calls it.
 */
#include "engine/platform/DebugOption.h"

namespace engine {

// An empty `set` makes the option read-only: DebugConsole::SetValue then returns false.
DebugOption DebugOption::Bool(std::string name, std::function<bool()> get, std::function<void(bool)> set,
                              std::string category, int sortOrder) {
    DebugOption o;
    o.name = std::move(name);
    o.category = std::move(category);
    o.sortOrder = sortOrder;
    o.kind = DebugOptionKind::Bool;
    o.getBool = std::move(get);
    o.setBool = std::move(set);
    return o;
}

// The range and step are only stored here. DebugConsole::SetValue applies them to typed values;
// what `get` returns is shown as it is.
DebugOption DebugOption::Number(std::string name, std::function<double()> get,
                                std::function<void(double)> set, double minimum, double maximum, double step,
                                std::string category, int sortOrder) {
    DebugOption o;
    o.name = std::move(name);
    o.category = std::move(category);
    o.sortOrder = sortOrder;
    o.kind = DebugOptionKind::Number;
    o.getNumber = std::move(get);
    o.setNumber = std::move(set);
    o.minimum = minimum;
    o.maximum = maximum;
    o.step = step;
    return o;
}

// There is no setter for text, so the console can only read it.
DebugOption DebugOption::Text(std::string name, std::function<std::string()> get, std::string category,
                              int sortOrder) {
    DebugOption o;
    o.name = std::move(name);
    o.category = std::move(category);
    o.sortOrder = sortOrder;
    o.kind = DebugOptionKind::Text;
    o.getText = std::move(get);
    return o;
}

// With no getter, the option is listed as "(action)" and runs through DebugConsole::Invoke.
DebugOption DebugOption::Action(std::string name, std::function<void()> action, std::string category,
                                int sortOrder) {
    DebugOption o;
    o.name = std::move(name);
    o.category = std::move(category);
    o.sortOrder = sortOrder;
    o.kind = DebugOptionKind::Action;
    o.action = std::move(action);
    return o;
}

}  // namespace engine

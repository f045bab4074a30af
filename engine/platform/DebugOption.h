#pragma once

#include <functional>
#include <string>

namespace engine {

enum class DebugOptionKind { Bool, Number, Text, Action };

// One entry of the debug console's options page: a named value to read and set, a text to
// read, or an action to run. Options sort by category, then sort order, then as added.
struct DebugOption {
    std::string name;
    std::string category;
    int sortOrder = 0;
    DebugOptionKind kind = DebugOptionKind::Action;

    std::function<bool()> getBool;
    std::function<void(bool)> setBool;
    std::function<double()> getNumber;
    std::function<void(double)> setNumber;
    double minimum = 0;
    double maximum = 0;
    double step = 0;  // 0: any value in range
    std::function<std::string()> getText;
    std::function<void()> action;

    static DebugOption Bool(std::string name, std::function<bool()> get, std::function<void(bool)> set,
                            std::string category = {}, int sortOrder = 0);
    static DebugOption Number(std::string name, std::function<double()> get, std::function<void(double)> set,
                              double minimum, double maximum, double step, std::string category = {},
                              int sortOrder = 0);
    static DebugOption Text(std::string name, std::function<std::string()> get, std::string category = {},
                            int sortOrder = 0);
    static DebugOption Action(std::string name, std::function<void()> action, std::string category = {},
                              int sortOrder = 0);
};

}  // namespace engine

#pragma once

#include <stdlib.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace engine::testing {

// Sets (or, with nullopt, clears) an environment variable for the scope, then
// puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        Apply(value);
    }
    ~ScopedEnv() { Apply(old_); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    void Apply(const std::optional<std::string>& v) {
        if (v) {
            setenv(name_.c_str(), v->c_str(), 1);
        } else {
            unsetenv(name_.c_str());
        }
    }
    std::string name_;
    std::optional<std::string> old_;
};

}  // namespace engine::testing

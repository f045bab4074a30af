/*
 * Keeps one string preference under its key. Nothing is cached: a write is stored and saved in the
 * same call, and a read asks the preferences again.
 */
#pragma once

#include <string>
#include <utility>

#include "app/frame/PrefsDataBase.h"

namespace mirova {

class PrefsDataString : public PrefsDataBase<std::string> {
public:
    using PrefsDataBase::PrefsDataBase;
    static PrefsDataString Instance(std::string key, std::string initialValue) {
        return {std::move(key), std::move(initialValue)};
    }

    void SetValue(std::string value) override {
        engine::Preferences::SetString(key, value);
        engine::Preferences::Save();
    }
    std::string GetValue() override {
        // A missing key yields `initialValue` without storing it, so the key stays absent until
        // SetValue() runs.
        return HasKey() ? engine::Preferences::GetString(key, initialValue) : initialValue;
    }
};

}  // namespace mirova

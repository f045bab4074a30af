/*
 * Keeps an int under its key, with the initial value reported until something is stored.
 */
#pragma once

#include <string>
#include <utility>

#include "app/frame/PrefsDataBase.h"

namespace mirova {

class PrefsDataInt : public PrefsDataBase<int> {
public:
    using PrefsDataBase::PrefsDataBase;
    static PrefsDataInt Instance(std::string key, int initialValue) { return {std::move(key), initialValue}; }

    void SetValue(int value) override {
        engine::Preferences::SetInt(key, value);
        // SetValue saves at once, unlike DeleteKey and SetString of the base, which leave saving
        // to the caller.
        engine::Preferences::Save();
    }
    int GetValue() override {
        return HasKey() ? engine::Preferences::GetInt(key, initialValue) : initialValue;
    }
};

}  // namespace mirova

/*
 * Keeps a float under its key and saves the store on each SetValue.
 */
#pragma once

#include <string>
#include <utility>

#include "app/frame/PrefsDataBase.h"

namespace mirova {

class PrefsDataFloat : public PrefsDataBase<float> {
public:
    using PrefsDataBase::PrefsDataBase;
    static PrefsDataFloat Instance(std::string key, float initialValue) {
        return {std::move(key), initialValue};
    }

    void SetValue(float value) override {
        engine::Preferences::SetFloat(key, value);
        engine::Preferences::Save();
    }
    float GetValue() override {
        // HasKey decides, not the value, so a stored 0 is returned as 0 and does not fall back to
        // the initial value.
        return HasKey() ? engine::Preferences::GetFloat(key, initialValue) : initialValue;
    }
};

}  // namespace mirova

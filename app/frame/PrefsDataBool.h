#pragma once

#include <string>
#include <utility>

#include "app/frame/PrefsDataBase.h"

namespace mirova {

// Stored as the int 1 or 0; any stored int other than 0 reads as true.
class PrefsDataBool : public PrefsDataBase<bool> {
public:
    using PrefsDataBase::PrefsDataBase;
    static PrefsDataBool Instance(std::string key, bool initialValue) {
        return {std::move(key), initialValue};
    }

    void SetValue(bool value) override {
        engine::Preferences::SetInt(key, value ? 1 : 0);
        engine::Preferences::Save();
    }
    bool GetValue() override { return HasKey() ? engine::Preferences::GetInt(key, 0) != 0 : initialValue; }
};

}  // namespace mirova

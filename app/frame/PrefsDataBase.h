#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "app/frame/IPrefs.h"
#include "engine/storage/Preferences.h"

namespace mirova {

// A preference entry: a key in the store and the value to report while
// nothing is stored under it. Reading never writes.
template <class T>
class PrefsDataBase : public IPrefs<T> {
public:
    PrefsDataBase(std::string key, T initialValue)
        : key(std::move(key)), initialValue(std::move(initialValue)) {}

    void SetValue(T) override {}
    T GetValue() override { return initialValue; }

    bool HasKey() const { return engine::Preferences::HasKey(key); }
    // Removes the stored value, without saving.
    void DeleteKey() { engine::Preferences::DeleteKey(key); }
    // Stores a string under this entry's key, without saving.
    void SetString(std::string_view value) { engine::Preferences::SetString(key, value); }

    const std::string& GetKey() const { return key; }
    const T& GetInitialValue() const { return initialValue; }

protected:
    std::string key;
    T initialValue;
};

}  // namespace mirova

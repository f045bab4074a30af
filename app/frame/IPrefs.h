#pragma once

namespace mirova {

// A typed value kept in the preference store.
template <class T>
class IPrefs {
public:
    virtual ~IPrefs() = default;
    virtual void SetValue(T value) = 0;
    virtual T GetValue() = 0;
};

}  // namespace mirova

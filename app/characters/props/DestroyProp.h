#pragma once

#include <cstdint>

namespace mirova {

// Removes the prop of one management id: takes it out of the app's prop
// manager and destroys its object when it still exists.
class DestroyProp {
public:
    explicit DestroyProp(std::int32_t managementId) : managementId(managementId) {}
    static DestroyProp Instance(std::int32_t managementId) { return DestroyProp(managementId); }

    void Invoke() const;

private:
    std::int32_t managementId;
};

}  // namespace mirova

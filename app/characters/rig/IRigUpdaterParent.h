#pragma once

namespace mirova {

// The rig an updater belongs to: its one weight scales every updater.
class IRigUpdaterParent {
public:
    virtual ~IRigUpdaterParent() = default;
    virtual float ParentWeight() const = 0;
};

}  // namespace mirova

#pragma once

namespace mirova {

// Evaluates one constraint of a rig: writes its constrained bone(s) from the
// constraint's data and the offsets it captured when it was made.
class IRigUpdaterStrategy {
public:
    virtual ~IRigUpdaterStrategy() = default;
    virtual void Update() = 0;
};

}  // namespace mirova

#pragma once

namespace mirova {

// What a viewport's touch mover offers its callers: put what it moves (the
// camera rig, or the character) back where it starts out.
class IVrmMover {
public:
    virtual ~IVrmMover() = default;
    virtual void ResetPosition() = 0;
};

}  // namespace mirova

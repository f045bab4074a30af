#pragma once

namespace mirova {

// One camera-angle check of the black-out: true while the view is forbidden.
class IBlackOutLogic {
public:
    virtual ~IBlackOutLogic() = default;
    virtual bool Check() = 0;
};

}  // namespace mirova

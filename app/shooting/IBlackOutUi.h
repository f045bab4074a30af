#pragma once

namespace mirova {

// What the screen grab asks of the scene's camera-angle black-out view:
// whether its last check found the character shot from an angle that may
// not be captured. The black-out view implements it; the grab finds it
// among the loaded objects.
class IBlackOutUi {
public:
    virtual ~IBlackOutUi() = default;
    virtual bool IsCaptureDisallowed() const = 0;
};

}  // namespace mirova

#pragma once

namespace mirova {

// Carries out one performance marker.
class IReceiver {
public:
    virtual ~IReceiver() = default;
    virtual void Invoke() = 0;
};

}  // namespace mirova

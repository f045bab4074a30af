#pragma once

#include "engine/core/Component.h"

namespace mirova {

// Test scenes' AR support query: answers from the AR service's state once it
// is known (anything past the availability check other than Unsupported is
// support), logging "失敗" for a device without AR.
class TestARAvailable : public engine::Component {
public:
    bool IsSupported();
    bool IsInitialized() const { return initialized_; }

private:
    bool supported_ = false;
    bool initialized_ = false;
};

}  // namespace mirova

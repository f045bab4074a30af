#pragma once

#include "engine/render/Display.h"

namespace engine::render {

// A GL context on EGL's surfaceless platform (Mesa; software rendering when
// there is no GPU) with no window. The EGL display and context are made once
// per process and kept: reloading the driver for every renderer is slow and
// leaks inside the driver.
class HeadlessDisplay : public Display {
public:
    explicit HeadlessDisplay(const DisplayOptions& options);
    bool IsHeadless() const override { return true; }
};

}  // namespace engine::render

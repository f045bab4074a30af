#pragma once

#include "engine/core/Component.h"

// The screen grab asks the black-out view through its own interface when the
// capture module is part of the build.
#if __has_include("app/shooting/capture/IBlackOutUi.h")
#include "app/shooting/capture/IBlackOutUi.h"
#define MIROVA_BLACKOUT_CAPTURE_INTERFACE 1
#endif

namespace mirova {

class CharacterVrm;

#ifdef MIROVA_BLACKOUT_CAPTURE_INTERFACE
using BlackOutUiCaptureContract = IBlackOutUi;
#else
struct BlackOutUiCaptureContract {
    virtual ~BlackOutUiCaptureContract() = default;
    virtual bool IsCaptureDisallowed() const = 0;
};
#endif

// Base of the camera-angle black-out views. While a forbidden view of the
// character lasts, the view darkens the picture with a warning and
// IsCaptureDisallowed() is true, so the screen grab refuses to take a photo.
class BlackOutUi : public engine::Component, public BlackOutUiCaptureContract {
public:
    bool IsCaptureDisallowed() const override { return isCaptureDisallowed_; }
    void SetCaptureDisallowed(bool value) { isCaptureDisallowed_ = value; }

    // Makes the checks for a newly loaded character (empty in the base).
    virtual void SetCharacterVrm(CharacterVrm*) {}

private:
    bool isCaptureDisallowed_ = false;
};

}  // namespace mirova

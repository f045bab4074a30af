#pragma once

#include "app/shooting/IBlackOutUi.h"
#include "engine/core/Component.h"

namespace mirova {

class CharacterVrm;

// Base of the camera-angle black-out views. While a forbidden view of the
// character lasts, the view darkens the picture with a warning and
// IsCaptureDisallowed() is true, so the screen grab refuses to take a photo.
class BlackOutUi : public engine::Component, public IBlackOutUi {
public:
    bool IsCaptureDisallowed() const override { return isCaptureDisallowed_; }
    void SetCaptureDisallowed(bool value) { isCaptureDisallowed_ = value; }

    // Makes the checks for a newly loaded character (empty in the base).
    virtual void SetCharacterVrm(CharacterVrm*) {}

private:
    bool isCaptureDisallowed_ = false;
};

}  // namespace mirova

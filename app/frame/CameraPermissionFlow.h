#pragma once

#include <string>

#include "app/frame/SingleStateBehaviour.h"
#include "engine/tasks/Task.h"

namespace mirova {

// What the camera-permission states share: ask the platform, move on when granted, and
// otherwise keep the user in a dialogue whose buttons ask again (after opening the app's
// settings page, for a permission refused for good). A begin step may run several times
// before the state moves on; a callback that arrives after the state was left does nothing.
class CameraPermissionFlow : public SingleStateBehaviour {
public:
    static constexpr const char* CAMERA = "android.permission.CAMERA";

    struct Texts {
        std::string title;
        std::string text;
        std::string backButton;
        std::string openSettingButton;
        int retryDelayMs = 0;  // after opening the settings page; 0: one frame
    };

protected:
    virtual Texts DialogueTexts() const = 0;

    // The Android flow: granted moves on; denied shows the one-button dialogue ("back" asks
    // again); denied for good shows the two-button dialogue ("open settings", "back").
    void RequestPermissionAndroid();
    // A frame later: the dialogue for a refusal, or for a refusal for good.
    engine::Task<> ShowDialogueNextFrame(bool refusedForGood);
    // Opens the settings page, waits, then asks again.
    engine::Task<> RetryAfterSettings();
    // Runs the begin step again, if the state is still where it was.
    void AskAgain();
    bool StillAsking() const { return IsInCurrentVisit(); }
};

}  // namespace mirova

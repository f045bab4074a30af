#pragma once

#include "engine/core/Component.h"

namespace engine {

// Where the app hears from; it carries the overall volume of every sound (0 to 1).
class AudioListener : public Component {
public:
    static float GetVolume();
    static void SetVolume(float volume);
};

}  // namespace engine

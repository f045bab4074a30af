#pragma once

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace mirova {

// The app's resident audio: its source and listener. When it starts it keeps its object across
// scene loads and registers with CommonDataProvider. Callers apply the stored volume with
// PrepareVolume() before they play through the source.
class AudioManager : public engine::Component {
public:
    engine::Ref<engine::AudioSource> audioSource;
    engine::Ref<engine::AudioListener> audioListener;

    void VisitFields(engine::FieldVisitor& v) override;
    void Start() override;

    // Sets the source's volume to the stored sound-and-voice volume (1.0 unless changed).
    void PrepareVolume();
    engine::AudioSource* GetAudioSource() const { return audioSource.Get(); }
    engine::AudioListener* GetAudioListener() const { return audioListener.Get(); }
};

}  // namespace mirova

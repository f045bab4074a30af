/*
 * Registers the resident audio object in the shared hub at start and copies the stored volume to
 * its source on request.
 */
#include "app/frame/AudioManager.h"

#include "app/frame/CommonDataProvider.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace mirova {

void AudioManager::VisitFields(engine::FieldVisitor& v) {
    v.Field("audioSource", audioSource);
    v.Field("audioListener", audioListener);
}

void AudioManager::Start() {
    // The root is kept, not just this object, because a child would be destroyed along with its
    // parent.
    engine::DontDestroyOnLoad(GetGameObject()->GetTransform()->Root()->GetGameObject());
    CommonDataProvider::Instance().AudioManager = engine::Ref<AudioManager>(this);
}

void AudioManager::PrepareVolume() {
    auto* source = audioSource.Get();
    if (!source) {
        engine::Log::Warning("AudioManager: no audio source is set; the volume is not applied");
        return;
    }
    // The preference is read at each call, so a volume changed later is heard only after the next
    // call.
    source->SetVolume(CommonDataProvider::Instance()
                          .PrefsDataProvider()
                          .SoundPreference()
                          .SoundAndVoiceVolume()
                          .GetValue());
}

}  // namespace mirova

/*
 * Turns a notified timeline marker into a typed maker object, logs its kind and passes it to the
 * receiver class for that kind, which is invoked at once. The component keeps no state of its own
 * between markers, so effects follow in the order the notifications arrive.
 */
#include "app/characters/special/SpecialMarkerReceiver.h"

#include "app/characters/special/DeletePropMakerReceiver.h"
#include "app/characters/special/SetBoolInPropAnimationMakerReceiver.h"
#include "app/characters/special/SetFacialMakerReceiver.h"
#include "app/characters/special/SetIntInPropAnimationMakerReceiver.h"
#include "app/characters/special/SetRandomIntWithRatioInPropAnimationMakerReceiver.h"
#include "app/characters/special/ShowPropMakerReceiver.h"
#include "app/characters/special/TimelineMakerReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace mirova {

void SpecialMarkerReceiver::Awake() {
    // The root is kept rather than this object, so a receiver placed below a parent does not lose
    // that parent on a scene load.
    engine::DontDestroyOnLoad(GetTransform()->Root()->GetGameObject());
}

void SpecialMarkerReceiver::OnNotify(const engine::PlayableDirector&, const engine::TimelineMarker& marker) {
    std::shared_ptr<const IMaker> maker = TimelineMakerReader::Read(marker);
    // Leaving before the log line keeps markers of other kinds out of the "Call Receiver" entries,
    // which the tests count.
    if (!maker) return;
    engine::Log::Info("Call Receiver : {}", MakerTypeName(maker->GetMakerType()));
    switch (maker->GetMakerType()) {
        case EMakerType::CreateProp: ShowPropMakerReceiver::Instance(maker).Invoke(); break;
        case EMakerType::DeleteProp: DeletePropMakerReceiver::Instance(maker).Invoke(); break;
        case EMakerType::SetBoolInPropAnimation: SetBoolInPropAnimationMakerReceiver::Instance(maker).Invoke(); break;
        case EMakerType::SetIntInPropAnimation: SetIntInPropAnimationMakerReceiver::Instance(maker).Invoke(); break;
        case EMakerType::SetFacial: SetFacialMakerReceiver::Instance(maker).Invoke(); break;
        case EMakerType::SetRandomIntWithRatioInPropAnimation:
            SetRandomIntWithRatioInPropAnimationMakerReceiver::Instance(maker).Invoke();
            break;
    }
}

}  // namespace mirova

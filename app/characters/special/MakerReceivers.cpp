// The marker receivers: each does nothing once its marker is gone.
#include "app/characters/props/CreateProp.h"
#include "app/characters/props/DestroyProp.h"
#include "app/characters/props/IPropCharacter.h"
#include "app/characters/props/IPropCharacterDisplay.h"
#include "app/characters/props/MakeValueByRandomWithRatio.h"
#include "app/characters/props/PlayAnimation.h"
#include "app/characters/props/PropData.h"
#include "app/characters/props/PropManager.h"
#include "app/characters/special/DeletePropMakerReceiver.h"
#include "app/characters/special/ISpecialCharacter.h"
#include "app/characters/special/SetBoolInPropAnimationMakerReceiver.h"
#include "app/characters/special/SetFacialMakerReceiver.h"
#include "app/characters/special/SetIntInPropAnimationMakerReceiver.h"
#include "app/characters/special/SetRandomIntWithRatioInPropAnimationMakerReceiver.h"
#include "app/characters/special/ShowPropMakerReceiver.h"
#include "app/frame/CommonDataProvider.h"

namespace mirova {

namespace {

// Looked up afresh on each call, so a marker acts on the character displayed when it fires. Null
// when there is no current object or it doesn't implement IPropCharacterDisplay.
IPropCharacterDisplay* CurrentDisplay() {
    return dynamic_cast<IPropCharacterDisplay*>(CommonDataProvider::Instance().CurrentCharacterVrmDisplay.GetObject());
}

// Null without a prop manager, which the animation receivers take as nothing to do.
PropObject* ShownProp(std::int32_t managementId) {
    PropManager* manager = CommonDataProvider::Instance().PropManager.Get();
    return manager ? manager->GetProp(managementId) : nullptr;
}

}  // namespace

// The marker is first turned into PropData, so CreateProp works from that and the current display,
// not from the marker itself.
void ShowPropMakerReceiver::Invoke() {
    if (!maker) return;
    CreateProp::Instance(PropData::InstanceByShowPropMarker(*maker), CurrentDisplay())->Invoke();
}

// Needs only the management id, so no display is looked up.
void DeletePropMakerReceiver::Invoke() {
    if (!maker) return;
    DestroyProp::Instance(maker->GetManagementId()).Invoke();
}

void SetBoolInPropAnimationMakerReceiver::Invoke() {
    if (!maker) return;
    if (PropObject* prop = ShownProp(maker->GetManagementId()))
        PlayAnimation::Instance(prop).Invoke(maker->GetKey(), maker->GetValue());
}

// Same path as the bool receiver, but hands PlayAnimation an int.
void SetIntInPropAnimationMakerReceiver::Invoke() {
    if (!maker) return;
    if (PropObject* prop = ShownProp(maker->GetManagementId()))
        PlayAnimation::Instance(prop).Invoke(maker->GetKey(), static_cast<int>(maker->GetValue()));
}

void SetRandomIntWithRatioInPropAnimationMakerReceiver::Invoke() {
    if (!maker) return;
    PropObject* prop = ShownProp(maker->GetManagementId());
    if (!prop) return;  // no prop, no draw
    // The draw can come back empty; the parameter then keeps its present value.
    const auto picked = MakeValueByRandomWithRatio<int>::Instance(maker->MakeValueWithRatioList()).Invoke();
    if (picked) PlayAnimation::Instance(prop).Invoke(maker->GetKey(), picked->Value());
}

// Doesn't use the management id: the target is reached through the current display.
void SetFacialMakerReceiver::Invoke() {
    if (!maker) return;
    IPropCharacterDisplay* display = CurrentDisplay();
    IPropCharacter* shown = display ? display->GetPropCharacter() : nullptr;
    // A cast across from one interface to another: it gives null, and no face is played, when
    // there is no character or it doesn't implement ISpecialCharacter.
    if (auto* character = dynamic_cast<ISpecialCharacter*>(shown))
        character->PlaySpecialFaceType(maker->GetEnumFaceType());
}

}  // namespace mirova

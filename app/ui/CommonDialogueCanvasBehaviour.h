#pragma once

#include "app/frame/SingletonComponent.h"
#include "app/ui/GeneralDialogue.h"
#include "app/ui/InformationScrollDialogue.h"
#include "app/ui/ModalScreenDialogue.h"
#include "app/ui/ScrollGeneralDialogue.h"
#include "engine/core/Object.h"

namespace mirova {

// The shared dialogue canvas with its four panels. It is placed in the
// scenes; where it is asked for with creation allowed and none is loaded, the
// whole canvas is made from its template, never an empty component.
class CommonDialogueCanvasBehaviour : public SingletonComponent<CommonDialogueCanvasBehaviour> {
public:
    static constexpr const char* TEMPLATE_PATH = "Common/UI/CommonDialogueCanvas";

    engine::Ref<GeneralDialogue> generalDialogue;
    engine::Ref<ScrollGeneralDialogue> scrollGeneralDialogue;
    engine::Ref<InformationScrollDialogue> informationScrollDialogue;
    engine::Ref<ModalScreenDialogue> modalScreenDialogue;

    GeneralDialogue* GetGeneralDialogue() const { return generalDialogue.Get(); }
    ScrollGeneralDialogue* GetScrollGeneralDialogue() const { return scrollGeneralDialogue.Get(); }
    InformationScrollDialogue* GetInformationScrollDialogue() const {
        return informationScrollDialogue.Get();
    }
    ModalScreenDialogue* GetModalScreenDialogue() const { return modalScreenDialogue.Get(); }

    // The loaded canvas, or nullptr with an error naming `caller` (the
    // callers carry on without their dialogue).
    static CommonDialogueCanvasBehaviour* Find(const char* caller);
    // Makes the canvas from its template (nullptr with an error when it is missing).
    static CommonDialogueCanvasBehaviour* CreateResident();

    void VisitFields(engine::FieldVisitor& v) override;
};

}  // namespace mirova

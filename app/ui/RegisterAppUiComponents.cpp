/*
 * Enters the shared UI's component classes in the engine's registry, each under a string equal to
 * its class name. The strings are what data files use, so they form a contract: renaming a class
 * means keeping its old string here or changing the files with it. A new component needs both its
 * include and its own Register line.
 */
#include "app/ui/RegisterAppUiComponents.h"

#include "app/ui/AspectRatioFitterController.h"
#include "app/ui/CanvasFitter.h"
#include "app/ui/CommonButton.h"
#include "app/ui/CommonDialogueCanvasBehaviour.h"
#include "app/ui/CommonLowerLayerCanvas.h"
#include "app/ui/CommonUpperLayerCanvasBehaviour.h"
#include "app/ui/FlexibleSizeFitterWithPadding.h"
#include "app/ui/GeneralDialogue.h"
#include "app/ui/GeneralDialogueButton.h"
#include "app/ui/InformationScrollDialogue.h"
#include "app/ui/LayoutController.h"
#include "app/ui/LoadIndicator.h"
#include "app/ui/LoadingCanvas.h"
#include "app/ui/MainCamera.h"
#include "app/ui/MaximumWidthPadding.h"
#include "app/ui/ModalScreenDialogue.h"
#include "app/ui/PrimaryDialogueButton.h"
#include "app/ui/SafeAreaPadding.h"
#include "app/ui/ScrollGeneralDialogue.h"
#include "app/ui/SetCanvasBounds.h"
#include "app/ui/TouchDenyPassComponent.h"
#include "app/ui/ViewLoading.h"
#include "app/ui/ViewWithCloseButton.h"
#include "engine/core/ComponentRegistry.h"

namespace mirova {

void RegisterAppUiComponents() {
    using engine::ComponentRegistry;
    ComponentRegistry::Register<GeneralDialogueButton>("GeneralDialogueButton");
    // This is the component's name, not the template path "Common/UI/PrimaryDialogueButton" that
    // Create loads from; the two strings serve different lookups.
    ComponentRegistry::Register<PrimaryDialogueButton>("PrimaryDialogueButton");
    ComponentRegistry::Register<GeneralDialogue>("GeneralDialogue");
    // DialogueBase is a class template that takes the record type, so the concrete dialogues are
    // what gets registered.
    ComponentRegistry::Register<ScrollGeneralDialogue>("ScrollGeneralDialogue");
    ComponentRegistry::Register<InformationScrollDialogue>("InformationScrollDialogue");
    ComponentRegistry::Register<ModalScreenDialogue>("ModalScreenDialogue");
    ComponentRegistry::Register<CommonDialogueCanvasBehaviour>("CommonDialogueCanvasBehaviour");
    ComponentRegistry::Register<CommonUpperLayerCanvasBehaviour>("CommonUpperLayerCanvasBehaviour");
    ComponentRegistry::Register<CommonLowerLayerCanvas>("CommonLowerLayerCanvas");
    ComponentRegistry::Register<LoadingCanvas>("LoadingCanvas");
    // Registering only makes the type known by name. The camera instance reaches
    // CommonDataProvider later, from its own Start.
    ComponentRegistry::Register<MainCamera>("MainCamera");
    ComponentRegistry::Register<ViewWithCloseButton>("ViewWithCloseButton");
    ComponentRegistry::Register<TouchDenyPassComponent>("TouchDenyPassComponent");
    ComponentRegistry::Register<CommonButton>("CommonButton");
    ComponentRegistry::Register<ViewLoading>("ViewLoading");
    ComponentRegistry::Register<LoadIndicator>("LoadIndicator");
    ComponentRegistry::Register<SafeAreaPadding>("SafeAreaPadding");
    ComponentRegistry::Register<SetCanvasBounds>("SetCanvasBounds");
    // This component rewrites its anchors on every update, while SafeAreaPadding sets them once in
    // Awake. On one shared object these values would replace the safe area's, so give each its own
    // rectangle.
    ComponentRegistry::Register<MaximumWidthPadding>("MaximumWidthPadding");
    ComponentRegistry::Register<FlexibleSizeFitterWithPadding>("FlexibleSizeFitterWithPadding");
    ComponentRegistry::Register<AspectRatioFitterController>("AspectRatioFitterController");
    ComponentRegistry::Register<CanvasFitter>("CanvasFitter");
    // Registered whatever the device; the screen test comes later, in OnEnable, so the same files
    // can name it everywhere.
    ComponentRegistry::Register<LayoutController>("LayoutController");
}

}  // namespace mirova

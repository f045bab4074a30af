/*
 * Finds the objects the AR states work on, starting from the scene's singletons or from the shared
 * CommonDataProvider and stepping down to the part asked for. The caller's name serves only to
 * label the error log. Nothing is cached, so each call sees the scene as it is then, and callers
 * must test the result for null.
 */
#include "app/shooting/ar/ARSceneObjects.h"

#include "app/characters/CharacterVrm.h"
#include "app/characters/CharacterVrmDisplayBase.h"
#include "app/characters/ICharacterVrmDisplay.h"
#include "app/frame/CommonDataProvider.h"
#include "app/shooting/ARCanvas.h"
#include "app/shooting/ARCharacterVrmDisplay.h"
#include "app/shooting/ARPlaneDetection.h"
#include "app/shooting/ar/ARComponents.h"
#include "engine/core/Log.h"

namespace mirova {

ARComponents* ARSceneObjects::Components(const char* caller) {
    auto* components = ARComponents::Instance(false);
    if (!components) engine::Log::Error("{}: the scene has no ARComponents", caller);
    return components;
}

ARCharacterVrmDisplay* ARSceneObjects::Display(const char* caller) {
    // The cast gives null both for a missing viewport and for one of another type, so one message
    // covers both.
    auto* display = dynamic_cast<ARCharacterVrmDisplay*>(CharacterVrmDisplayBase::Instance(false));
    if (!display) engine::Log::Error("{}: the scene's character viewport is not the AR one", caller);
    return display;
}

CharacterVrm* ARSceneObjects::ShownCharacter(const char* caller) {
    CharacterVrm* character = nullptr;
    // Reads the shared current display, which InstanceCharacterVrmForAR sets, and not the scene's
    // singleton, so the viewport need not be the AR one here.
    if (auto* display = CommonDataProvider::Instance().CurrentCharacterVrmDisplay.Get())
        character = display->GetCharacterVrm();
    if (!character) engine::Log::Error("{}: no character is shown", caller);
    return character;
}

VrmARInitializeMover* ARSceneObjects::InitializeMover(const char* caller) {
    auto* display = Display(caller);
    // Display() has already logged this failure; the message below is kept for a viewport whose
    // mover is not there yet.
    if (!display) return nullptr;
    auto* mover = display->GetVrmARMover();
    auto* initialize = mover ? mover->GetVrmARInitializeMover() : nullptr;
    if (!initialize) engine::Log::Error("{}: the AR mover has not been started", caller);
    return initialize;
}

ARPlaneDetection* ARSceneObjects::PlaneDetection(const char* caller) {
    auto* canvas = ARCanvas::Instance(false);
    auto* view = canvas ? canvas->GetARPlaneDetection() : nullptr;
    if (!view) engine::Log::Error("{}: the AR canvas has no plane-detection panel", caller);
    return view;
}

}  // namespace mirova

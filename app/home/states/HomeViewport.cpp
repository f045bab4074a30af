/*
 * Narrows the shared current character viewport to the home scene's own classes and logs under the
 * caller's name when that fails. The camera lookup goes through the viewport lookup, and a null
 * from either means the caller has to skip its work.
 */
#include "app/home/states/HomeViewport.h"

#include "app/characters/ICharacterVrmDisplay.h"
#include "app/frame/CommonDataProvider.h"
#include "app/home/display/HomeCharacterVrmCameraMover.h"
#include "app/home/display/HomeCharacterVrmDisplay.h"
#include "engine/core/Log.h"

namespace mirova {

HomeCharacterVrmDisplay* CurrentHomeViewport(const char* who) {
    // A null object and a viewport of another class both come out of the cast as nullptr, so they
    // share one warning.
    auto* display = dynamic_cast<HomeCharacterVrmDisplay*>(
        CommonDataProvider::Instance().CurrentCharacterVrmDisplay.GetObject());
    if (!display) engine::Log::Warning("{}: the current character viewport is not the home one", who);
    return display;
}

HomeCharacterVrmCameraMover* CurrentHomeCameraMover(const char* who) {
    auto* display = CurrentHomeViewport(who);
    // The viewport lookup has already warned, so nothing more is logged.
    if (!display) return nullptr;
    auto* mover = display->GetCameraMover();
    if (!mover) engine::Log::Warning("{}: the home viewport has no camera mover", who);
    return mover;
}

}  // namespace mirova

/*
 * Binds the exit button on awake, so that a push logs the reason and then quits the app.
 */
#include "app/frame/title/TitleExitAppInfo.h"

#include "app/frame/title/ButtonBinding.h"
#include "engine/core/Application.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Log.h"

namespace mirova {

void TitleExitAppInfo::VisitFields(engine::FieldVisitor& v) {
    v.Field("exitButton", exitButton);
}

void TitleExitAppInfo::Awake() {
    BindButton(exitButton, GetGameObject(), [] {
        engine::Log::Info("TitleExitAppInfo: the service has ended; the app quits");
        // There may be no current application; the push then does no more than log.
        if (auto* app = engine::Application::CurrentOrNull()) app->Quit();
    });
}

}  // namespace mirova

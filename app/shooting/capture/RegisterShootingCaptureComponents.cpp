/*
 * Fills the engine's registries with what a capture graph is built from: two components, the
 * texture variable type and the states. Each class is registered under its own name as a string,
 * which the compiler does not check against the class.
 */
#include "app/shooting/capture/RegisterShootingCaptureComponents.h"

#include "app/shooting/capture/CaptureScene.h"
#include "app/shooting/capture/ConvertToSprite.h"
#include "app/shooting/capture/DeleteScreenShot.h"
#include "app/shooting/capture/DeleteTmpMovie.h"
#include "app/shooting/capture/MakePreviewSprite.h"
#include "app/shooting/capture/MovieRecordingEventListener.h"
#include "app/shooting/capture/MovieRecordingStart.h"
#include "app/shooting/capture/MovieRecordingStop.h"
#include "app/shooting/capture/MovieShootPreviewEventListener.h"
#include "app/shooting/capture/PlaybackMovie.h"
#include "app/shooting/capture/PrepareMovieGenerator.h"
#include "app/shooting/capture/PrepareMoviePreview.h"
#include "app/shooting/capture/PrepareShootPreview.h"
#include "app/shooting/capture/SaveImageToCameraRole.h"
#include "app/shooting/capture/SaveImageToCamerarole.h"
#include "app/shooting/capture/SaveMovie.h"
#include "app/shooting/capture/SaveScreenShot.h"
#include "app/shooting/capture/ScreenShotGenerator.h"
#include "app/shooting/capture/ShareMovie.h"
#include "app/shooting/capture/ShareScreenShot.h"
#include "app/shooting/capture/ShootPreviewEventListener.h"
#include "app/shooting/capture/ShowMovieShootPreview.h"
#include "app/shooting/capture/ShowShootError.h"
#include "app/shooting/capture/ShowShootPreview.h"
#include "app/shooting/capture/TakeScreenShot.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/fsm/StateRegistry.h"
#include "engine/fsm/VariableTypes.h"

namespace mirova {

void RegisterShootingCaptureComponents() {
    using engine::ComponentRegistry;
    using engine::StateRegistry;
    // The resident component that writes the PNG and commits it to the gallery. The state
    // registered below as SaveImageToCameraRole, with a capital R, calls it; the two strings
    // differ only in that letter.
    ComponentRegistry::Register<SaveImageToCamerarole>("SaveImageToCamerarole");
    ComponentRegistry::Register<ScreenShotGenerator>("ScreenShotGenerator");
    // Another module may have registered texture handles first; one registration serves both.
    if (!engine::VariableTypes::Find<TextureRef>() && !engine::VariableTypes::Find("Texture"))
        engine::VariableTypes::Register<TextureRef>("Texture");

    // The photo group works on a grabbed picture: PrepareShootPreview and SaveImageToCameraRole
    // read it from a TextureRef slot, the type registered above as "Texture".
    StateRegistry::Register<MakePreviewSprite>("MakePreviewSprite");
    StateRegistry::Register<SaveImageToCameraRole>("SaveImageToCameraRole");
    StateRegistry::Register<ShowShootError>("ShowShootError");
    StateRegistry::Register<PrepareShootPreview>("PrepareShootPreview");
    StateRegistry::Register<ShowShootPreview>("ShowShootPreview");
    StateRegistry::Register<ShootPreviewEventListener>("ShootPreviewEventListener");
    StateRegistry::Register<ShareScreenShot>("ShareScreenShot");

    // Stores the recorder in CameraDataProvider, where MovieRecordingStop looks up the finished
    // path, so a graph has to run it before that state.
    StateRegistry::Register<PrepareMovieGenerator>("PrepareMovieGenerator");
    StateRegistry::Register<MovieRecordingStart>("MovieRecordingStart");
    // Has no next step of its own; MovieRecordingChanged is the one link it declares.
    StateRegistry::Register<MovieRecordingEventListener>("MovieRecordingEventListener");
    // Sets moviePath on success and resets it on failure. PrepareMoviePreview, SaveMovie and
    // PlaybackMovie read that path, so they belong after it.
    StateRegistry::Register<MovieRecordingStop>("MovieRecordingStop");
    StateRegistry::Register<PrepareMoviePreview>("PrepareMoviePreview");
    StateRegistry::Register<ShowMovieShootPreview>("ShowMovieShootPreview");
    StateRegistry::Register<MovieShootPreviewEventListener>("MovieShootPreviewEventListener");
    // A failed save still goes to next when errorToState is not connected; SaveScreenShot, by
    // contrast, asks for errorToState after every failure.
    StateRegistry::Register<SaveMovie>("SaveMovie");
    StateRegistry::Register<ShareMovie>("ShareMovie");
    StateRegistry::Register<PlaybackMovie>("PlaybackMovie");
    StateRegistry::Register<DeleteTmpMovie>("DeleteTmpMovie");

    StateRegistry::Register<TakeScreenShot>("TakeScreenShot");
    StateRegistry::Register<ConvertToSprite>("ConvertToSprite");
    // Saves the file named by CameraDataProvider's photoPath, not the texture in its slot, so the
    // path must be set before this state begins.
    StateRegistry::Register<SaveScreenShot>("SaveScreenShot");
    StateRegistry::Register<DeleteScreenShot>("DeleteScreenShot");
}

}  // namespace mirova

/*
 * Passes the recorded file and a text made for the character to the share sheet; in the editor it
 * does nothing.
 */
#include "app/shooting/capture/MediaShare.h"

#include "app/frame/CheckEditor.h"
#include "app/shooting/capture/ShareText.h"
#include "engine/core/Log.h"
#include "engine/media/ShareSheet.h"

namespace mirova {

void MediaShare::ShareMedia() {
    if (CheckEditor::IsEditor()) return;
    if (recordingPath.empty()) {
        engine::Log::Error("share: there is no recorded file to share");
        return;
    }
    const auto result = engine::media::ShareSheet::ShareFile(MakeShareText(character), recordingPath);
    // Only a failed start is reported here; the caller gets no result.
    if (!result.started)
        engine::Log::Warning("share: {} could not be handed on: {}", recordingPath, result.error);
}

}  // namespace mirova

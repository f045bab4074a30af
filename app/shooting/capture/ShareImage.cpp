/*
 * Hands the held photo and a text made for the character to the share sheet. It does nothing in
 * the editor, and a missing photo or a share that did not start is only logged.
 */
#include "app/shooting/capture/ShareImage.h"

#include "app/frame/CheckEditor.h"
#include "app/shooting/capture/ShareText.h"
#include "engine/core/Log.h"
#include "engine/media/ShareSheet.h"
#include "engine/ui/Texture.h"

namespace mirova {

void ShareImage::Invoke() {
    if (CheckEditor::IsEditor()) return;
    auto* picture = texture.Get();
    if (!picture) {
        engine::Log::Error("share: there is no photo to share");
        return;
    }
    const auto result = engine::media::ShareSheet::ShareImage(MakeShareText(character), *picture);
    if (!result.started) engine::Log::Warning("share: the photo could not be handed on: {}", result.error);
}

}  // namespace mirova

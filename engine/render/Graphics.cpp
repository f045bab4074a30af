/*
 * Forwards drawing and reading to the current RenderSystem; pixels read back arrive as a packed
 * block, which is clipped and copied row by row into the texture's own top-down storage.
 */
#include "engine/render/Graphics.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Texture.h"

namespace engine {

void Graphics::Blit(Object* source, RenderTexture* destination, Material* material) {
    if (auto* rs = render::RenderSystem::CurrentOrNull()) rs->Blit(source, destination, material);
}

void Graphics::ReadPixels(Texture& destination, const Rect& source, int destX, int destY) {
    auto& rs = render::RenderSystem::Current();
    // Floor, unlike a bare cast, keeps negative corners moving left and down: -0.5 becomes -1, not
    // 0.
    int sx = static_cast<int>(std::floor(source.x)), sy = static_cast<int>(std::floor(source.y));
    int w = static_cast<int>(std::lround(source.width)), h = static_cast<int>(std::lround(source.height));
    if (w <= 0 || h <= 0) return;
    int bpp = destination.BytesPerPixel();
    // Reading in the destination's pixel size lets rows be copied without conversion.
    auto pixels = rs.ReadPixels(RenderTexture::Active(), sx, sy, w, h, bpp);  // top-down rows
    int tw = destination.Width(), th = destination.Height();
    auto dst = destination.MutablePixels();
    for (int row = 0; row < h; ++row) {
        // Row `row` of the read (from the top) is source line h-1-row from the bottom.
        int texYFromBottom = destY + (h - 1 - row);
        if (texYFromBottom < 0 || texYFromBottom >= th) continue;
        // With th 100, destY 10 and h 4, row 0 is 13 from the bottom, so storage row 86.
        int texRow = th - 1 - texYFromBottom;
        // destX -3, w 10, tw 4 gives columns 0 to 3, taken from source column 3 onwards.
        int x0 = std::max(destX, 0), x1 = std::min(destX + w, tw);
        if (x1 <= x0) continue;
        std::memcpy(
            &dst[(static_cast<size_t>(texRow) * static_cast<size_t>(tw) + static_cast<size_t>(x0)) *
                 static_cast<size_t>(bpp)],
            &pixels[(static_cast<size_t>(row) * static_cast<size_t>(w) + static_cast<size_t>(x0 - destX)) *
                    static_cast<size_t>(bpp)],
            static_cast<size_t>(x1 - x0) * static_cast<size_t>(bpp));
    }
}

}  // namespace engine

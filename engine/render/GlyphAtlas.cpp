/*
 * Turns a glyph request into a texture rectangle. Get looks the glyph up by font, index, size and
 * style; on a miss it takes the font's face from FaceFor, has FreeType render the outline to 8-bit
 * coverage, asks Place for a free spot and copies the pixels there. Pages fill from left to right
 * in shelves and just the newest one is tried, so space left on older pages stays unused. The
 * calls need the GL context current.
 */
#include "engine/render/GlyphAtlas.h"

#include <cmath>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include "engine/core/Log.h"
#include "engine/ui/Font.h"

namespace engine::render {

GlyphAtlas::GlyphAtlas() {
    if (FT_Init_FreeType(&library_) != 0) {
        library_ = nullptr;
        Log::Error("FreeType cannot start: texts are not drawn");
    }
}

GlyphAtlas::~GlyphAtlas() {
    // Faces go before the library, because FT_Done_FreeType also frees the faces still open and
    // would leave these pointers dangling.
    for (auto& [id, face] : faces_)
        if (face) FT_Done_Face(face);
    if (library_) FT_Done_FreeType(library_);
}

FT_FaceRec_* GlyphAtlas::FaceFor(const Font& font) {
    auto it = faces_.find(font.InstanceId());
    if (it != faces_.end()) return it->second;
    FT_Face face = nullptr;
    if (!library_ || FT_New_Face(library_, font.FilePath().c_str(), font.FaceIndex(), &face) != 0) {
        Log::Error("font \"{}\" cannot be opened for drawing", font.FilePath().string());
        face = nullptr;
    }
    // A null face is stored too, so a font that fails to open is logged once and not tried again.
    faces_.emplace(font.InstanceId(), face);
    return face;
}

bool GlyphAtlas::Place(int w, int h, Page*& page, int& x, int& y) {
    // The limit keeps one pixel free on both sides: a 1022 wide glyph at x = 1 ends at 1023,
    // inside the 1024 page.
    if (w > kPageSize - 2 || h > kPageSize - 2) return false;
    page = pages_.empty() ? nullptr : pages_.back().get();
    // Shelves: left to right, a new shelf when the row is full, a new page when the page is.
    if (page && page->x + w + 1 > kPageSize) {
        page->x = 1;
        page->y += page->rowHeight + 1;
        page->rowHeight = 0;
    }
    // Tested after the shelf change, so a glyph that fits neither the row nor a new shelf below it
    // opens a page.
    if (!page || page->y + h + 1 > kPageSize) {
        auto p = std::make_unique<Page>();
        p->texture = MakeTexture();
        glBindTexture(GL_TEXTURE_2D, p->texture.Get());
        // Zeroed texels keep the one-pixel gaps empty, so linear filtering at a glyph's edge
        // blends with nothing.
        std::vector<std::uint8_t> zero(static_cast<size_t>(kPageSize) * kPageSize, 0);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kPageSize, kPageSize, 0, GL_RED, GL_UNSIGNED_BYTE, zero.data());
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        const GLint swizzle[] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
        glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
        glBindTexture(GL_TEXTURE_2D, 0);
        p->x = p->y = 1;
        pages_.push_back(std::move(p));
        page = pages_.back().get();
    }
    x = page->x;
    y = page->y;
    page->x += w + 1;
    page->rowHeight = std::max(page->rowHeight, h);
    return true;
}

const GlyphAtlas::Glyph& GlyphAtlas::Get(const Font& font, std::uint32_t glyphIndex, float pixelSize,
                                         bool bold, bool italic) {
    // Sizes in 1/64 pixel, as FreeType counts them.
    int size64 = std::max(1, static_cast<int>(std::lround(pixelSize * 64.0f)));
    auto key = std::make_tuple(font.InstanceId(), glyphIndex, size64, bold, italic);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
    // The entry exists before rasterising, so spaces and failures are remembered as empty glyphs.
    // Map references survive later insertions.
    Glyph& g = glyphs_[key];
    FT_Face face = FaceFor(font);
    // At 72 dpi a point is a pixel, so size64 sets the em directly: 12.5 px gives 800.
    if (!face || FT_Set_Char_Size(face, 0, size64, 72, 72) != 0 ||
        FT_Load_Glyph(face, glyphIndex, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) {
        return g;
    }
    FT_GlyphSlot slot = face->glyph;
    if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
        if (bold) FT_Outline_Embolden(&slot->outline, size64 / 24);
        if (italic) {
            // 16.16 fixed point: x grows by 0.2 y, so a point 10 px above the baseline moves 2 px
            // right.
            FT_Matrix shear{0x10000, static_cast<FT_Fixed>(0.2 * 0x10000), 0, 0x10000};
            FT_Outline_Transform(&slot->outline, &shear);
        }
    }
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return g;
    const FT_Bitmap& bm = slot->bitmap;
    int w = static_cast<int>(bm.width), h = static_cast<int>(bm.rows);
    if (w == 0 || h == 0) return g;
    Page* page = nullptr;
    int x = 0, y = 0;
    if (!Place(w, h, page, x, y)) return g;
    std::vector<std::uint8_t> rows(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (int r = 0; r < h; ++r) {
        const unsigned char* src = bm.buffer + static_cast<std::ptrdiff_t>(r) * bm.pitch;
        std::copy(src, src + w, rows.begin() + static_cast<std::ptrdiff_t>(r) * w);
    }
    glBindTexture(GL_TEXTURE_2D, page->texture.Get());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, w, h, GL_RED, GL_UNSIGNED_BYTE, rows.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glBindTexture(GL_TEXTURE_2D, 0);
    g.texture = page->texture.Get();
    g.size = {static_cast<float>(w), static_cast<float>(h)};
    // With bitmap_top 9 and 12 rows the offset is -3: the glyph reaches 3 px below the baseline.
    g.offset = {static_cast<float>(slot->bitmap_left), static_cast<float>(slot->bitmap_top - h)};
    float inv = 1.0f / kPageSize;
    // The bitmap's top row sits at atlas row y.
    g.uvMin = {static_cast<float>(x) * inv, static_cast<float>(y) * inv};
    g.uvMax = {static_cast<float>(x + w) * inv, static_cast<float>(y + h) * inv};
    return g;
}

}  // namespace engine::render

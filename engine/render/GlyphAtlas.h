#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/GlObjects.h"

struct FT_LibraryRec_;
struct FT_FaceRec_;

namespace engine {
class Font;
}

namespace engine::render {

// Glyphs rasterised by FreeType into coverage pages (single channel, read by
// shaders as white with the coverage as alpha), made as texts need them and
// kept while the renderer lives. The atlas opens its own face of each font
// file, so rasterising never disturbs the faces the UI lays text out with.
class GlyphAtlas {
public:
    static constexpr int kPageSize = 1024;

    struct Glyph {
        GLuint texture = 0;            // 0: nothing to draw (a space)
        glm::vec2 offset{0};           // from the pen to the bitmap's lower-left corner, pixels, y up
        glm::vec2 size{0};             // pixels
        glm::vec2 uvMin{0}, uvMax{0};  // uvMin.y is the bitmap's top row
    };

    GlyphAtlas();
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    // `pixelSize` is the em size on screen; bold and italic are synthesised.
    const Glyph& Get(const Font& font, std::uint32_t glyphIndex, float pixelSize, bool bold, bool italic);
    int PageCount() const { return static_cast<int>(pages_.size()); }

private:
    struct Page {
        GlTexture texture;
        int x = 0, y = 0, rowHeight = 0;
    };
    FT_FaceRec_* FaceFor(const Font& font);
    bool Place(int w, int h, Page*& page, int& x, int& y);

    FT_LibraryRec_* library_ = nullptr;
    std::map<std::uint64_t, FT_FaceRec_*> faces_;  // by font instance id
    std::map<std::tuple<std::uint64_t, std::uint32_t, int, bool, bool>, Glyph> glyphs_;
    std::vector<std::unique_ptr<Page>> pages_;
};

}  // namespace engine::render

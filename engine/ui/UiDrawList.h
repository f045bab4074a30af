#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Object.h"
#include "engine/ui/Color.h"
#include "engine/ui/Rect.h"

namespace engine {

class Canvas;
class Font;
class Graphic;
class Sprite;
class Texture;

// A textured quad in screen pixels. Corners: lower-left, upper-left,
// upper-right, lower-right; uv is the matching part of the texture
// (0..1, v = 0 at the texture's bottom row).
struct UiQuad {
    std::array<glm::vec2, 4> corners;
    Rect uv;
};

// One glyph of a shaped text: its index in the font and where the pen
// stands on the baseline, in screen pixels.
struct UiGlyph {
    std::uint32_t glyphIndex = 0;
    glm::vec2 position{0};
};

// Glyphs that share a font, a pixel size and a colour, in drawing order.
struct UiGlyphRun {
    Ref<Font> font;
    float pixelSize = 0;         // the em size on screen
    Color color;                 // final colour (group alpha and tint included)
    bool syntheticBold = false;  // no bold face was found; embolden when drawing
    bool italic = false;         // slant when drawing
    std::vector<UiGlyph> glyphs;
    // Underlines of the run, one per line it is on, as quads in screen pixels.
    std::vector<std::array<glm::vec2, 4>> underlines;
};

// One thing to draw, with everything worked out: where, in which colour,
// with which texture or glyphs, clipped to what.
struct UiDrawable {
    enum class Kind { Image, Text };
    Kind kind = Kind::Image;
    Ref<Graphic> graphic;
    Rect screenRect;                     // bounds of the element on screen
    std::array<glm::vec2, 4> corners{};  // the element's corners on screen (it may be rotated)
    glm::mat4 localToScreen{1.0f};       // element space to screen pixels
    Color color;                         // graphic colour × tint, alpha × canvas-group alpha
    std::optional<Rect> clipRect;        // screen-space scissor from RectMask2D above it
    // Images: the texture (none: a plain colour quad), the sprite it came
    // from (if any) and the quads to draw (one, or nine for sliced sprites).
    Ref<Texture> texture;
    Ref<Sprite> sprite;
    std::vector<UiQuad> quads;
    // Text: shaped glyph runs (their colours already final).
    std::vector<UiGlyphRun> glyphRuns;
};

// What one root canvas draws, in order (later on top).
struct UiCanvasDrawList {
    Ref<Canvas> canvas;
    int sortingOrder = 0;
    std::vector<UiDrawable> drawables;
};

// The renderer's view of the UI: what to draw, bottom canvas first.
// Invisible elements (alpha 0, fully clipped, inactive) are left out.
// Build() first lays the canvases out; the UI's own layout pass already ran
// at the start of the render phase, so a renderer drawing later in that
// phase may pass false to skip a second pass.
class UiDrawList {
public:
    static std::vector<UiCanvasDrawList> Build(bool layOut = true);
    static UiCanvasDrawList Build(Canvas& canvas);
};

}  // namespace engine

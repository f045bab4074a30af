#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Object.h"

struct FT_FaceRec_;
struct FT_LibraryRec_;
struct hb_font_t;

namespace engine {

// A font face loaded with FreeType and shaped with HarfBuzz. Sizes are in
// canvas units (the em size); metrics scale linearly, without hinting, so
// layout does not depend on the screen's pixel size. Main thread only.
class Font : public Object {
public:
    static constexpr std::string_view kDefaultFamily = "Noto Sans CJK JP";

    struct FontFile {
        std::filesystem::path path;
        int faceIndex = 0;
    };

    // Throws std::runtime_error when the file is not a font FreeType can read.
    static std::unique_ptr<Font> LoadFromFile(const std::filesystem::path& path, int faceIndex = 0);
    // The installed font of a family through fontconfig, or nothing when no
    // font of that family is installed (fontconfig's fallbacks do not count).
    static std::optional<FontFile> FindSystemFont(std::string_view family, bool bold = false);

    // The font texts use when they name none: the file of the path setting
    // (SetDefaultFontPath, else the MIROVA_FONT_PATH environment variable),
    // else the installed "Noto Sans CJK JP", else the system's sans-serif
    // font. One per Application; nullptr (logged once) when none can be read.
    static Font* Default();
    // Empty: back to looking the font up. Takes effect for Applications started later.
    static void SetDefaultFontPath(std::filesystem::path path, int faceIndex = 0);

    ~Font() override;

    const std::filesystem::path& FilePath() const { return path_; }
    int FaceIndex() const { return faceIndex_; }
    const std::string& FamilyName() const { return family_; }
    bool IsBold() const { return bold_; }
    // The bold face of this family when one was found; texts embolden
    // this face themselves otherwise.
    Font* BoldVariant() const { return boldVariant_.Get(); }
    void SetBoldVariant(Font* f) { boldVariant_ = Ref<Font>(f); }

    float UnitsPerEm() const { return unitsPerEm_; }
    // For an em size: the height above the baseline, the depth below it (a
    // positive number) and the distance from one baseline to the next.
    float Ascent(float size) const { return ascender_ * size / unitsPerEm_; }
    float Descent(float size) const { return -descender_ * size / unitsPerEm_; }
    float LineHeight(float size) const { return lineHeight_ * size / unitsPerEm_; }
    bool HasGlyph(char32_t codepoint) const;

    // For shaping and for the renderer's rasterizer.
    FT_FaceRec_* FreeTypeFace() const { return face_; }
    // Scaled to font units (one unit per font design unit).
    hb_font_t* HarfBuzzFont() const { return hbFont_; }

private:
    Font() = default;
    std::filesystem::path path_;
    int faceIndex_ = 0;
    std::string family_;
    bool bold_ = false;
    Ref<Font> boldVariant_;
    float unitsPerEm_ = 1000, ascender_ = 800, descender_ = -200, lineHeight_ = 1000;
    FT_LibraryRec_* library_ = nullptr;
    FT_FaceRec_* face_ = nullptr;
    hb_font_t* hbFont_ = nullptr;
};

}  // namespace engine

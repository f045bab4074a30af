/*
 * Loads font files with FreeType, prepares a HarfBuzz font for each, and chooses the default font.
 * Default tries the configured path or environment setting, then the default family, then the
 * system's sans-serif font. System lookups go through fontconfig, and their result is a file and
 * face index that goes through the same loader. The setting is shared by the process and guarded
 * by a mutex, while loaded fonts are kept per Application.
 */
#include "engine/ui/Font.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <stdexcept>

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>

#include "engine/core/Application.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

std::mutex g_settingMutex;
std::optional<Font::FontFile> g_defaultPath;

// The default fonts of one Application.
struct FontLibrary {
    // Set before the first attempt, so a failure is remembered as well. A default path set later
    // has no effect on an Application that has already asked.
    bool tried = false;
    std::unique_ptr<Font> regular;
    std::unique_ptr<Font> bold;
};

std::string Lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// Turns a load failure into a logged null, which lets Default go on to its next candidate.
std::unique_ptr<Font> TryLoad(const Font::FontFile& f) {
    try {
        return Font::LoadFromFile(f.path, f.faceIndex);
    } catch (const std::exception& e) {
        Log::Warning("Font: {}", e.what());
        return nullptr;
    }
}

}  // namespace

std::unique_ptr<Font> Font::LoadFromFile(const std::filesystem::path& path, int faceIndex) {
    // Owned from the start, so an exception below releases whatever was already opened through the
    // destructor.
    std::unique_ptr<Font> f(new Font());
    f->path_ = path;
    f->faceIndex_ = faceIndex;
    if (FT_Init_FreeType(&f->library_) != 0) {
        f->library_ = nullptr;
        throw std::runtime_error("FreeType cannot start");
    }
    if (faceIndex < 0 || FT_New_Face(f->library_, path.c_str(), faceIndex, &f->face_) != 0) {
        f->face_ = nullptr;
        throw std::runtime_error("cannot read the font " + path.string() + " (face " +
                                 std::to_string(faceIndex) + ")");
    }
    FT_Face face = f->face_;
    if (!FT_IS_SCALABLE(face) || face->units_per_EM == 0)
        throw std::runtime_error("the font " + path.string() + " has no outlines");
    f->family_ = face->family_name ? face->family_name : "";
    f->bold_ = (face->style_flags & FT_STYLE_FLAG_BOLD) != 0;
    f->unitsPerEm_ = static_cast<float>(face->units_per_EM);
    f->ascender_ = static_cast<float>(face->ascender);
    f->descender_ = static_cast<float>(face->descender);
    // The descender is normally negative. Ascender 800, descender -200 and height 900 give a line
    // height of 1000, so lines do not overlap.
    f->lineHeight_ = std::max(static_cast<float>(face->height), f->ascender_ - f->descender_);
    hb_face_t* hbFace = hb_ft_face_create_referenced(face);
    f->hbFont_ = hb_font_create(hbFace);
    // Drops only the local reference, as hbFont_ keeps its own to the face.
    hb_face_destroy(hbFace);
    int upem = static_cast<int>(face->units_per_EM);
    // With the scale equal to the em size, shaping results come in font units, the same units as
    // the metrics above.
    hb_font_set_scale(f->hbFont_, upem, upem);
    return f;
}

Font::~Font() {
    // Released in reverse order of creation: the HarfBuzz font refers to the face, and the face
    // belongs to the library.
    if (hbFont_) hb_font_destroy(hbFont_);
    if (face_) FT_Done_Face(face_);
    if (library_) FT_Done_FreeType(library_);
}

bool Font::HasGlyph(char32_t codepoint) const {
    // FreeType returns index 0 for a character the font lacks.
    return face_ && FT_Get_Char_Index(face_, static_cast<FT_ULong>(codepoint)) != 0;
}

std::optional<Font::FontFile> Font::FindSystemFont(std::string_view family, bool bold) {
    static std::once_flag init;
    static bool ok = false;
    std::call_once(init, [] { ok = FcInit() == FcTrue; });
    if (!ok) return std::nullopt;
    std::string fam(family);
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(fam.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    // FcFontMatch expects both substitutions to have been applied to the pattern first.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) return std::nullopt;
    std::optional<FontFile> out;
    // Fontconfig offers its closest font even when the family is absent, so the name has to be
    // checked. Generic names are exempt because they resolve to a family with another name.
    bool generic = fam == "sans-serif" || fam == "serif" || fam == "monospace";
    bool familyMatches = generic;
    FcChar8* s = nullptr;
    // A font may list several family names, and one match is enough.
    for (int i = 0; !familyMatches && FcPatternGetString(match, FC_FAMILY, i, &s) == FcResultMatch; ++i)
        familyMatches = Lower(reinterpret_cast<const char*>(s)) == Lower(fam);
    int weight = 0;
    // Without this check a regular face could be returned for a bold request. Semi-bold and
    // heavier are accepted.
    bool weightOk = !bold || (FcPatternGetInteger(match, FC_WEIGHT, 0, &weight) == FcResultMatch &&
                              weight >= FC_WEIGHT_DEMIBOLD);
    FcChar8* file = nullptr;
    int index = 0;
    if (familyMatches && weightOk && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
        // The string belongs to match, so it is copied into the result before match is destroyed.
        out = FontFile{reinterpret_cast<const char*>(file), index};
    }
    FcPatternDestroy(match);
    return out;
}

void Font::SetDefaultFontPath(std::filesystem::path path, int faceIndex) {
    std::lock_guard lock(g_settingMutex);
    if (path.empty()) {
        g_defaultPath.reset();
    } else {
        g_defaultPath = FontFile{std::move(path), faceIndex};
    }
}

Font* Font::Default() {
    auto& lib = Application::Current().GetService<FontLibrary>();
    if (lib.tried) return lib.regular.get();
    lib.tried = true;
    std::optional<FontFile> setting;
    {
        // The lock covers only the copy, so loading a font does not hold up SetDefaultFontPath.
        std::lock_guard lock(g_settingMutex);
        setting = g_defaultPath;
    }
    if (!setting) {
        // The environment variable counts only when no path was set, and an empty value is treated
        // as unset.
        if (const char* env = std::getenv("MIROVA_FONT_PATH"); env && *env) setting = FontFile{env, 0};
    }
    if (setting) {
        lib.regular = TryLoad(*setting);
        if (!lib.regular) Log::Error("Font: the font setting {} cannot be read", setting->path.string());
    }
    if (!lib.regular) {
        if (auto f = FindSystemFont(kDefaultFamily)) {
            lib.regular = TryLoad(*f);
            if (lib.regular) {
                // A bold face is sought only when the regular one came from the default family, so
                // a configured font gets no bold variant here.
                if (auto b = FindSystemFont(kDefaultFamily, true)) lib.bold = TryLoad(*b);
            }
        }
    }
    if (!lib.regular) {
        Log::Warning("Font: \"{}\" is not installed; using the system's sans-serif font", kDefaultFamily);
        if (auto f = FindSystemFont("sans-serif")) lib.regular = TryLoad(*f);
    }
    if (!lib.regular) {
        Log::Error("Font: no font found; texts will show nothing");
        return nullptr;
    }
    lib.regular->SetName(lib.regular->FamilyName());
    if (lib.bold) {
        lib.bold->SetName(lib.bold->FamilyName() + " Bold");
        lib.regular->SetBoldVariant(lib.bold.get());
    }
    return lib.regular.get();
}

}  // namespace engine

#if defined(__SANITIZE_ADDRESS__)
// fontconfig 2.14 loses a few hundred bytes while parsing its configuration
// files, once per process, and libdbus a buffer of the session-bus connection
// that the window and notification libraries open; neither is ours to free.
extern "C" const char* __lsan_default_suppressions() {
    // LeakSanitizer takes one pattern per line and matches it against the modules in a leak's
    // stack.
    return "leak:libfontconfig.so\nleak:libdbus-1.so\n";
}
#endif

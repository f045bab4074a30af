/*
 * Connects the UI's classes to the core registries: component types under string names, asset
 * types under file extensions with a function that builds each from a path. The picture and sprite
 * loaders report failure by throwing instead of returning null. A sprite does not decode its
 * picture; it asks Resources for the texture at the same path, so it depends on the texture loader
 * registered here too.
 */
#include "engine/ui/RegisterUi.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Resources.h"
#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Font.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LinkClickHandler.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeAreaFitter.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/Texture.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace fs = std::filesystem;

namespace engine {
namespace {

// Used for both Texture and Sprite, so that one picture path can be loaded as either type.
const std::vector<std::string> kImageExtensions = {".png", ".jpg", ".jpeg"};

std::vector<std::uint8_t> ReadAll(const fs::path& file) {
    // Binary mode keeps the bytes unchanged; text mode would translate line ends on Windows and
    // spoil picture data.
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open " + file.string());
    // An empty file gives an empty vector, not an error; judging the content is left to the
    // caller.
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Turns the decoder's null result and message into an exception, so the caller gets a texture or a
// throw.
std::unique_ptr<Texture> LoadTexture(const fs::path& file) {
    std::string error;
    auto t = Texture::Decode(ReadAll(file), &error);
    if (!t) throw std::runtime_error(error);
    return t;
}

float Number(const nlohmann::json& j, const char* what) {
    if (!j.is_number())
        throw std::runtime_error(std::string("sprite settings: ") + what + " must be a number");
    // A valid JSON number can exceed a float's range: 1e300 becomes infinity here, which the next
    // check turns into an error.
    float v = j.get<float>();
    if (!std::isfinite(v))
        throw std::runtime_error(std::string("sprite settings: ") + what + " is not finite");
    return v;
}

// Fills the first n parts of the vector and leaves the rest 0, so n must not exceed 4. For n = 2,
// [0.5, 1] gives (0.5, 1, 0, 0), of which the pivot takes the first two.
glm::vec4 Numbers(const nlohmann::json& j, size_t n, const char* what) {
    if (!j.is_array() || j.size() != n)
        throw std::runtime_error(std::string("sprite settings: ") + what + " must be " + std::to_string(n) +
                                 " numbers");
    glm::vec4 v(0);
    for (size_t i = 0; i < n; ++i) v[static_cast<glm::length_t>(i)] = Number(j[i], what);
    return v;
}

// A sprite over the picture at the same resource path (the texture is shared
// with Resources::Load<Texture>), shaped by "<name>.sprite.json" if present.
std::unique_ptr<Object> LoadSprite(const fs::path& file, std::string_view path) {
    auto* texture = Resources::Load<Texture>(path);
    if (!texture) throw std::runtime_error("the picture cannot be read");
    // These defaults hold for a picture without settings; each key found in the settings file
    // replaces its own value and leaves the others.
    Rect rect{0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
    glm::vec2 pivot(0.5f);
    glm::vec4 border(0);
    float ppu = 100;
    fs::path settings = file;
    // Only the last extension is swapped: a.b.png looks for a.b.sprite.json. Thus hero.png and
    // hero.jpg in one folder share a settings file.
    settings.replace_extension(".sprite.json");
    std::error_code ec;
    // With the error code overload, a failed lookup counts as no settings instead of throwing.
    if (fs::is_regular_file(settings, ec)) {
        std::ifstream in(settings);
        std::stringstream ss;
        ss << in.rdbuf();
        // Malformed text makes parse throw, so a broken settings file fails the sprite rather than
        // quietly giving the defaults.
        auto j = nlohmann::json::parse(ss.str());
        if (!j.is_object()) throw std::runtime_error("sprite settings must be a JSON object");
        if (j.contains("rect")) {
            glm::vec4 r = Numbers(j["rect"], 4, "rect");
            rect = {r.x, r.y, r.z, r.w};
        }
        if (j.contains("pivot")) pivot = glm::vec2(Numbers(j["pivot"], 2, "pivot"));
        if (j.contains("border")) border = Numbers(j["border"], 4, "border");
        if (j.contains("pixelsPerUnit")) ppu = Number(j["pixelsPerUnit"], "pixelsPerUnit");
    }
    auto sprite = Sprite::Make(texture, rect, pivot, ppu, border);
    if (!sprite) throw std::runtime_error("the sprite's rectangle is not inside its picture");
    return sprite;
}

}  // namespace

// The strings are the lookup keys, separate from the C++ class names: a class can be renamed if
// its string stays. A new component needs a line here to be found by name.
void RegisterUiComponents() {
    ComponentRegistry::Register<RectTransform>("RectTransform");
    ComponentRegistry::Register<Canvas>("Canvas");
    ComponentRegistry::Register<CanvasScaler>("CanvasScaler");
    ComponentRegistry::Register<CanvasGroup>("CanvasGroup");
    ComponentRegistry::Register<Image>("Image");
    ComponentRegistry::Register<Text>("Text");
    ComponentRegistry::Register<Button>("Button");
    ComponentRegistry::Register<Toggle>("Toggle");
    ComponentRegistry::Register<ToggleGroup>("ToggleGroup");
    ComponentRegistry::Register<ScrollRect>("ScrollRect");
    ComponentRegistry::Register<HorizontalLayoutGroup>("HorizontalLayoutGroup");
    ComponentRegistry::Register<VerticalLayoutGroup>("VerticalLayoutGroup");
    ComponentRegistry::Register<GridLayoutGroup>("GridLayoutGroup");
    ComponentRegistry::Register<LayoutElement>("LayoutElement");
    ComponentRegistry::Register<ContentSizeFitter>("ContentSizeFitter");
    ComponentRegistry::Register<AspectRatioFitter>("AspectRatioFitter");
    ComponentRegistry::Register<SafeAreaFitter>("SafeAreaFitter");
    ComponentRegistry::Register<RectMask2D>("RectMask2D");
    ComponentRegistry::Register<LinkClickHandler>("LinkClickHandler");
}

void RegisterUiResourceLoaders() {
    Resources::RegisterLoader<Texture>(kImageExtensions, [](const fs::path& file, std::string_view) {
        return std::unique_ptr<Object>(LoadTexture(file));
    });
    // LoadSprite is passed directly because it needs the resource path to find its texture; the
    // other two loaders ignore that argument.
    Resources::RegisterLoader<Sprite>(kImageExtensions, LoadSprite);
    Resources::RegisterLoader<Font>({".ttf", ".otf", ".ttc"}, [](const fs::path& file, std::string_view) {
        return std::unique_ptr<Object>(Font::LoadFromFile(file));
    });
}

}  // namespace engine

#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

// The 32 render layers a GameObject can be on (GameObject::Layer()) and the
// bit masks that pick some of them (a camera's or a light's culling mask).
// Layers 0 to 5 have the usual names ("Default", "TransparentFX",
// "Ignore Raycast", "", "Water", "UI"); the app names its own.
class LayerMask {
public:
    static constexpr int kLayerCount = 32;
    static constexpr int kEverything = -1;
    static constexpr int kNothing = 0;

    // -1 when no layer has that name.
    static int NameToLayer(std::string_view name);
    // "" for an unnamed layer or one outside 0..31.
    static std::string LayerToName(int layer);
    // Names a layer; throws std::out_of_range outside 0..31.
    static void SetLayerName(int layer, std::string name);
    // The mask of the named layers; unknown names add nothing.
    static int GetMask(std::initializer_list<std::string_view> names);
    // Whether `mask` includes `layer` (layers outside 0..31 are in no mask).
    static bool Contains(int mask, int layer) {
        return layer >= 0 && layer < kLayerCount && (static_cast<unsigned>(mask) >> layer) & 1u;
    }
};

}  // namespace engine

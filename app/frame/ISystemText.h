#pragma once

namespace engine {
class TextAsset;
}

namespace mirova {

// A legal text of the app: its version and its text resource.
class ISystemText {
public:
    virtual ~ISystemText() = default;
    virtual int GetCurrentVersion() const = 0;
    // nullptr when the resource is missing.
    virtual engine::TextAsset* GetTextAsset() const = 0;
};

}  // namespace mirova

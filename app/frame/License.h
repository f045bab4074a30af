#pragma once

#include "app/frame/ISystemText.h"
#include "engine/core/Object.h"
#include "engine/core/Resources.h"

namespace mirova {

// The text resource of the licences of the software the app is built with, loaded when made (nullptr when it
// is missing or not a text).
class License : public ISystemText {
public:
    static constexpr const char* RESOURCE = "Legal/license";
    static constexpr int CURRENT_VERSION = 1;

    License();

    int GetCurrentVersion() const override { return CURRENT_VERSION; }
    engine::TextAsset* GetTextAsset() const override { return textAsset.Get(); }

private:
    engine::Ref<engine::TextAsset> textAsset;
};

}  // namespace mirova

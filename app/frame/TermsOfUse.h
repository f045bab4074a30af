#pragma once

#include "engine/core/Object.h"
#include "engine/core/Resources.h"

namespace mirova {

// The terms of use: their text and whether the user has agreed to the configured version.
class TermsOfUse {
public:
    static constexpr const char* RESOURCE = "Legal/termsOfUse";
    static constexpr const char* TermsOfUseVersionPrefsKey = "termsOfUseVersion";
    // The version the user agreed to, as last read by CheckNeedOptin (-1: never agreed, or not read).
    static inline int CurrentVersion = -1;

    TermsOfUse();

    int GetCurrentVersion() const { return CurrentVersion; }
    engine::TextAsset* GetTextAsset() const { return textAsset.Get(); }

    // Stores the configured terms-of-use version as the agreed one.
    static void SaveOptin();
    // Reads the agreed version (default -1) into CurrentVersion; true when it differs from the
    // configured version, higher or lower, so a fresh install always asks once.
    static bool CheckNeedOptin();
    // The configured version (1 when the settings cannot be read).
    static int ConfiguredVersion();

private:
    engine::Ref<engine::TextAsset> textAsset;
};

}  // namespace mirova

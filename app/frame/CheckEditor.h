#pragma once

namespace mirova {

// The app never runs inside an authoring tool here, so the native share
// sheet is always used.
class CheckEditor {
public:
    static bool IsEditor() { return false; }
};

}  // namespace mirova

#pragma once

namespace mirova {

class LoadingCanvas;

// The overlays of the resident upper canvas, found without making one (nullptr when the canvas
// or the overlay is not there; the states then only send their events).
class LoadingCanvases {
public:
    static LoadingCanvas* Loading();
    static LoadingCanvas* Simple();
    static LoadingCanvas* Communication();
};

}  // namespace mirova

#pragma once

namespace mirova {

// The states of a touch-gesture recognizer. The numbers are carried on by
// the gesture records, so they stay as they are.
enum class GestureRecognizerState {
    Possible = 1,     // watching the touches, nothing recognised yet
    Began = 2,        // just recognised
    Executing = 4,    // going on, one update per frame with movement
    Ended = 8,        // finished (a tap is ended the moment it is recognised)
    EndPending = 16,  // finished, waiting for another recognizer (not used by ours)
    Failed = 32,      // not this gesture after all
};

}  // namespace mirova

#pragma once

namespace engine::ar {

// Where the device's AR service stands. The numbers are stable: scene data
// and logs carry them.
enum class ARSessionState {
    None = 0,                  // nothing asked of the service yet
    Unsupported = 1,           // the device has no AR service
    CheckingAvailability = 2,  // asking the service whether it can run
    NeedsInstall = 3,          // the service must be installed or updated first
    Installing = 4,
    Ready = 5,                // available, the session is not running
    SessionInitializing = 6,  // running, not tracking yet
    SessionTracking = 7,      // running and tracking the device
};

const char* ToString(ARSessionState state);

}  // namespace engine::ar

#pragma once

namespace engine {

// The value of a stream that only says "it happened" (a button press).
struct Unit {
    bool operator==(const Unit&) const = default;
};

}  // namespace engine

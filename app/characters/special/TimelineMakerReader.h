#pragma once

#include <memory>

#include "app/characters/special/IMaker.h"

namespace engine {
struct TimelineMarker;
}

namespace mirova {

// Turns a marker of a performance timeline into the marker object of its
// kind, found by the marker's type name.
class TimelineMakerReader {
public:
    // nullptr for a type that is no performance marker; a marker whose fields
    // have the wrong types is logged and read as nullptr too.
    static std::shared_ptr<IMaker> Read(const engine::TimelineMarker& marker);
};

}  // namespace mirova

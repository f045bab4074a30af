#pragma once

#include <string>
#include <vector>

#include "tools/samplegen/VrmaClip.h"

namespace samplegen {

// The sample clips. `male` picks the male variant of the character clips.
ClipSpec IdleClip(bool male);
ClipSpec FeedInClip(bool male);
ClipSpec TouchClip(bool male);
// Held poses (index 0..n-1) and played-once motions.
ClipSpec PoseClip(int index, const std::string& name);
ClipSpec MotionClip(int index, const std::string& name);
// The performance's two dance parts.
ClipSpec DanceClip(int part);
int PoseCount();
int MotionCount();

}  // namespace samplegen

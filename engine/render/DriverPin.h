#pragma once

namespace engine::render {

// Keeps every shared object loaded so far in memory for the rest of the
// process. Called once a GL context exists: the GL driver is then never
// unloaded (and reloaded) behind our back, which some drivers do not survive
// cleanly, and leak checkers can still name its allocations at exit.
void PinLoadedLibraries();

}  // namespace engine::render

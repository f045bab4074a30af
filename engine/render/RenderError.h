#pragma once

#include <stdexcept>

namespace engine::render {

// The renderer cannot do what was asked: no GL context could be made, a
// shader does not compile, a read-back was asked for with no renderer.
class RenderError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace engine::render

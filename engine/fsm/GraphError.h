#pragma once

#include <stdexcept>

namespace engine {

// A graph file that cannot be used: unknown state class, a link to a missing
// state, a slot bound to a variable of another type, bad JSON. The message
// names the file and the state.
class GraphError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace engine

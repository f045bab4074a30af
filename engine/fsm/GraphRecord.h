#pragma once

#include <cstdint>
#include <string>

namespace engine {

// One entry of a state machine's recent history, for dumps and tests.
struct GraphRecord {
    enum class Kind {
        Start,             // a graph entered its start state
        Transition,        // a state followed one of its links
        Trigger,           // a trigger was taken
        UnhandledTrigger,  // no graph around the sender has a transition for it
    };

    std::int64_t frame = 0;
    Kind kind = Kind::Transition;
    std::string graph;  // the graph that moved (nested graphs as "Outer/Inner")
    std::string from;   // state labels ("Name#id"); empty when none
    std::string to;
    std::string via;  // the link or trigger name

    std::string Describe() const;
};

}  // namespace engine

#pragma once

#include <array>
#include <memory>
#include <vector>

#include "engine/tasks/Awaiters.h"

namespace engine::detail {

// Resumes awaiting tasks in the frame phase they asked for. One per
// Application (a service); when it ends, every suspended task frame is
// destroyed, so nothing resumes into a finished app.
class Scheduler {
public:
    Scheduler();
    ~Scheduler();
    void Add(std::shared_ptr<Waiter> w);
    std::size_t PendingCount() const;

private:
    void Process(Phase phase);
    static constexpr int kPhases = static_cast<int>(Phase::SceneSwitch) + 1;
    std::array<std::vector<std::shared_ptr<Waiter>>, kPhases> waiters_;
    std::vector<int> hooks_;
};

}  // namespace engine::detail

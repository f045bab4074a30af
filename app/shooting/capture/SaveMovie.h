#pragma once

#include <optional>

#include "app/frame/SingleStateBehaviour.h"
#include "engine/tasks/Task.h"

namespace mirova {

// Saves the recorded movie into the gallery. Once the save has completed:
// "MovieSaved" when the gallery took it, then next either way.
class SaveMovie : public SingleStateBehaviour {
public:
    void OnStateBegin() override;
    void OnStateUpdate() override;

private:
    std::optional<engine::Task<bool>> task_;
};

}  // namespace mirova

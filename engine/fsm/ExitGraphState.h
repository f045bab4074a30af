#pragma once

#include <string>

#include "engine/fsm/State.h"

namespace engine {

class FieldVisitor;

// The way out of a nested graph: when it begins, the state hosting the
// nested graph follows its link named by the field "link". A refused request
// is made again every frame until the host's graph takes it.
class ExitGraphState : public State {
public:
    std::string link;

    void VisitFields(FieldVisitor& v) override;
    void OnStateBegin() override;
    void OnStateUpdate() override;

private:
    void TryExit();
    bool pending_ = false;
};

}  // namespace engine

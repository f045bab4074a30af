#pragma once

#include "app/frame/SingleStateBehaviour.h"

namespace mirova {

// Shows the simple overlay, or the communication one when `isCommunication` is set; moves on at
// once.
class ShowSimpleLoading : public SingleStateBehaviour {
public:
    bool isCommunication = false;

    void VisitFields(engine::FieldVisitor& v) override;
    void OnStateBegin() override;
};

}  // namespace mirova

#pragma once

#include "app/frame/SingleStateBehaviour.h"

namespace mirova {

// Deletes the recorded movie file when it is still there (a second run deletes nothing); next.
class DeleteTmpMovie : public SingleStateBehaviour {
public:
    void OnStateBegin() override;
};

}  // namespace mirova

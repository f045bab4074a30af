#pragma once

#include "app/frame/BoolStateBehaviour.h"

namespace mirova {

// The true link (show the agreement) when the agreed terms-of-use version differs from the
// configured one.
class CheckTermsOfUseVersion : public BoolStateBehaviour {
public:
    void OnStateBegin() override;
};

}  // namespace mirova

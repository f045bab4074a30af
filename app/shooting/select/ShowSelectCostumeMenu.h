#pragma once

#include "app/frame/SingleStateBehaviour.h"

namespace mirova {

// Shows the costume list instead of the character list, sends "SelectCostumeMenu" and moves on.
class ShowSelectCostumeMenu : public SingleStateBehaviour {
public:
    void OnStateBegin() override;
};

}  // namespace mirova

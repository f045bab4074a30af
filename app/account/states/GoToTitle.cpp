#include "app/account/states/GoToTitle.h"

#include "app/frame/ErrorStateSender.h"

namespace mirova {

void GoToTitle::OnStateBegin() {
    ErrorStateSender::Instance().ToTitle();
    Transition(endState);
}

}  // namespace mirova

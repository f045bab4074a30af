/*
 * Sends the shared error message each time the state begins.
 */
#include "app/frame/CauseErrorForDebug.h"

#include "app/frame/ErrorStateSender.h"

namespace mirova {

void CauseErrorForDebug::OnStateBegin() {
    ErrorStateSender::Instance().SendMessageError();
}

}  // namespace mirova

#pragma once

#include <deque>

#include "app/frame/ErrorMessage.h"

namespace mirova {

// The first-in-first-out queue of failures waiting to be shown, held by
// CommonDataProvider for the whole process.
class ErrorMessageQueue {
public:
    void EnqueueErrorMessage(ErrorMessage errorMessage);
    // The oldest message, or a new default message when the queue is empty
    // (the queue then stays as it was).
    ErrorMessage DequeueOrDefaultErrorMessage();

private:
    std::deque<ErrorMessage> queue;
};

}  // namespace mirova

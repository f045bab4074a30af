/*
 * Appends at the back and takes from the front, so messages leave in the order they arrived.
 */
#include "app/frame/ErrorMessageQueue.h"

namespace mirova {

void ErrorMessageQueue::EnqueueErrorMessage(ErrorMessage errorMessage) {
    queue.push_back(std::move(errorMessage));
}

ErrorMessage ErrorMessageQueue::DequeueOrDefaultErrorMessage() {
    if (queue.empty()) return ErrorMessage::InstanceForDefault();
    // Moved out before pop_front, which destroys the front element.
    ErrorMessage oldest = std::move(queue.front());
    queue.pop_front();
    return oldest;
}

}  // namespace mirova

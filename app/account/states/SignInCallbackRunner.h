#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/account/signin/VellAccountData.h"
#include "engine/core/Object.h"
#include "engine/tasks/Task.h"

namespace mirova {

// Runs one sign-in return link through the resident sign-in and reports the end exactly once:
// the data on success, or a failure for an error number, a processing that failed, or one that
// ended without an answer (a failed key-set or profile transfer).
class SignInCallbackRunner {
public:
    using Success = std::function<void(const VellAccountData&)>;
    using Failure = std::function<void()>;

    // Clears the app frame's pending link first, as the link is now being used.
    static engine::Task<> Run(std::string url, engine::Ref<engine::Object> owner, Success onSuccess,
                              Failure onFailure);
};

}  // namespace mirova

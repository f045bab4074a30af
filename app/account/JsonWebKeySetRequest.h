#pragma once

#include <string>

#include "app/account/JsonWebKeySet.h"
#include "engine/tasks/Task.h"

namespace mirova::VellAccount {

// GET of the ID service's key set. The task takes what it needs from the request object before it
// first waits, so the object may go before the task ends.
class JsonWebKeySetRequest {
public:
    explicit JsonWebKeySetRequest(std::string endpoint) : endpoint_(std::move(endpoint)) {}
    engine::Task<JsonWebKeySet> Get() const;

private:
    std::string endpoint_;
};

}  // namespace mirova::VellAccount

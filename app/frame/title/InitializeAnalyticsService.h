#pragma once

#include <optional>
#include <string>

#include "app/frame/Provisioning.h"
#include "app/frame/SingleStateBehaviour.h"
#include "engine/tasks/Task.h"

namespace mirova {

// Starts analytics with the environment of the provisioning's type ("develop" for Develop,
// Review and Staging, "production" for Production) and turns data collection on, then moves on.
// Analytics is not worth stopping the title for: without provisioning, with a type outside the
// known ones, or when the service refuses to start, that is logged and the title moves on
// without analytics.
class InitializeAnalyticsService : public SingleStateBehaviour {
public:
    void OnStateBegin() override;
    // The environment name of a provisioning type; nullopt for a type outside 0 to 3.
    static std::optional<std::string> EnvironmentName(ProvisioningType type);

private:
    engine::Task<> Initialize();
};

}  // namespace mirova

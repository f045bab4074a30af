/*
 * Runs a coroutine on each visit that turns the provisioning type into an environment name, starts
 * analytics on a worker and then follows the next link. Missing provisioning, an unmapped type and
 * a failed start each end in a warning, and control still reaches the transition at the end.
 */
#include "app/frame/title/InitializeAnalyticsService.h"

#include "app/frame/CommonDataProvider.h"
#include "engine/core/Log.h"
#include "engine/platform/Analytics.h"
#include "engine/tasks/Awaiters.h"

namespace mirova {

std::optional<std::string> InitializeAnalyticsService::EnvironmentName(ProvisioningType type) {
    switch (type) {
        case ProvisioningType::Develop:
        case ProvisioningType::Review:
        case ProvisioningType::Staging:
            return "develop";
        case ProvisioningType::Production:
            return "production";
    }
    // Reached when the value matches no case, such as an integer cast to the enum; the caller then
    // skips the start.
    return std::nullopt;
}

void InitializeAnalyticsService::OnStateBegin() {
    Initialize().Forget();
}

engine::Task<> InitializeAnalyticsService::Initialize() {
    // The state may be gone by the time the await resumes, so the coroutine keeps a Ref and asks
    // it again before the transition.
    engine::Ref<InitializeAnalyticsService> self(this);
    const auto& provisioning = CommonDataProvider::Instance().Provisioning();
    std::optional<std::string> environment;
    if (!provisioning) {
        engine::Log::Warning(
            "InitializeAnalyticsService: no provisioning has been read; analytics is not started");
    } else {
        environment = EnvironmentName(provisioning->GetProvisioningType());
        if (!environment)
            engine::Log::Warning(
                "InitializeAnalyticsService: the provisioning type {} has no analytics environment; "
                "analytics is not started",
                static_cast<int>(provisioning->GetProvisioningType()));
    }
    if (environment) {
        const std::string name = *environment;
        // The name is captured by value, so the worker does not depend on this coroutine's locals.
        auto start = [name] { return engine::Analytics::Initialize(name); };
        auto starting = engine::RunOnWorker(start);
        bool started = false;
        // An exception leaves `started` false, so a start that throws logs two warnings: the
        // exception's text, then the general one below.
        try {
            started = co_await starting;
        } catch (const std::exception& e) {
            engine::Log::Warning("InitializeAnalyticsService: analytics failed to start: {}", e.what());
        }
        if (started) {
            engine::Analytics::StartDataCollection();
        } else {
            engine::Log::Warning(
                "InitializeAnalyticsService: analytics did not start; the title goes on without it");
        }
    }
    if (auto* s = self.Get()) s->TransitionNextState();
}

}  // namespace mirova

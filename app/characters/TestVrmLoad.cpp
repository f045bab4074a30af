/*
 * Fetches one VRM model over HTTP, builds it and times the whole trip. Start resolves the address
 * and sends a request; the bytes are parsed on the transfer's worker, which leaves the result in
 * the response payload. The completion callback then picks that payload up, builds the objects
 * under this component's transform and records the outcome.
 */
#include "app/characters/TestVrmLoad.h"

#include <any>
#include <memory>

#include "app/assets/FileDownloadCoordinator.h"
#include "app/frame/CommonDataProvider.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/vrm/VrmImporter.h"
#include "engine/vrm/VrmParser.h"

namespace mirova {

void TestVrmLoad::VisitFields(engine::FieldVisitor& v) { v.Field("url", url); }

// A set url wins; an empty result, when there is no provisioning either, tells Start to give up at
// once.
std::string TestVrmLoad::ResolveUrl() const {
    if (!url.empty()) return url;
    const auto& provisioning = CommonDataProvider::Instance().Provisioning();
    return provisioning ? provisioning->AssetBundleUrl() + "/TestVrm/test.vrm" : std::string();
}

void TestVrmLoad::Start() {
    const std::string address = ResolveUrl();
    if (address.empty()) {
        engine::Log::Warning("TestVrmLoad: no address to load from");
        done = true;
        return;
    }
    // Taken before the request is made, so the logged time covers download, parse and build
    // together.
    const auto started = std::chrono::steady_clock::now();
    auto request = engine::net::HttpRequest::Get(address);
    request.owner = engine::Ref<engine::Object>(this);
    // The parse is plain data work: it runs on the transfer's worker.
    request.onWorkerDone = [](engine::net::HttpResponse& response) {
        response.payload = engine::VrmParser::Parse(response.Bytes());
    };
    // The component may be destroyed while the transfer runs, so the callback holds a reference
    // and checks it instead of capturing a raw pointer.
    engine::Ref<TestVrmLoad> self(this);
    auto* client = FileDownloadCoordinator::client ? FileDownloadCoordinator::client : &engine::net::HttpClient::Default();
    client->Send(std::move(request), [self, started, address](const engine::net::HttpResponse& response) {
        auto* me = self.Get();
        if (!me) return;
        // Set before the outcome is known, so a failed download or build also counts as done; a
        // caller must still check GetModel for nullptr.
        me->done = true;
        if (!response.Ok()) {
            engine::Log::Error("TestVrmLoad: \"{}\" did not load: {}", address, response.error);
            return;
        }
        try {
            // The cast throws unless the payload holds exactly this pointer type, and the handler
            // below reports that like a failed build.
            auto data = std::any_cast<std::shared_ptr<engine::VrmModelData>>(response.payload);
            me->model = engine::Ref<engine::GameObject>(engine::VrmImporter::Build(data, me->GetTransform()));
        } catch (const std::exception& e) {
            engine::Log::Error("TestVrmLoad: \"{}\" is not a model: {}", address, e.what());
            return;
        }
        me->elapsedMilliseconds =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
        engine::Log::Info("TestVrmLoad: {} ms", static_cast<long long>(me->elapsedMilliseconds));
    });
}

}  // namespace mirova

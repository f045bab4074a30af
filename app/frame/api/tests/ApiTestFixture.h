/*
 * Gives each API test a headless app, an HTTP client and a local sandbox server, with stores in a
 * folder that is removed afterwards. SetUp builds them in dependency order and points the
 * provisioning at the sandbox, and TearDown takes them apart again. A test may script a reply with
 * Fault and Answer, sends a request with Send, then reads what arrived with Received and what the
 * app did with TakeQueued and FsmState. Much of the state is process-wide (provisioning, identity
 * cache, credential manager, preferences), so it is reset on both sides of a test.
 */
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/account/CredentialManager.h"
#include "app/account/PlatformCredentialManager.h"
#include "app/assets/encrypter/EncrypterCore.h"
#include "app/frame/CommonDataProvider.h"
#include "app/frame/ErrorStateSender.h"
#include "app/frame/api/MirovaWebApi.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/fsm/StateMachine.h"
#include "engine/fsm/StateRegistry.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/DeviceProfile.h"
#include "engine/storage/FileCredentialStore.h"
#include "engine/storage/Preferences.h"
#include "engine/testing/HeadlessApp.h"
#include "tools/packer/Packer.h"
#include "tools/sandbox/SandboxServer.h"

namespace mirova::apitest {

namespace fs = std::filesystem;

// A state that only waits; the error target's graph is made of them.
class WaitState : public engine::State {};

// Parent folders are created first because a stream cannot create them. An existing file is
// replaced, and binary mode keeps line ends as given.
inline void WriteFile(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

// The app's resources for these tests: the settings of content/Config and the built-in
// master-data bundles packed by the packer from content/master, in one folder made once.
inline const fs::path& PackedResources() {
    // The initializer runs on the first call only, so the packing is paid for once per process.
    // The process id in the folder name keeps test programs running in parallel from deleting each
    // other's output.
    static const fs::path root = [] {
        const fs::path out =
            fs::temp_directory_path() / ("mirova_api_resources_" + std::to_string(::getpid()));
        fs::remove_all(out);
        const fs::path content = MIROVA_SOURCE_CONTENT_DIR;
        std::ifstream in(content / "master" / "package.json");
        const auto description = packer::PackageDescription::FromJson(nlohmann::json::parse(in));
        packer::Pack(description, content, out);
        for (const auto& entry : fs::directory_iterator(content / "Config")) {
            fs::create_directories(out / "resources" / "Config");
            fs::copy_file(entry.path(), out / "resources" / "Config" / entry.path().filename(),
                          fs::copy_options::overwrite_existing);
        }
        return out / "resources";
    }();
    return root;
}

// The app's frame on a step clock, a sandbox on loopback as its server, and the device's stores
// (preferences, credentials) in a folder of the test's own.
class ApiTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name together keep parallel runs apart. The folder is emptied
        // first in case an earlier process with the same id left one behind.
        dir = fs::temp_directory_path() / ("mirova_api_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
        engine::DeviceProfile p;
        p.packageId = "org.mirova.test";
        p.language = "ja";
        profile = std::make_unique<engine::ScopedDeviceProfile>(p);
        engine::Preferences::Open(dir / "prefs.sqlite");
        CredentialManager::SetInstance(std::make_unique<PlatformCredentialManager>(
            std::make_unique<engine::FileCredentialStore>(dir / "credentials")));
        app = std::make_unique<engine::testing::HeadlessApp>(1.0 / 60.0, PackedResources());
        CommonDataProvider::ResetInstanceForTests();
        MirovaWebApi::ResetCacheForTests();
        client = std::make_unique<engine::net::HttpClient>();
        // The API receives a plain pointer while the fixture keeps ownership, so it must be given
        // a new one, or null, whenever `client` is replaced or released.
        MirovaWebApi::SetClient(client.get());
        MirovaWebApi::SetRequestTimeout(std::chrono::seconds(10));

        using Tumbra::Encrypter::EncrypterCore;
        Tumbra::Encrypter::RegisterEncrypterComponents();
        EncrypterCore::StaticReset();
        EncrypterCore::currentCultureName = [] { return std::string("en-US"); };
        // The key data is loaded through Resources, so this must come after the app has been
        // created with the packed resource folder. Opening the built-in bundles depends on it.
        EncrypterCore::SetKeyData(engine::Resources::Load<Tumbra::Encrypter::EncrypterKeyData>(
            "Tumbra/Encrypter/EncrypterKeyData"));

        engine::RegisterFsmComponents();
        // The graph below refers to this class by name, so it is registered before LoadGraph.
        engine::StateRegistry::Register<WaitState>("ApiTestWait");
        auto* go = engine::GameObject::Create("MainFSM");
        machine = go->AddComponent<engine::StateMachine>();
        // Every state does nothing but wait, so the machine stays where a trigger put it and a
        // test can read the state name at leisure. For example, "error" leads to id 2, which
        // FsmState() reports as "ShowErrorPopup".
        machine->LoadGraph(nlohmann::json::parse(R"({
          "states": [
            {"id": 1, "name": "Idle", "class": "ApiTestWait"},
            {"id": 2, "name": "ShowErrorPopup", "class": "ApiTestWait"},
            {"id": 3, "name": "UpdateDialogue", "class": "ApiTestWait"},
            {"id": 4, "name": "Title", "class": "ApiTestWait"}
          ],
          "triggers": {"error": 2, "needUpdate": 3, "toTitle": 4}
        })"),
                           "test graph");
        app->StepFrames(1);
        ErrorStateSender::Instance().SetTargetStateMachine(machine);

        // Comes after the provider has been reset, because it writes the provisioning into that
        // instance.
        StartSandbox();
    }

    void TearDown() override {
        StopSandbox();
        app->StepFrames(1);
        // The API lets go of the client before the client is destroyed, so it does not keep a
        // dangling pointer.
        MirovaWebApi::SetClient(nullptr);
        client.reset();
        MirovaWebApi::SetRequestTimeout(MirovaWebApi::REQUEST_TIMEOUT);
        MirovaWebApi::ResetCacheForTests();
        Tumbra::Encrypter::EncrypterCore::StaticReset();
        Tumbra::Encrypter::EncrypterCore::currentCultureName = nullptr;
        CommonDataProvider::ResetInstanceForTests();
        app.reset();
        CredentialManager::SetInstance(nullptr);
        // The preferences file lies in `dir`, so it is closed before the folder is removed.
        engine::Preferences::Close();
        profile.reset();
        fs::remove_all(dir);
    }

    // Stops the sandbox. The client is replaced first: its idle connections would keep the
    // sandbox's workers waiting for their keep-alive time.
    void StopSandbox() {
        // Both steps tolerate an empty pointer, so TearDown can call this after a test has already
        // stopped the sandbox.
        if (client) {
            client = std::make_unique<engine::net::HttpClient>();
            MirovaWebApi::SetClient(client.get());
        }
        sandbox.reset();
    }

    void StartSandbox() {
        sandbox::SandboxOptions options;
        options.logRequests = false;
        options.dataDir = dir / "data";
        sandbox = std::make_unique<sandbox::SandboxServer>(options);
        sandbox->Start();
        CommonDataProvider::Instance().SetProvisioning(Provisioning(
            ProvisioningType::Develop, sandbox->BaseUrl() + "/api", sandbox->BaseUrl() + "/assets", ""));
    }

    // Sends and runs the main loop until the send has ended (real sockets: bounded wall time).
    void Send(std::shared_ptr<IMirovaWebRequest> request, engine::Ref<engine::Object> owner = {}) {
        auto task = MirovaWebApi::SendRequestAsync(std::move(request), owner);
        // The predicate refers to the local task, which is fine because the call does not return
        // before the loop has stopped using it.
        ASSERT_TRUE(app->RunUntilRealtime([&] { return task.IsCompleted(); }, std::chrono::seconds(15)))
            << "the request did not end";
        // An HTTP failure is reported through the request's callbacks and leaves the task
        // unfaulted. A faulted task means that an exception escaped from the send.
        ASSERT_FALSE(task.IsFaulted());
    }
    // Runs the main loop until `done` holds (for follow-up requests).
    bool RunUntil(const std::function<bool()>& done) {
        return app->RunUntilRealtime(done, std::chrono::seconds(15));
    }

    // The path is given without the API prefix: "news" sets the fault for "/api/news".
    void Fault(const std::string& path, sandbox::Fault fault) {
        sandbox->Faults().Set("/api/" + path, fault);
    }
    // By default the reply is used once, so a later request to the same path gets the sandbox's
    // normal answer.
    static sandbox::Fault Answer(int status, std::string body, int times = 1) {
        sandbox::Fault f;
        f.status = status;
        f.body = std::move(body);
        f.times = times;
        return f;
    }

    // What the sandbox received for an API path, in order.
    std::vector<sandbox::ReceivedRequest> Received(const std::string& path) const {
        std::vector<sandbox::ReceivedRequest> out;
        for (auto& r : sandbox->Requests()) {
            // The whole path must match, so "user" does not pick up requests for "/api/user/info".
            if (r.path == "/api/" + path) out.push_back(r);
        }
        return out;
    }

    std::string FsmState() const { return machine->CurrentStateName(); }
    // The oldest queued error message, or nullopt when the queue is empty.
    std::optional<ErrorMessage> TakeQueued() {
        // An empty queue yields a placeholder message instead of nothing. It is recognised by its
        // code and its opening words together, so a message that shares only one of them is still
        // returned. A message that is returned has left the queue.
        auto m = CommonDataProvider::Instance().ErrorMessageQueue().DequeueOrDefaultErrorMessage();
        if (m.GetErrorCode() == ErrorCode::EmptyError &&
            m.GetMessage().rfind("エラーが発生しました。", 0) == 0) {
            return std::nullopt;
        }
        return m;
    }

    fs::path dir;
    std::unique_ptr<engine::ScopedDeviceProfile> profile;
    std::unique_ptr<engine::testing::HeadlessApp> app;
    std::unique_ptr<engine::net::HttpClient> client;
    // A plain pointer to the component that AddComponent made on the MainFSM object; the fixture
    // does not own it.
    engine::StateMachine* machine = nullptr;
    std::unique_ptr<sandbox::SandboxServer> sandbox;
};

}  // namespace mirova::apitest

// The provisioning file: read from the storage URL, "Provisioning" and the key.
#include "app/frame/ApplicationConfigs.h"
#include "app/frame/RegisterFrameComponents.h"
#include "app/frame/api/GetProvisioningForS3.h"
#include "app/frame/api/ProvisioningFile.h"
#include "app/frame/api/RegisterApiComponents.h"
#include "app/frame/api/RequestGetProvisioning.h"
#include "app/frame/api/tests/ApiTestFixture.h"

namespace mirova::apitest {
namespace {

// Runs the provisioning state inside a small title state machine against the sandbox's storage.
// Two machines are involved: the title machine made by RunTitle, and the fixture's own, whose
// state FsmState reports and which shows the error popup.
class ProvisioningTest : public ApiTest {
protected:
    void SetUp() override {
        ApiTest::SetUp();
        // The title graph names its state classes as strings, so they must be registered before
        // RunTitle loads the graph.
        RegisterFrameComponents();
        RegisterApiComponents();
        CommonDataProvider::ResetInstanceForTests();  // no provisioning yet
        // Fetched after the reset, so the values below go into the configuration that the new
        // instance hands out. If it is null, the assertion ends SetUp and the test body doesn't
        // run.
        auto* configs = CommonDataProvider::Instance().ApplicationConfigs();
        ASSERT_NE(configs, nullptr);
        // Both flavours get the same URL and key, so the tests don't depend on which flavour the
        // build counts as. The key "test" leads to Provisioning/test.json under the storage URL.
        for (auto* url :
             {&configs->provisioningStorageUrlForDevelop, &configs->provisioningStorageUrlForProduction}) {
            *url = sandbox->BaseUrl() + "/storage/";
        }
        configs->provisioningKeyForDevelop = configs->provisioningKeyForProduction = "test";
    }

    // Runs the title's provisioning state until it moves on, or for a while when it stays.
    std::string RunTitle() {
        auto* go = engine::GameObject::Create("TitleFSM");
        auto* title = go->AddComponent<engine::StateMachine>();
        // The success link leads to state 2, so a current state of "Next" means success and
        // staying in state 1 means the file was not accepted.
        title->LoadGraph(nlohmann::json::parse(R"({
          "states": [
            {"id": 1, "name": "GetProvisioningForS3", "class": "GetProvisioningForS3", "links": {"successToState": 2}},
            {"id": 2, "name": "Next", "class": "ApiTestWait"}
          ]
        })"),
                         "title graph");
        app->StepFrames(2);
        auto* state = dynamic_cast<GetProvisioningForS3*>(title->Graph()->FindState("GetProvisioningForS3"));
        // Replaces the opening of the exit page with a counter, so a test can see that the page
        // was asked for.
        state->gotoExitAppInfo = [this] { ++exitPages; };
        // Any of the three outcomes ends the wait: success, the exit page or the error popup. A
        // popup left over from an earlier run would end it at once, so the fixture's machine must
        // have left that state before the next call.
        RunUntil([&] {
            return title->CurrentStateName() == "Next" || exitPages > 0 || FsmState() == "ShowErrorPopup";
        });
        // Two more frames let a late state change show before the name is read.
        app->StepFrames(2);
        return title->CurrentStateName();
    }

public:
    // Public from here on because the failure table reaches dir and sandbox through a
    // ProvisioningTest reference; C++ refuses protected access through a base class reference even
    // inside a derived test class.
    int exitPages = 0;
    using ApiTest::dir;
    using ApiTest::sandbox;
};

TEST_F(ProvisioningTest, TheFileBecomesTheSharedProvisioning) {
    int published = 0;
    // Subscribed before the run and held in a variable until the end, so a second announcement
    // would be counted too.
    auto sub = CommonDataProvider::Instance().OnProvisioningComplete().Subscribe(
        [&](const Provisioning&) { ++published; });
    EXPECT_EQ(RunTitle(), "Next");
    const auto& p = CommonDataProvider::Instance().Provisioning();
    ASSERT_TRUE(p);
    // ApiUrl carries an added "/api", while the asset bundle URL is kept as given.
    EXPECT_EQ(p->ApiUrl(), sandbox->BaseUrl() + "/api");
    EXPECT_EQ(p->AssetBundleUrl(), sandbox->BaseUrl() + "/assets");
    EXPECT_EQ(published, 1);
    // Later API requests go to the provisioned address without a further call by the title.
    EXPECT_EQ(MirovaWebApi::BaseURL(), sandbox->BaseUrl() + "/api");
    EXPECT_FALSE(TakeQueued());
}

TEST_F(ProvisioningTest, ApiOutShowsTheExitPageAndSetsNothing) {
    WriteFile(dir / "data" / "Provisioning" / "test.json",
              R"({"provisioningType":3,"api":"out","assetBundle":"","formUrl":""})");
    // The "out" value is a regular answer, not an error: the state doesn't move on, the exit page
    // opens once, nothing is stored and no error message is queued.
    EXPECT_EQ(RunTitle(), "GetProvisioningForS3");
    EXPECT_EQ(exitPages, 1);
    EXPECT_FALSE(CommonDataProvider::Instance().Provisioning());
    EXPECT_FALSE(TakeQueued());
}

// The comparison with "out" is case-sensitive. "Out" is taken as a base URL and gets the usual
// suffix, giving "Out/api".
TEST_F(ProvisioningTest, AnApiOfOutInAnotherCaseIsAnOrdinaryUrl) {
    WriteFile(dir / "data" / "Provisioning" / "test.json",
              R"({"provisioningType":1,"api":"Out","assetBundle":"a","formUrl":"f"})");
    EXPECT_EQ(RunTitle(), "Next");
    EXPECT_EQ(exitPages, 0);
    EXPECT_EQ(CommonDataProvider::Instance().Provisioning()->ApiUrl(), "Out/api");
}

TEST_F(ProvisioningTest, EveryFailureShows1002With24001And999) {
    struct Case {
        const char* why;
        // Prepares the one fault of the case, either by writing a bad file or by setting a fault
        // on the storage path.
        std::function<void(ProvisioningTest&)> arrange;
    };
    const Case cases[] = {
        {"empty file",
         [](ProvisioningTest& t) { WriteFile(t.dir / "data" / "Provisioning" / "test.json", ""); }},
        {"not JSON",
         [](ProvisioningTest& t) { WriteFile(t.dir / "data" / "Provisioning" / "test.json", "<html>"); }},
        {"no api",
         [](ProvisioningTest& t) {
             WriteFile(t.dir / "data" / "Provisioning" / "test.json",
                       R"({"provisioningType":0,"assetBundle":""})");
         }},
        {"not found",
         [](ProvisioningTest& t) {
             // The fault is set on the request path, which is made of /storage/, Provisioning/ and
             // the key with .json.
             t.sandbox->Faults().Set("/storage/Provisioning/test.json", Answer(404, "", -1));
         }},
        {"cut short",
         [](ProvisioningTest& t) {
             sandbox::Fault f;
             f.truncate = true;
             t.sandbox->Faults().Set("/storage/Provisioning/test.json", f);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // The previous case left the fixture's machine in ShowErrorPopup, which would end
        // RunTitle's wait before the new request had been answered.
        machine->SendTrigger("toTitle");
        // Removes what the previous case left behind, file and faults alike, so each case fails
        // for its own reason. Removing a file that doesn't exist is not an error.
        std::filesystem::remove(dir / "data" / "Provisioning" / "test.json");
        sandbox->Faults().ClearAll();
        c.arrange(*this);
        EXPECT_EQ(RunTitle(), "GetProvisioningForS3") << "it stays";
        const auto queued = TakeQueued();
        ASSERT_TRUE(queued);
        // The last code is 999 in every case, also for the 404, so the HTTP status doesn't reach
        // the player's message.
        EXPECT_EQ(queued->GetMessage(),
                  "サーバーエラーが発生しました。\nしばらくしてから、もう一度お試しください。\nステータスコー"
                  "ド:1002-24001-999");
        EXPECT_EQ(FsmState(), "ShowErrorPopup");
        EXPECT_FALSE(CommonDataProvider::Instance().Provisioning());
    }
}

// A slash is added when the storage URL lacks one and is not doubled when it has one.
TEST_F(ProvisioningTest, TheFileUrlJoinsItsParts) {
    EXPECT_EQ(ProvisioningFile::Url("http://s/storage/", "dev"), "http://s/storage/Provisioning/dev.json");
    EXPECT_EQ(ProvisioningFile::Url("http://s/storage", "dev"), "http://s/storage/Provisioning/dev.json");
}

TEST_F(ProvisioningTest, TheApiFormOfTheRecordAndItsDeserializeError) {
    // Gives the API requests a base URL, since SetUp left the provisioning unset.
    CommonDataProvider::Instance().SetProvisioning(
        Provisioning(ProvisioningType::Develop, sandbox->BaseUrl() + "/api", "", ""));
    MirovaWebApi::InitializeAnonymousAccount("anon-p", "token-p");
    // A user account is set up next to the anonymous one, so the login id header can prove which
    // of the two the request uses.
    MirovaWebApi::InitializeAccount("user-p", "token-u", "");
    std::optional<ProvisioningData> got;
    Send(std::make_shared<RequestGetProvisioning>(
        "test", [&](const ProvisioningData& d) { got = d; }, nullptr));
    ASSERT_TRUE(got);
    // The record holds the address as the server sent it; the "/api" suffix belongs to
    // Provisioning and is not added here.
    EXPECT_EQ(got->api, sandbox->BaseUrl());
    EXPECT_EQ(Received("get/provisioningURL").at(0).headers.at("x-mirova-key"), "test");
    EXPECT_EQ(Received("get/provisioningURL").at(0).headers.at("x-mirova-login-id"), "anon-p")
        << "sent anonymous";

    // Valid JSON with status 200, but an array where the record needs an object, so the failure
    // comes from converting it.
    Fault("get/provisioningURL", Answer(200, "[1,2]"));
    std::string text;
    std::int64_t code = 0;
    // The success handler is null here and the failure handler was null above; each request takes
    // the path whose handler is given.
    Send(std::make_shared<RequestGetProvisioning>("test", nullptr, [&](const MirovaWebApiException& e) {
        code = e.responseCode();
        text = e.what();
    }));
    EXPECT_EQ(code, 999);
    EXPECT_EQ(text, "deserialize error.");
}

}  // namespace
}  // namespace mirova::apitest

/*
 * Runs the dialogue bodies inside a sandboxed app. The picture body gets its thumbnail from a PNG
 * that the fixture writes into the assets folder; the account-id body gets its login from values
 * set directly on MirovaWebApi. Timing is checked by stepping frames, where 60 frames make one
 * second.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "app/account/signin/tests/SignInFixture.h"
#include "app/account/states/AccountIdDialogContent.h"
#include "app/account/states/VellAccountConnectDialogContent.h"
#include "app/frame/api/MirovaWebApi.h"
#include "app/ui/thumbnail/ThumbnailContainer.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/Clipboard.h"
#include "engine/render/PngCodec.h"
#include "engine/ui/RegisterUi.h"

namespace mirova::signintest {
namespace {

class AccountDialogueBodiesTest : public SignInTest {
protected:
    // The file name has to match thumbnailAssetName, as the body asks the cache for that name.
    void ConfigureSandbox(sandbox::SandboxOptions& options) override {
        const fs::path file = dir / "tree" / "Thumbnail" / "info_vellaccount_connect.png";
        fs::create_directories(file.parent_path());
        // 24 by 10 pixels of 4 channels make 960 bytes, each 200.
        std::vector<std::uint8_t> pixels(static_cast<size_t>(24 * 10 * 4), 200);
        const auto bytes = engine::PngCodec::Encode(24, 10, 4, pixels);
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        options.assetsDir = dir / "tree";
    }
    void SetUp() override {
        engine::RegisterUiComponents();
        SignInTest::SetUp();
        http = std::make_unique<engine::net::HttpClient>();
        // The container gets a plain pointer while the fixture owns the client, so TearDown clears
        // the pointer before it resets the owner.
        ThumbnailContainer::client = http.get();
        // Removes a login left by another test, so each test starts logged out.
        MirovaWebApi::ResetCacheForTests();
        engine::Clipboard::Reset();
    }
    void TearDown() override {
        ThumbnailContainer::client = nullptr;
        // Asks with false and checks for null, as a test that showed no picture may have no
        // container.
        if (auto* c = ThumbnailContainer::Instance(false)) engine::DestroyImmediate(c->GetGameObject());
        http.reset();
        MirovaWebApi::ResetCacheForTests();
        SignInTest::TearDown();
    }

    std::unique_ptr<engine::net::HttpClient> http;
};

TEST_F(AccountDialogueBodiesTest, TheLinkBodyShowsTheCachedPictureAndLetsItsSpriteGo) {
    auto* body = engine::GameObject::Create("Body");
    auto* bg = engine::GameObject::Create("Bg", body->GetTransform())->AddComponent<engine::Image>();
    auto* text =
        engine::GameObject::Create("Description", body->GetTransform())->AddComponent<engine::Text>();
    // Starts transparent, so the alpha of 1 expected below has to come from the white that is set
    // along with the picture.
    bg->SetColor(engine::Color::Clear());
    auto* content = body->AddComponent<VellAccountConnectDialogContent>();
    content->Bg = engine::Ref<engine::Image>(bg);
    content->Description = engine::Ref<engine::Text>(text);
    content->SetDescriptionText("連携の説明");
    EXPECT_EQ(content->DescriptionText().value_or(""), "連携の説明");

    // The picture arrives some time after Start, so this waits in real time, for up to 10 seconds.
    ASSERT_TRUE(
        app.RunUntilRealtime([&] { return content->BgSprite() != nullptr; }, std::chrono::seconds(10)));
    auto* sprite = content->BgSprite();
    // Width and height differ in the test picture, so a mix-up of the two would show.
    EXPECT_EQ(sprite->GetRect().width, 24.0f);
    EXPECT_EQ(sprite->GetRect().height, 10.0f);
    EXPECT_EQ(sprite->Pivot(), glm::vec2(0.0f));
    EXPECT_EQ(bg->GetColor().a, 1.0f);
    engine::Texture* cached = nullptr;
    ASSERT_TRUE(ThumbnailContainer::Instance(false)->GetCacheTexture("info_vellaccount_connect", cached));

    // Taken while the sprite is alive; after the body is destroyed, Get tells whether the sprite
    // went too.
    engine::Ref<engine::Sprite> made(sprite);
    engine::DestroyImmediate(body);
    // OnDestroy uses Destroy for the sprite, not DestroyImmediate, so a frame is run before the
    // check.
    app.StepFrames(1);
    EXPECT_FALSE(made.Get()) << "the made sprite goes with the body";
    EXPECT_TRUE(ThumbnailContainer::Instance(false)->GetCacheTexture("info_vellaccount_connect", cached))
        << "the texture stays with the cache";

    // A body without its parts reads and writes nothing.
    auto* bare = engine::GameObject::Create("Bare")->AddComponent<VellAccountConnectDialogContent>();
    EXPECT_FALSE(bare->DescriptionText());
    bare->SetDescriptionText("x");
    EXPECT_EQ(bare->BgSprite(), nullptr);
}

// Builds an account-id body with its three parts under one root and keeps plain pointers to them
// for the checks. The objects belong to the scene: this class destroys nothing.
class AccountIdBody {
public:
    explicit AccountIdBody(float displayTime = 1.0f, float fadeTime = 1.0f) {
        // Fields are set before the component wakes, as a template's would be.
        auto* root = engine::GameObject::Create("AccountId");
        root->SetActive(false);
        id = engine::GameObject::Create("Id", root->GetTransform())->AddComponent<engine::Text>();
        hint = engine::GameObject::Create("Hint", root->GetTransform())->AddComponent<engine::Text>();
        button = engine::GameObject::Create("Copy", root->GetTransform())->AddComponent<engine::Button>();
        content = root->AddComponent<AccountIdDialogContent>();
        content->accountIdText = engine::Ref<engine::Text>(id);
        content->copyInfoText = engine::Ref<engine::Text>(hint);
        content->copyButton = engine::Ref<engine::Button>(button);
        content->DisplayTextTime = displayTime;
        content->FadeTime = fadeTime;
        // Awake runs from here with the fields in place. It reads the login state once, so a test
        // has to set the login before it creates this object.
        root->SetActive(true);
    }
    engine::Text* id;
    engine::Text* hint;
    engine::Button* button;
    AccountIdDialogContent* content;
};

TEST_F(AccountDialogueBodiesTest, AnUnregisteredUserSeesTheNoLinkLabelAndNoCopyButton) {
    // SetUp has reset the login, so Awake takes its no-link branch.
    AccountIdBody body;
    EXPECT_EQ(body.id->GetText(), "ヴェルキャストアカウント未連携");
    EXPECT_FALSE(body.button->GetGameObject()->ActiveSelf());
    EXPECT_EQ(body.hint->GetColor().a, 0.0f);
    EXPECT_FALSE(MirovaWebApi::IsLogin());
}

TEST_F(AccountDialogueBodiesTest, CopyingTheIdShowsTheHintAndFadesIt) {
    MirovaWebApi::SetLoginId("L-12345");
    MirovaWebApi::SetLoginToken("t");
    ASSERT_TRUE(MirovaWebApi::IsLogin());
    // One second of display and two of fade, so the two times cannot be confused in the checks
    // below.
    AccountIdBody body(1.0f, 2.0f);
    EXPECT_EQ(body.id->GetText(), "L-12345");
    EXPECT_TRUE(body.button->GetGameObject()->ActiveSelf());

    body.content->CopyText();
    EXPECT_EQ(engine::Clipboard::GetText(), "L-12345");
    // True before a frame has run, because Fade sets the alpha before its first wait.
    EXPECT_EQ(body.hint->GetColor().a, 1.0f);
    app.StepFrames(30);        // half the display time
    body.content->CopyText();  // starts over
    // This is frame 85 after the first copy, whose display ended at 60, but only frame 55 after
    // the second. A first fade still running would have changed the alpha by now.
    app.StepFrames(55);
    EXPECT_EQ(body.hint->GetColor().a, 1.0f) << "still within the display time of the second copy";
    // Frame 65 after the second copy is about 5 frames into the fade: (2 - 5/60) / 1 is about
    // 1.92.
    app.StepFrames(10);
    // The fade divides by the display time: with a fade of 2 s it starts near 2.
    EXPECT_GT(body.hint->GetColor().a, 1.5f);
    // Now 190 frames after the second copy; 60 of display and 120 of fade make 180, which leaves
    // about ten to spare.
    app.StepFrames(125);
    EXPECT_EQ(body.hint->GetColor().a, 0.0f);
    EXPECT_FALSE(body.content->IsFading());
}

}  // namespace
}  // namespace mirova::signintest

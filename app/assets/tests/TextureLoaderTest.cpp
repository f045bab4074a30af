/*
 * Checks that an image load ends in exactly one callback, or in none if its loader is destroyed
 * first. The fixture adds plain event pictures to the served folder and lends its HTTP client to
 * the texture loader. Start returns a shared record that the callbacks fill while the test pumps
 * frames.
 */
#include "LoaderFixture.h"

#include "app/assets/GenerateAssetUrl.h"
#include "app/assets/TextureLoader.h"
#include "engine/core/GameObject.h"

using namespace mirova;
using assets_test::LoaderFixture;
namespace fs = std::filesystem;

namespace {

struct TextureRecord {
    int results = 0, errors = 0;
    int width = 0, height = 0;
    bool errorHadObject = false;
    bool Ended() const { return results + errors > 0; }
};

class TextureLoaderTest : public LoaderFixture {
protected:
    void SetUp() override {
        LoaderFixture::SetUp();
        fs::create_directories(tree / "Event");
        fs::copy_file(fs::path(MIROVA_TEST_DATA_DIR) / "red_2x2.png", tree / "Event" / "red.png");
        assets_test::WriteText(tree / "Event" / "broken.png", "not an image");
        // Possible only after the base SetUp, which creates the client; TearDown clears the
        // pointer before the base destroys it.
        TextureLoader::client = http.get();
    }
    void TearDown() override {
        TextureLoader::client = nullptr;
        LoaderFixture::TearDown();
    }
    std::shared_ptr<TextureRecord> Start(const std::string& url, TextureLoader** made = nullptr) {
        auto record = std::make_shared<TextureRecord>();
        auto* loader = TextureLoader::Create();
        if (made) *made = loader;
        loader->Load(
            url,
            [record](engine::Texture* t) {
                ++record->results;
                // A success without a texture is recorded as -1, which differs from the 0 of a
                // load that has not ended.
                record->width = t ? t->Width() : -1;
                record->height = t ? t->Height() : -1;
            },
            [record](const std::exception* e) {
                ++record->errors;
                record->errorHadObject = e != nullptr;
            });
        return record;
    }
};

}  // namespace

TEST_F(TextureLoaderTest, LoadsAnImageAndEndsEveryFailureInOneErrorWithoutObject) {
    auto red = Start(GenerateAssetUrl::GenerateEventUrl("red"));
    ASSERT_TRUE(RunUntil([&] { return red->Ended(); }));
    EXPECT_EQ(red->results, 1);
    EXPECT_EQ(red->width, 2);
    EXPECT_EQ(red->height, 2);

    const struct {
        const char* what;
        std::string url;
    } cases[] = {
        {"no URL", ""},
        {"missing file", GenerateAssetUrl::GenerateEventUrl("nothing")},
        {"not an image", GenerateAssetUrl::GenerateEventUrl("broken")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto record = Start(c.url);
        ASSERT_TRUE(RunUntil([&] { return record->Ended(); }));
        // Extra frames, so that a second callback would still be counted.
        app->StepFrames(3);
        EXPECT_EQ(record->results, 0);
        EXPECT_EQ(record->errors, 1);
        EXPECT_FALSE(record->errorHadObject);
    }
    app->StepFrames(1);
    // Finished loaders must have removed their own game objects, after failures too.
    EXPECT_EQ(engine::GameObject::Find("TextureLoader"), nullptr);
}

TEST_F(TextureLoaderTest, DestroyedLoaderEndsWithoutCallback) {
    TextureLoader* loader = nullptr;
    auto record = Start(GenerateAssetUrl::GenerateEventUrl("red"), &loader);
    // Destroys the loader while its request is under way; the pointer must not be used afterwards.
    engine::DestroyImmediate(loader->GetGameObject());
    // A second load of the same picture serves as the clock: once it has ended, the first one has
    // had time to call back if it were going to.
    auto next = Start(GenerateAssetUrl::GenerateEventUrl("red"));
    ASSERT_TRUE(RunUntil([&] { return next->Ended(); }));
    app->StepFrames(5);
    EXPECT_FALSE(record->Ended());
}

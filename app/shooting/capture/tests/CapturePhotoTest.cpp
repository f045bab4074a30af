/*
 * Drives the capture state graphs from start to end and checks what they leave behind: picture
 * files, the preview panel, the clipboard, navigator events and provider data. A test describes
 * its graph as JSON, hands it to Machine, waits for a state by name with RunUntilState, then
 * pushes panel buttons or sends triggers to move on. PhotoRoad supplies the common graph, which
 * tests vary through its close target, extra triggers or a replaced state. Failure cases put plain
 * files where folders are needed, or limit file size, before the graph starts.
 */
#include <algorithm>

#include "app/shooting/capture/CaptureScene.h"
#include "app/shooting/capture/GenerateShootCameras.h"
#include "app/shooting/capture/MediaPath.h"
#include "app/shooting/capture/MediaShare.h"
#include "app/shooting/capture/SaveImageToCamerarole.h"
#include "app/shooting/capture/tests/CaptureFixture.h"
#include "app/ui/CommonDialogueCanvasBehaviour.h"
#include "app/ui/DialogButtonBase.h"
#include "app/ui/GeneralDialogue.h"
#include "app/ui/RegisterAppUiComponents.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Resources.h"
#include "engine/platform/SettingsPage.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/Texture.h"
#include "engine/uinav/UiNavigationData.h"

namespace capturetest {
namespace {

using nlohmann::json;

// The photo road as the shooting graphs link it: grab, save, preview, then share or close.
json PhotoRoad(int afterClose) {
    // Both maps name the same "picture", which ties the output of state 1 to the inputs of states
    // 2, 3 and 6. Renaming it in only one map breaks that link.
    const json picture = {{"previewTexture", "picture"}};
    const json input = {{"makedPreviewTexture", "picture"}};
    // Links go by id, but the permission test replaces road[6], the entry with id 8, by position.
    // A state inserted before it would make that test overwrite the wrong entry.
    return json::array({
        CaptureTest::State(1, "MakePreviewSprite", {{"nextState", 2}, {"errorToState", 9}}, picture),
        CaptureTest::State(2, "SaveImageToCameraRole", {{"nextState", 3}, {"errorToState", 8}}, input),
        CaptureTest::State(3, "PrepareShootPreview", {{"nextState", 4}}, input),
        CaptureTest::State(4, "ShowShootPreview", {{"nextState", 5}}),
        CaptureTest::State(5, "ShootPreviewEventListener",
                           {{"MainButtonChanged", afterClose}, {"ShareButtonChanged", 6}}),
        CaptureTest::State(6, "ShareScreenShot", {{"nextState", 5}}, input),
        {{"id", 8}, {"class", "TestIdle"}, {"name", "SaveFailed"}},
        {{"id", 9}, {"class", "TestIdle"}, {"name", "Refused"}},
        {{"id", 10}, {"class", "TestIdle"}, {"name", "Closed"}},
    });
}

// Returns four channels, of which Near compares the first three.
std::array<std::uint8_t, 4> Rgb(const engine::Texture& t, int x, int y) {
    return t.GetPixel(x, y);
}

// The tolerance allows for small colour shifts such as those of JPEG. The bounds are strict:
// against 255 a channel of 232 passes (difference 23) and 231 fails (24). The bytes are promoted
// to int before subtracting, so a negative difference does not wrap.
bool Near(std::array<std::uint8_t, 4> c, int r, int g, int b) {
    return std::abs(c[0] - r) < 24 && std::abs(c[1] - g) < 24 && std::abs(c[2] - b) < 24;
}

TEST_F(CaptureTest, APhotoIsTheDrawnSceneWithoutTheUiSavedToTheGalleryAsPngAndPreviewed) {
    // A scale other than 1 lets the size checks below tell canvas units from screen pixels.
    canvas->scale = 2.0f;
    auto* m = Machine(PhotoRoad(10));
    ASSERT_TRUE(RunUntilState(m, "ShootPreviewEventListener"));

    // The gallery holds the one PNG; the temporary carrier is gone.
    const auto saved = FilesIn(dir / "Pictures");
    // This has to be an ASSERT, because saved[0] is read next and an empty list would have no such
    // element.
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].extension(), ".png");
    EXPECT_TRUE(FilesIn(dir / "tmp").empty());
    std::string error;
    auto photo = engine::Texture::Decode(ReadBytes(saved[0]), &error);
    ASSERT_TRUE(photo) << error;
    EXPECT_EQ(photo->Width(), kWidth);
    EXPECT_EQ(photo->Height(), kHeight);
    // The character camera over the left half, the main camera's picture on the right, no UI anywhere.
    EXPECT_TRUE(Near(Rgb(*photo, 10, 48), 0, 255, 0));
    EXPECT_TRUE(Near(Rgb(*photo, 54, 48), 255, 0, 0));
    // Two sample points could miss a small piece of UI, so this counts over the whole picture.
    // Each comparison adds 0 or 1, and one pixel with blue above 64 is enough to fail the test.
    int blue = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) blue += photo->GetPixel(x, y)[2] > 64;
    EXPECT_EQ(blue, 0);
    // The UI was hidden for that one frame and is back.
    EXPECT_EQ(canvas->hides, 1);
    EXPECT_EQ(canvas->shows, 1);
    EXPECT_TRUE(canvas->uiViewObjects[0]->ActiveSelf());

    // The preview shows the grabbed RGB picture, whole, at 60 % of the screen in canvas units.
    auto* image = photoPanel->previewImage.Get();
    ASSERT_NE(image->GetSprite(), nullptr);
    auto* grabbed = image->GetSprite()->GetTexture();
    ASSERT_NE(grabbed, nullptr);
    EXPECT_EQ(grabbed->Format(), engine::TextureFormat::RGB8);
    EXPECT_EQ(grabbed->Width(), kWidth);
    EXPECT_EQ(grabbed->Height(), kHeight);
    EXPECT_EQ(image->GetSprite()->GetRect().width, kWidth);
    EXPECT_EQ(image->GetSprite()->Pivot(), glm::vec2(0.0f));
    const auto size = image->GetGameObject()->GetComponent<engine::RectTransform>()->SizeDelta();
    // Pixels are divided by the canvas scale of 2 first, then reduced to 60 %. A screen 100 pixels
    // wide would give 100 / 2 * 0.6 = 30 canvas units.
    EXPECT_FLOAT_EQ(size.x, kWidth / 2.0f * 0.6f);
    EXPECT_FLOAT_EQ(size.y, kHeight / 2.0f * 0.6f);
    // Comparing the whole vector also proves that the event came once and that no other event was
    // sent.
    EXPECT_EQ(navigator->events, std::vector<std::string>{"ShootPreview"});

    // Share: the same picture goes to the opener, the hashtags to the clipboard.
    photoPanel->PushShareButton();
    // State 6 links back to state 5, so the wait is for the listener again, and the panel can
    // still be closed afterwards.
    ASSERT_TRUE(RunUntilState(m, "ShootPreviewEventListener"));
    const std::filesystem::path shared = SharedPath();
    ASSERT_TRUE(std::filesystem::is_regular_file(shared)) << shared;
    auto sharedPicture = engine::Texture::Decode(ReadBytes(shared));
    ASSERT_TRUE(sharedPicture);
    EXPECT_TRUE(Near(Rgb(*sharedPicture, 10, 48), 0, 255, 0));
    EXPECT_EQ(engine::Clipboard::GetText(), "#ミロヴァ #テストちゃん");

    photoPanel->PushCloseButton();
    ASSERT_TRUE(RunUntilState(m, "Closed"));
}

TEST_F(CaptureTest, OneCloseMovesTheGraphOnceHoweverManyPhotosWereTaken) {
    // Close takes the next photo, so the photos counted are the moves made.
    auto* m = Machine(PhotoRoad(1));
    // Each close leads back to state 1 and so to one more photo. The third close starts the
    // fourth, which is why four files are expected after the loop. If listeners from earlier
    // visits also reacted, one close would move the graph several times and the count would run
    // ahead of the loop.
    for (int photo = 1; photo <= 3; ++photo) {
        ASSERT_TRUE(RunUntilState(m, "ShootPreviewEventListener"));
        ASSERT_EQ(FilesIn(dir / "Pictures").size(), static_cast<std::size_t>(photo));
        photoPanel->PushCloseButton();
        // Gives the close a frame to take effect, so that the next wait is not met by the listener
        // still current from this photo.
        app.StepFrames(1);
    }
    ASSERT_TRUE(RunUntilState(m, "ShootPreviewEventListener"));
    // The extra frames give a surplus move time to show up as a fifth file.
    app.StepFrames(5);
    EXPECT_EQ(FilesIn(dir / "Pictures").size(), 4u);
    // Only the running listener hears the panel: one share, one hand-over.
    photoPanel->PushShareButton();
    ASSERT_TRUE(RunUntilState(m, "ShootPreviewEventListener"));
    EXPECT_EQ(FilesIn(dir / "share").size(), 1u);
}

TEST_F(CaptureTest, TheBlackOutRefusesCaptureUntilItsCheckFindsNoProblem) {
    auto* blackOut = engine::GameObject::Create("BlackOut")->AddComponent<TestBlackOut>();
    blackOut->disallowed = true;
    // The "again" trigger leads back to state 1, so the same machine can try the capture twice.
    auto* m = Machine(PhotoRoad(10), {{"again", 1}});
    ASSERT_TRUE(RunUntilState(m, "Refused"));
    // The refusal comes before anything is touched: the UI was not hidden, no file was written and
    // the preview has no sprite.
    EXPECT_EQ(canvas->hides, 0);
    EXPECT_TRUE(FilesIn(dir / "Pictures").empty());
    EXPECT_EQ(photoPanel->previewImage->GetSprite(), nullptr);

    blackOut->disallowed = false;  // the next check found nothing, though the overlay may still be fading
    m->SendTrigger("again");
    ASSERT_TRUE(RunUntilState(m, "ShootPreviewEventListener"));
    EXPECT_EQ(FilesIn(dir / "Pictures").size(), 1u);
}

// A photo that cannot be saved ends at errorToState with nothing half-saved anywhere.
struct SaveFailure {
    // Becomes the suffix of the test's name, so it must be unique and use only characters gtest
    // accepts there, such as letters and digits.
    const char* name;
    // Spoils the fixture's directory before the graph starts. A case that works through a size
    // limit returns it, and the caller must keep it alive while the graph runs; the folder cases
    // return null.
    std::function<std::unique_ptr<ScopedFileSizeLimit>(const std::filesystem::path& dir)> arrange;
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of SaveFailure.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const SaveFailure& c, std::ostream* os) {
    *os << c.name;
}

// CaptureTest already supplies the gtest fixture base, so only the parameter interface is added to
// it.
class PhotoSaveFailureTest : public CaptureTest, public ::testing::WithParamInterface<SaveFailure> {};

TEST_P(PhotoSaveFailureTest, EndsAtTheErrorStateAndLeavesNoFile) {
    auto limit = GetParam().arrange(dir.Path());
    auto* m = Machine(PhotoRoad(10));
    // The result is kept instead of asserted at once, so that the size limit is lifted before
    // gtest may have to write a failure message. For the folder cases the pointer is null and the
    // reset does nothing.
    const bool failed = RunUntilState(m, "SaveFailed");
    limit.reset();
    ASSERT_TRUE(failed) << m->CurrentStateName();
    EXPECT_TRUE(FilesIn(dir / "tmp").empty());
    std::error_code ec;
    // In one case "Pictures" is a plain file and in others it may not exist, so it is listed only
    // when it is a directory. The error_code overload reports a failed lookup as false instead of
    // throwing.
    if (std::filesystem::is_directory(dir / "Pictures", ec)) {
        EXPECT_TRUE(FilesIn(dir / "Pictures").empty());
    }
    // The preview was never shown.
    EXPECT_TRUE(navigator->events.empty());
    EXPECT_TRUE(app.Logs().Contains("the photo was not saved"));
}

// The last lambda labels each case by its name instead of its index, as in
// Cases/PhotoSaveFailureTest.EndsAtTheErrorStateAndLeavesNoFile/DiskFull.
INSTANTIATE_TEST_SUITE_P(Cases, PhotoSaveFailureTest,
                         ::testing::Values(SaveFailure{"GalleryFolderCannotBeMade",
                                                       [](const std::filesystem::path& dir) {
                                                           // A plain file under the folder's name keeps the
                                                           // folder from being made. The temporary stream
                                                           // closes at the end of the statement, so the file is
                                                           // complete before the graph starts.
                                                           std::ofstream(dir / "Pictures") << "not a folder";
                                                           return std::unique_ptr<ScopedFileSizeLimit>();
                                                       }},
                                           SaveFailure{"TemporaryFolderCannotBeMade",
                                                       [](const std::filesystem::path& dir) {
                                                           // A file cannot be opened for writing where a
                                                           // directory stands, so an existing folder has to go
                                                           // first.
                                                           std::filesystem::remove_all(dir / "tmp");
                                                           std::ofstream(dir / "tmp") << "not a folder";
                                                           return std::unique_ptr<ScopedFileSizeLimit>();
                                                       }},
                                           SaveFailure{"DiskFull",
                                                       [](const std::filesystem::path&) {
                                                           // No folder is spoiled here; the failure comes from
                                                           // the returned limit alone.
                                                           return std::make_unique<ScopedFileSizeLimit>(40);
                                                       }}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CaptureTest, AFailedSaveExplainsTheMissingPermissionAndOffersTheSettingsPage) {
    // The registrations come before the load, since the template below is made of UI and app
    // components.
    engine::RegisterUiResourceLoaders();
    engine::RegisterUiNavComponents();
    mirova::RegisterAppUiComponents();
    // The open count outlives a single test, so it is cleared here to make a count of 1 mean this
    // test's push, and cleared again at the end.
    engine::SettingsPage::ResetRecord();
    auto* tmpl = engine::Resources::Load<engine::Template>("Common/UI/CommonDialogueCanvas");
    ASSERT_NE(tmpl, nullptr);
    engine::Instantiate(*tmpl);
    std::ofstream(dir / "Pictures") << "not a folder";
    json road = PhotoRoad(10);
    // Index 6 holds the entry with id 8, where a failed save leads. The idle state there gives way
    // to the error dialogue, which goes on to "Closed".
    road[6] = State(8, "ShowShootError", {{"nextState", 10}});
    auto* m = Machine(road, {{"again", 1}});
    ASSERT_TRUE(RunUntilState(m, "ShowShootError"));
    // One more frame is run before the texts are read, since entering the state and filling the
    // dialogue need not fall in the same frame.
    app.StepFrames(1);
    auto& dialogue = *mirova::CommonDialogueCanvasBehaviour::Instance(false)->GetGeneralDialogue();
    ASSERT_TRUE(dialogue.GetGameObject()->ActiveSelf());
    EXPECT_EQ(dialogue.dialogueTitleText->GetText(), "エラー");
    EXPECT_EQ(dialogue.dialogueMainText->GetText(),
              "写真を保存するための権限が不足しています。\n端末の設定画面から適切な書き込み権限をONにしてくだ"
              "さい。");
    // A missing button or text gives an empty string, so the comparison fails with a readable
    // message instead of following a null pointer.
    auto label = [&](mirova::DialogButtonBase* b) {
        auto* text = b ? b->GetGameObject()->GetComponentInChildren<engine::Text>() : nullptr;
        return text ? text->GetText() : std::string();
    };
    EXPECT_EQ(label(dialogue.GetDialogButton1()), "設定を開く");
    EXPECT_EQ(label(dialogue.GetDialogButton2()), "戻る");
    dialogue.GetDialogButton1()->PushButton();
    ASSERT_TRUE(RunUntilState(m, "Closed"));
    EXPECT_EQ(engine::SettingsPage::OpenCount(), 1);

    // "戻る" moves on without opening anything.
    m->SendTrigger("again");
    // "Pictures" is still a plain file, so the repeated road fails at the save once more.
    ASSERT_TRUE(RunUntilState(m, "ShowShootError"));
    app.StepFrames(1);
    dialogue.GetDialogButton2()->PushButton();
    ASSERT_TRUE(RunUntilState(m, "Closed"));
    // The total is still 1 from the first button, which shows that the second added nothing.
    EXPECT_EQ(engine::SettingsPage::OpenCount(), 1);
    engine::SettingsPage::ResetRecord();
}

TEST_F(CaptureTest, TheShotsCamerasAreTheMainOneThenTheCharactersAndMissingOnesAreLeftOut) {
    engine::Camera* main = mirova::CommonDataProvider::Instance().MainCamera->GetCamera();
    using List = std::vector<engine::Camera*>;
    // The comparison covers order as well as content. The character camera must follow the main
    // one, as its picture lies over the main camera's.
    EXPECT_EQ(mirova::GenerateShootCameras::InstanceByCharacterVrm(viewport).GetArray(),
              (List{main, characterCamera}));
    EXPECT_EQ(mirova::GenerateShootCameras::InstanceByCharacterVrm(nullptr).GetArray(), (List{main}));
    // From here the provider has no live main camera to offer, and `main` must not be used again.
    engine::DestroyImmediate(main->GetGameObject());
    EXPECT_EQ(mirova::GenerateShootCameras::InstanceForScreenShot(characterCamera).GetArray(),
              (List{characterCamera}));
    // A list made earlier reads its cameras as they are now.
    const auto kept = mirova::GenerateShootCameras::InstanceForScreenShot(characterCamera);
    // GetArray leaves out destroyed cameras at each call, while GetList keeps the entry made at
    // creation. That list has one entry, not two, because the main camera was already gone when it
    // was built.
    engine::DestroyImmediate(characterCamera->GetGameObject());
    EXPECT_TRUE(kept.GetArray().empty());
    EXPECT_EQ(kept.GetList().size(), 1u);
}

TEST_F(CaptureTest, ThePreviewIsSixtyPercentOfTheScreenWhateverThePictureSize) {
    engine::Screen::SetSize(1080, 2340);
    canvas->scale = 1.0f;
    // The world takes ownership of the texture; `picture` is a plain pointer to it.
    auto* picture = static_cast<engine::Texture*>(app.GetWorld().AdoptAsset(
        std::make_unique<engine::Texture>(1080, 2340, engine::TextureFormat::RGB8)));
    for (auto* panel : std::vector<mirova::CapturePreviewPanel*>{photoPanel, moviePanel}) {
        panel->SetPreviewImage(picture);
        const auto size =
            panel->previewImage->GetGameObject()->GetComponent<engine::RectTransform>()->SizeDelta();
        // At scale 1 canvas units equal pixels: 1080 * 0.6 = 648 and 2340 * 0.6 = 1404.
        EXPECT_FLOAT_EQ(size.x, 648.0f);
        EXPECT_FLOAT_EQ(size.y, 1404.0f);
        // The sprite still covers the full height of the picture; only the rectangle that shows it
        // is reduced.
        EXPECT_EQ(panel->previewImage->GetSprite()->GetRect().height, 2340.0f);
    }
    // A small picture is stretched to the same size.
    auto* small =
        static_cast<engine::Texture*>(app.GetWorld().AdoptAsset(std::make_unique<engine::Texture>(10, 10)));
    photoPanel->SetPreviewImage(small);
    EXPECT_FLOAT_EQ(
        photoPanel->previewImage->GetGameObject()->GetComponent<engine::RectTransform>()->SizeDelta().x,
        648.0f);
}

TEST_F(CaptureTest, TheShareTextIsTheAppTagASpaceAndTheCharactersTagOnly) {
    auto shareOnce = [&](std::shared_ptr<mirova::Character> who) {
        // The record of the previous hand-over is removed, so that SharedPath cannot answer for an
        // earlier call.
        std::filesystem::remove(dir / "shared.txt");
        std::ofstream(dir / "movie.mp4") << "movie";
        // Must come before the MediaShare is built, because DisplayedCharacter is asked for the
        // character at that point.
        mirova::CommonDataProvider::Instance().SetDisplayCharacterAssets(
            std::make_shared<mirova::CharacterAssets>(who, nullptr));
        mirova::MediaShare((dir / "movie.mp4").string(), mirova::CaptureScene::DisplayedCharacter())
            .ShareMedia();
        EXPECT_EQ(SharedPath(), (dir / "movie.mp4").string());
        return engine::Clipboard::GetText();
    };
    EXPECT_EQ(shareOnce(character), "#ミロヴァ #テストちゃん");
    // With an empty character or none, the separating space stays at the end of the text, so the
    // expected strings must keep it.
    EXPECT_EQ(shareOnce(mirova::Character::InstanceEmpty()), "#ミロヴァ ");
    EXPECT_EQ(shareOnce(nullptr), "#ミロヴァ ");
}

TEST_F(CaptureTest, TheTemporaryPngIsNamedByLocalTimeInTicksSinceYearOne) {
    // 2001-01-01 00:00:00 UTC; in UTC that is 631139040000000000 ticks.
    const char* old = std::getenv("TZ");
    // The value is copied because the pointer from getenv may no longer be valid once setenv has
    // run. Afterwards `old` serves only to tell whether the variable was set.
    const std::string saved = old ? old : "";
    setenv("TZ", "UTC", 1);
    tzset();
    const auto when = std::chrono::system_clock::time_point(std::chrono::seconds(978307200));
    // A tick is 100 ns: 730485 days of 86400 s make 63113904000 s, times 10000000. Tokyo is 9
    // hours ahead, which adds 32400 s or 324000000000 ticks. These are EXPECTs so that a mismatch
    // still reaches the code that restores the time zone.
    EXPECT_EQ(mirova::SaveImageToCamerarole::TemporaryFileName(when), "631139040000000000.png");
    setenv("TZ", "Asia/Tokyo", 1);
    tzset();
    EXPECT_EQ(mirova::SaveImageToCamerarole::TemporaryFileName(when), "631139364000000000.png");
    // An unset variable is put back as unset, since an empty TZ does not mean the same. The last
    // tzset makes the C library take up the restored zone for later tests.
    if (old)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

TEST_F(CaptureTest, TheFrameRecorderPhotoIsTheDrawnPictureSavedThenDeletedWithItsFolder) {
    // State 4 has no link onwards, so the graph rests there while the files are examined. Only the
    // "delete" trigger leads on to state 5.
    auto* m = Machine(json::array({
                          State(1, "TakeScreenShot", {{"nextState", 2}, {"errorToState", 9}}),
                          State(2, "ConvertToSprite", {{"nextState", 3}}),
                          State(3, "SaveScreenShot", {{"nextState", 4}, {"errorToState", 9}},
                                {{"makedPreviewTexture", "picture"}}),
                          {{"id", 4}, {"class", "TestIdle"}, {"name", "Saved"}},
                          State(5, "DeleteScreenShot", {{"nextState", 6}}),
                          {{"id", 6}, {"class", "TestIdle"}, {"name", "Deleted"}},
                          {{"id", 9}, {"class", "TestIdle"}, {"name", "Failed"}},
                      }),
                      {{"delete", 5}});
    ASSERT_TRUE(RunUntilState(m, "Saved"));
    auto& data = mirova::CameraDataProvider::Instance();
    ASSERT_TRUE(data.photoPath);
    // The path is copied now because it is needed again after the photo has been deleted.
    const std::filesystem::path photo = data.photoPath->GetRecordingPath();
    EXPECT_EQ(photo.filename(), "1.jpg");
    // The photo lies in a folder of its own directly under "data", and the delete step must remove
    // that folder too.
    EXPECT_EQ(photo.parent_path().parent_path(), dir / "data");
    ASSERT_TRUE(std::filesystem::is_regular_file(photo));
    // A drawn picture at the character camera's size (half the screen), not a blank frame:
    // the main camera's picture with the character camera over its left half.
    auto picture = engine::Texture::Decode(ReadBytes(photo));
    ASSERT_TRUE(picture);
    ASSERT_EQ(picture->Width(), kWidth / 2);
    ASSERT_EQ(picture->Height(), kHeight);
    EXPECT_TRUE(Near(Rgb(*picture, 5, 48), 0, 255, 0));
    EXPECT_TRUE(Near(Rgb(*picture, 28, 48), 255, 0, 0));
    ASSERT_NE(data.imageSprite.Get(), nullptr);
    EXPECT_EQ(data.imageSprite->GetTexture()->Width(), kWidth / 2);
    EXPECT_EQ(data.imageSprite->Pivot(), glm::vec2(0.0f));
    const auto saved = FilesIn(dir / "Pictures");
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].extension(), ".jpg");
    EXPECT_EQ(navigator->events, std::vector<std::string>{"PhotoSaved"});

    m->SendTrigger("delete");
    ASSERT_TRUE(RunUntilState(m, "Deleted"));
    EXPECT_FALSE(std::filesystem::exists(photo));
    EXPECT_FALSE(std::filesystem::exists(photo.parent_path()));
    EXPECT_EQ(FilesIn(dir / "Pictures").size(), 1u);  // the gallery's copy stays
}

TEST_F(CaptureTest, AFrameRecorderPhotoThatCannotBeWrittenSendsTheCommonErrorAndKeepsNoPath) {
    // A plain file named "data" stands where the recorder needs its folder, so the very first
    // state fails.
    std::ofstream(dir / "data") << "not a folder";
    auto* m = Machine(json::array({
        State(1, "TakeScreenShot", {{"nextState", 2}, {"errorToState", 9}}),
        {{"id", 2}, {"class", "TestIdle"}, {"name", "Taken"}},
        {{"id", 9}, {"class", "TestIdle"}, {"name", "Failed"}},
    }));
    ASSERT_TRUE(RunUntilState(m, "Failed"));
    EXPECT_FALSE(mirova::CameraDataProvider::Instance().photoPath);
    auto& queue = mirova::CommonDataProvider::Instance().ErrorMessageQueue();
    EXPECT_EQ(queue.DequeueOrDefaultErrorMessage().GetErrorCode(), mirova::ErrorCode::Unknown);
}

}  // namespace
}  // namespace capturetest

/*
 * Exercises the camera's drawer menu: building its lists from owned assets, fetching thumbnails,
 * marking what plays, switching tabs and publishing presses. The fixture writes thumbnails of
 * differing widths, serves them over local HTTP and loads the camera scene, so a texture's width
 * shows which file it came from. Tests build an asset list with Models, hand it to the drawer,
 * change the playing values exposed by FollowPlayers and step a frame before reading Marked and
 * Label. Two tests need no fixture and cover the naming rule for shared thumbnails and the tab
 * type's values.
 */
#include <algorithm>
#include <chrono>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "ShootingTestFixture.h"
#include "app/assets/Assets.h"
#include "app/assets/Character.h"
#include "app/assets/CharacterAssets.h"
#include "app/home/HomeMenuMover.h"
#include "app/shooting/CameraCanvas.h"
#include "app/shooting/CameraDrawerMenu.h"
#include "engine/net/HttpClient.h"
#include "engine/render/PngCodec.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/Texture.h"
#include "tools/sandbox/SandboxServer.h"

using namespace mirova;
using shootingtest::ShootingTest;
namespace fs = std::filesystem;
using Record = RequestGetCharacterAssets::CharacterAsset;

namespace {

// A file that cannot be opened leaves nothing to parse, and parsing nothing throws, so set-up
// stops here instead of going on with empty data.
nlohmann::json ReadMaster(const std::string& file) {
    std::ifstream in(std::string(MIROVA_CONTENT_DIR) + "/master/" + file);
    return nlohmann::json::parse(in);
}

// The drawer of the real camera scene, over the app's master data, with every
// thumbnail the master data names served by the sandbox on loopback through
// the real thumbnail cache.
class DrawerMenuTest : public ShootingTest {
protected:
    // The order matters: the thumbnails are on disk, the server is started before its base address
    // is read, and the client and provisioning are in place before the scene loads and can ask for
    // images.
    void SetUp() override {
        ShootingTest::SetUp();
        // Preferences live in the test's temporary folder, so no settings carry over from one test
        // to the next.
        engine::Preferences::Open(temp.Path() / "prefs.sqlite");
        records = ReadMaster("characterAssets.json").at("characterAssets").get<std::vector<Record>>();
        characters = ReadMaster("characters.json")
                         .at("characters")
                         .get<std::vector<RequestGetCharacters::CharacterData>>();
        int width = 10;
        // The width is raised before use, so the first record's image is 11 pixels wide, the
        // second 12, and so on.
        for (const auto& r : records) WriteThumbnail(r.thumbnail, ++width);
        // This name belongs to the extra facial record that the matching test adds, so its
        // thumbnail request finds a file too.
        WriteThumbnail("thumbnail_facial_79999", 99);

        sandbox::SandboxOptions options;
        options.assetsDir = temp.Path() / "server";
        options.logRequests = false;
        server = std::make_unique<sandbox::SandboxServer>(options);
        server->Start();
        http = std::make_unique<engine::net::HttpClient>();
        // The container borrows a raw pointer while the fixture keeps ownership, so TearDown has
        // to clear it before the client is released.
        ThumbnailContainer::client = http.get();
        CommonDataProvider::Instance().SetProvisioning(
            Provisioning(ProvisioningType::Develop, server->BaseUrl() + "/api", server->BaseUrl() + "/assets",
                         server->BaseUrl() + "/form"));
        LoadScene("Camera");
        canvas = CameraCanvas::Instance(false);
        ASSERT_NE(canvas, nullptr);
        drawer = canvas->GetCameraDrawerMenu();
        // Open, as the scene does on "OpenDrawerMenu", so items can be touched.
        canvas->GetHomeMenuMover()->MoveInDrawerMenu();
        // Gives the drawer's move frames to run in before a test taps an item.
        app.StepFrames(40);
    }
    // Undoes the set-up from the user down to the provider: the borrowed client pointer is
    // cleared, the base fixture is torn down, and only then do the client, the server and the
    // preferences go.
    void TearDown() override {
        ThumbnailContainer::client = nullptr;
        ShootingTest::TearDown();
        http.reset();
        server.reset();
        engine::Preferences::Close();
    }

    // Writes an image four pixels high with four bytes per pixel, so width 11 needs 11 * 4 * 4 =
    // 176 bytes. If a name comes twice, both the file and its entry in widths are overwritten,
    // which keeps the two in step.
    void WriteThumbnail(const std::string& name, int width) {
        const fs::path file = temp.Path() / "server" / "Thumbnail" / (name + ".png");
        fs::create_directories(file.parent_path());
        std::vector<std::uint8_t> pixels(static_cast<size_t>(width * 4 * 4), 200);
        const auto bytes = engine::PngCodec::Encode(width, 4, 4, pixels);
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        widths[name] = width;
    }

    // Throws for an unknown id, so a mistyped number in a test fails at the lookup and not later
    // on a null character.
    std::shared_ptr<Character> CharacterById(int id) {
        for (const auto& c : characters)
            if (c.id == id) return Character::InstanceByTalentData(c);
        throw std::runtime_error("no character " + std::to_string(id));
    }
    // The owned-asset lists of a character of the master data in one of its costumes.
    std::shared_ptr<PlayerObtainedCharacterAssetForListViews> Models(int characterId, int costumeIndex,
                                                                     const std::vector<Record>& extra = {}) {
        auto character = CharacterById(characterId);
        // Works on a copy, so extra records last for this one call and the fixture's own records
        // stay as the master data gave them.
        auto all = records;
        all.insert(all.end(), extra.begin(), extra.end());
        auto assets = Assets::InstanceByGetCharacterAssets(all, character->OfficeType());
        CharacterAssets characterAssets(character, assets);
        // Each call makes a new list object, even for the same arguments. A costume index outside
        // the character's costumes throws through at().
        return std::make_shared<PlayerObtainedCharacterAssetForListViews>(
            characterAssets, nullptr, character->VrmAssets().at(static_cast<size_t>(costumeIndex)));
    }

    std::vector<int> ItemIds(const AssetType& kind) const {
        std::vector<int> out;
        for (const auto& item : drawer->GetButtonList(kind))
            out.push_back(item->GetCharacterAsset().GetAsset()->GetItemId());
        return out;
    }
    // Goes through all five lists, hidden ones included, so a result of {7003} also proves that no
    // mark is left behind in another tab.
    std::vector<int> Marked() const {
        std::vector<int> out;
        for (const auto& kind : Kinds())
            for (const auto& item : drawer->GetButtonList(kind))
                if (item && item->IsSelected())
                    out.push_back(item->GetCharacterAsset().GetAsset()->GetItemId());
        return out;
    }
    // The order matches the tab type's values 0 to 4: facial, pose, motion, special, background.
    // Marked and AllItems report in this order.
    static std::vector<AssetType> Kinds() {
        return {AssetType::InstanceFacial(), AssetType::InstancePose(), AssetType::InstanceMotion(),
                AssetType::InstanceSpecial(), AssetType::InstanceBackGround()};
    }
    // The raw pointers are a snapshot. After a rebuild they still name the old items, which may be
    // looked at only until a frame has removed them.
    std::vector<DrawerMenuCharacterAsset*> AllItems() const {
        std::vector<DrawerMenuCharacterAsset*> out;
        for (const auto& kind : Kinds())
            for (const auto& item : drawer->GetButtonList(kind)) out.push_back(item.Get());
        return out;
    }
    // Null means that no image is showing yet, whether the item, its image component or the sprite
    // is what is lacking.
    static engine::Texture* TextureOf(DrawerMenuCharacterAsset* item) {
        auto* sprite = item && item->thumbnail ? item->thumbnail->GetSprite() : nullptr;
        return sprite ? sprite->GetTexture() : nullptr;
    }
    // Waits in real time because the images come over HTTP and do not arrive by stepping frames
    // alone. The items are read again on each poll, so a rebuilt list is followed, and a drawer
    // without items counts as complete at once.
    bool AllThumbnailsArrived() {
        return app.RunUntilRealtime(
            [&] {
                for (auto* item : AllItems())
                    if (!TextureOf(item)) return false;
                return true;
            },
            std::chrono::seconds(10));
    }
    int ThumbnailRequests() const {
        const auto all = server->Requests();
        // rfind with position 0 can match only at the start of the path, so this counts requests
        // under the thumbnail folder. Repeated requests for one name count each time.
        return static_cast<int>(std::count_if(all.begin(), all.end(), [](const sandbox::ReceivedRequest& r) {
            return r.path.rfind("/assets/Thumbnail/", 0) == 0;
        }));
    }
    // Gives the first match in list order, which matters when two records share an item id, or
    // null if there is none.
    DrawerMenuCharacterAsset* ItemWithId(const AssetType& kind, int itemId) const {
        for (const auto& item : drawer->GetButtonList(kind))
            if (item->GetCharacterAsset().GetAsset()->GetItemId() == itemId) return item.Get();
        return nullptr;
    }
    AssetPtr AssetWithId(const AssetType& kind, int itemId) const {
        auto* item = ItemWithId(kind, itemId);
        return item ? item->GetCharacterAsset().GetAsset() : nullptr;
    }
    // Plain playing values standing for the character's players.
    void FollowPlayers() {
        // The getters read the fixture's members when they are called, so assigning to pose or
        // face is all a test does to change what plays. The background is not among them, as the
        // drawer takes it from CommonDataProvider.
        drawer->SubscribePlayingAssets({[this] { return face; }, [this] { return pose; },
                                        [this] { return motion; }, [this] { return special; }},
                                       nullptr);
    }
    std::string Label() const { return drawer->selectedItemName->GetText(); }

    engine::testing::TempDir temp;
    std::vector<Record> records;
    std::vector<RequestGetCharacters::CharacterData> characters;
    // Expected pixel width for each thumbnail name, filled by WriteThumbnail and compared with the
    // textures that arrive.
    std::map<std::string, int> widths;
    std::unique_ptr<sandbox::SandboxServer> server;
    std::unique_ptr<engine::net::HttpClient> http;
    CameraCanvas* canvas = nullptr;
    CameraDrawerMenu* drawer = nullptr;
    // The empty asset stands for nothing playing, so a test starts with no marks from these four.
    AssetPtr face = Asset::InstanceEmpty(), pose = Asset::InstanceEmpty(), motion = Asset::InstanceEmpty(),
             special = Asset::InstanceEmpty();
};

TEST_F(DrawerMenuTest, TheTabsListTheDisplayedCharactersOwnedAssetsWithTheirThumbnails) {
    drawer->PrepareByCharacterAssets(Models(2, 0));
    EXPECT_EQ(ItemIds(AssetType::InstanceFacial()), (std::vector<int>{7001, 7002, 7003, 7004, 7005, 7006}));
    EXPECT_EQ(ItemIds(AssetType::InstancePose()), (std::vector<int>{2001, 2002, 2003}));  // by priority
    EXPECT_EQ(ItemIds(AssetType::InstanceMotion()), (std::vector<int>{3001, 3002}));
    EXPECT_EQ(ItemIds(AssetType::InstanceSpecial()), (std::vector<int>{4001}));
    // The live-stage background is for the other office.
    EXPECT_EQ(ItemIds(AssetType::InstanceBackGround()), (std::vector<int>{5004, 5005}));
    // Each list's items sit under its own content, in list order.
    const auto& poses = drawer->GetButtonList(AssetType::InstancePose());
    auto* content = drawer->contentForPose.Get();
    ASSERT_EQ(content->Children().size(), 3u);
    // Compares object identity, so the children must be the very buttons of the list and in the
    // same order.
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(content->Children()[i].get(), poses[i]->GetGameObject());

    ASSERT_TRUE(AllThumbnailsArrived());
    for (auto* item : AllItems()) {
        const auto& name = item->GetCharacterAsset().GetAsset()->GetThumbnailAssetName();
        SCOPED_TRACE(name);
        // The width identifies the image: a thumbnail put on the wrong item would show another
        // record's width.
        EXPECT_EQ(TextureOf(item)->Width(), widths.at(name));
        auto* sprite = item->thumbnail->GetSprite();
        EXPECT_EQ(sprite->Pivot(), glm::vec2(0.0f, 0.0f));
        EXPECT_FLOAT_EQ(sprite->GetRect().width, static_cast<float>(widths.at(name)));
        EXPECT_EQ(item->thumbnail->GetColor().a, 1.0f);
        EXPECT_FALSE(item->IsSelected());
    }
}

TEST_F(DrawerMenuTest, ListsAreRebuiltOnlyWhenTheCharacterOrItsCostumeChanges) {
    drawer->PrepareByCharacterAssets(Models(2, 0));
    ASSERT_TRUE(AllThumbnailsArrived());
    const auto before = AllItems();
    const int requests = ThumbnailRequests();
    // One request for each item: 6 facials, 3 poses, 2 motions, 1 special and 2 backgrounds make
    // 14.
    EXPECT_EQ(requests, 14);

    // Models returns a different object than before, so the drawer can see that nothing changed
    // only by comparing character and costume, not the pointer.
    drawer->PrepareByCharacterAssets(Models(2, 0));  // same character, same costume: nothing happens
    app.StepFrames(2);
    EXPECT_EQ(AllItems(), before);
    for (auto* item : before) EXPECT_FALSE(item->GetGameObject()->DestroyPending());
    EXPECT_EQ(ThumbnailRequests(), requests);

    // Same character, another costume: every list is made again.
    drawer->PrepareByCharacterAssets(Models(2, 1));
    // Read before another frame runs, while the old items still exist and are only waiting to be
    // destroyed.
    for (auto* item : before) EXPECT_TRUE(item->GetGameObject()->DestroyPending());
    EXPECT_EQ(AllItems().size(), before.size());
    ASSERT_TRUE(AllThumbnailsArrived());
    // Pose and motion thumbnails are shared through the cache: only the others are fetched again.
    EXPECT_EQ(ThumbnailRequests(), requests + 9);
    EXPECT_EQ(drawer->contentForPose->Children().size(), 3u);  // the old items are gone

    // Another character: made again as well.
    drawer->PrepareByCharacterAssets(Models(43, 0));
    EXPECT_EQ(ItemIds(AssetType::InstanceBackGround()), (std::vector<int>{5004, 5006}));
}

TEST_F(DrawerMenuTest, OnlyTheDrawersOwnThumbnailsGoWithTheirItems) {
    drawer->PrepareByCharacterAssets(Models(2, 0));
    ASSERT_TRUE(AllThumbnailsArrived());
    auto* poseItem = drawer->GetButtonList(AssetType::InstancePose())[0].Get();
    auto* facialItem = drawer->GetButtonList(AssetType::InstanceFacial())[0].Get();
    auto* backgroundItem = drawer->GetButtonList(AssetType::InstanceBackGround())[0].Get();
    // A Ref turns false once its object is destroyed, so the textures can still be asked about
    // after their items are gone, where a raw pointer could not.
    engine::Ref<engine::Texture> shared(TextureOf(poseItem));
    engine::Ref<engine::Texture> own(TextureOf(facialItem));
    engine::Ref<engine::Texture> ownBackground(TextureOf(backgroundItem));
    poseItem->Destroy();
    facialItem->Destroy();
    backgroundItem->Destroy();
    // The items' destruction takes effect during this frame, and with it the release of the
    // textures that belong to them alone.
    app.StepFrames(1);
    EXPECT_TRUE(shared);
    engine::Texture* cached = nullptr;
    // The pose texture has to survive because the container still hands out the same object under
    // its name, and other items may be showing it.
    EXPECT_TRUE(ThumbnailContainer::Instance(false)->GetCacheTexture("thumbnail_pose_20001", cached));
    EXPECT_EQ(cached, shared.Get());
    EXPECT_FALSE(own);
    EXPECT_FALSE(ownBackground);
}

TEST(DrawerMenuCharacterAssetTest, CommonThumbnailsAreTheNamesWithPoseMotionOrTheBuiltInBackgroundWord) {
    // The word may stand anywhere in the name and its case counts: "thumbnail_pose_20001" is
    // common, "thumbnail_Pose_1" is not. The word "background" alone does not make a name common
    // either.
    const std::vector<std::pair<const char*, bool>> cases = {
        {"thumbnail_pose_20001", true},
        {"thumbnail_motion_30001", true},
        {"thumb_mirova_bg_01", true},
        {"pose", true},
        {"thumbnail_Pose_1", false},
        {"thumbnail_MOTION_1", false},
        {"thumbnail_facial_70001", false},
        {"thumbnail_background_40004", false},
        {"mirova_BG", false},
        {"", false},
    };
    for (const auto& [name, common] : cases)
        EXPECT_EQ(DrawerMenuCharacterAsset::IsCommonAsset(name), common) << name;
}

TEST_F(DrawerMenuTest, ThePlayingPoseIsMarkedNamedAndIgnoredWhenPressed) {
    drawer->PrepareByCharacterAssets(Models(2, 0));
    FollowPlayers();
    drawer->ShowByAssetType(AssetType::InstancePose());
    std::vector<int> pressed;
    auto sub = drawer->OnCharacterAssetChanged().Subscribe(
        [&](const CameraDrawerMenu::Entry& e) { pressed.push_back(e.GetAsset()->GetItemId()); });
    app.StepFrames(1);
    EXPECT_EQ(Label(), "");  // nothing plays
    EXPECT_TRUE(Marked().empty());

    // Assigning the value changes nothing by itself. The drawer compares what plays once per
    // frame, so the mark appears only after the next step.
    pose = AssetWithId(AssetType::InstancePose(), 2002);
    EXPECT_TRUE(Marked().empty());  // seen once per frame
    app.StepFrames(1);
    EXPECT_EQ(Marked(), std::vector<int>{2002});
    EXPECT_EQ(Label(), "手を振る");

    // The item that already plays publishes nothing when tapped, while 2003 does. A press only
    // announces the choice: pose is still 2002 afterwards, as the label below confirms.
    Tap(ItemWithId(AssetType::InstancePose(), 2002)->button.Get());
    EXPECT_TRUE(pressed.empty());
    Tap(ItemWithId(AssetType::InstancePose(), 2003)->button.Get());
    EXPECT_EQ(pressed, std::vector<int>{2003});

    // A facial that plays does not touch the shown pose list.
    face = AssetWithId(AssetType::InstanceFacial(), 7002);
    app.StepFrames(1);
    EXPECT_EQ(Label(), "手を振る");
    // Going back to the empty asset must clear both the label and the mark, not keep the last
    // pose.
    pose = Asset::InstanceEmpty();
    app.StepFrames(1);
    EXPECT_EQ(Label(), "");
    EXPECT_TRUE(Marked().empty());
    sub.Dispose();
}

TEST_F(DrawerMenuTest, TabPressesSwitchListsAndMarkWhatPlaysInTheListShown) {
    drawer->PrepareByCharacterAssets(Models(2, 0));
    FollowPlayers();
    auto* tabs = drawer->GetCameraViewDrawerTabs();
    ASSERT_NE(tabs, nullptr);
    std::vector<int> tabsPressed;
    // What the idle listener does with a tab press.
    auto sub = tabs->OnDrawerTabButtonChanged().Subscribe([&](const CameraDrawerMenuType& t) {
        tabsPressed.push_back(static_cast<int>(t.ToEnum()));
        // Indexed by the tab's numeric value, so the order must stay facial 0, pose 1, motion 2,
        // special 3, background 4.
        const AssetType kinds[] = {AssetType::InstanceFacial(), AssetType::InstancePose(),
                                   AssetType::InstanceMotion(), AssetType::InstanceSpecial(),
                                   AssetType::InstanceBackGround()};
        drawer->ShowByAssetType(kinds[static_cast<int>(t.ToEnum())]);
    });
    pose = AssetWithId(AssetType::InstancePose(), 2001);
    face = AssetWithId(AssetType::InstanceFacial(), 7003);
    app.StepFrames(1);
    drawer->ShowByAssetType(AssetType::InstancePose());
    EXPECT_EQ(Label(), "立ち");

    // The shown tab again: label and marks stay, even when they were changed by hand.
    drawer->selectedItemName->SetText("by hand");
    // The press is still published, and ShowByAssetType is called for the list already shown. The
    // hand-written label would be overwritten if that call refreshed the list.
    Tap(tabs->poseTab->button.Get());
    EXPECT_EQ(Label(), "by hand");
    EXPECT_TRUE(drawer->IsActive(AssetType::InstancePose()));

    Tap(tabs->faceTab->button.Get());
    EXPECT_TRUE(drawer->IsActive(AssetType::InstanceFacial()));
    EXPECT_FALSE(drawer->IsActive(AssetType::InstancePose()));
    EXPECT_EQ(Label(), "おこる");
    // Pose 2001 is still playing, yet only the facial is marked, so marks belong to the list that
    // is shown.
    EXPECT_EQ(Marked(), (std::vector<int>{7003}));

    // Exactly one content is active.
    int active = 0;
    // Each true adds 1, so the sum is the number of active lists.
    for (const auto& kind : Kinds()) active += drawer->IsActive(kind);
    EXPECT_EQ(active, 1);

    Tap(tabs->motionTab->button.Get());
    Tap(tabs->specialTab->button.Get());
    Tap(tabs->backGroundTab->button.Get());
    // The first entry, 1, is the tap on the pose tab that was already showing. Then come face 0,
    // motion 2, special 3 and background 4.
    EXPECT_EQ(tabsPressed, (std::vector<int>{1, 0, 2, 3, 4}));
    EXPECT_EQ(Label(), "");
    sub.Dispose();
}

TEST_F(DrawerMenuTest, BackgroundsAreMatchedByAssetIdAndFacialsByItemId) {
    // A second facial record sharing item id 7002 (another asset of the same expression).
    Record twin{7002, 7, "えがお2", 70099, "facial_70099", "thumbnail_facial_79999", "", 7, ""};
    // The extra record gives the facial list two items with id 7002 but different assets.
    drawer->PrepareByCharacterAssets(Models(2, 0, {twin}));
    FollowPlayers();
    drawer->ShowByAssetType(AssetType::InstanceFacial());
    face = AssetWithId(AssetType::InstanceFacial(), 7002);
    app.StepFrames(1);
    // Facials match by item id, so one playing facial marks both items. Matching by asset id would
    // mark just one.
    EXPECT_EQ(Marked(), (std::vector<int>{7002, 7002}));

    // The current background is the hub's; an asset of the same asset id counts as the same.
    drawer->ShowByAssetType(AssetType::InstanceBackGround());
    auto studio = AssetWithId(AssetType::InstanceBackGround(), 5004);
    // Shares only the asset id with the listed studio background and has item id 99999, so a match
    // by item id would find nothing to mark.
    auto sameAssetId = Asset::InstanceByMinimum(5, "background_40004", "", std::nullopt, std::nullopt, 99999,
                                                studio->GetAssetId(), "スタジオ", "x", 1);
    CommonDataProvider::Instance().SetCurrentBackgroundAsset(sameAssetId);
    app.StepFrames(1);
    EXPECT_EQ(Marked(), std::vector<int>{5004});
    EXPECT_EQ(Label(), "スタジオ");
    // What counts as playing is the asset set on CommonDataProvider, not the list entry that
    // matches it.
    EXPECT_EQ(drawer->GetPlayingAsset(AssetType::InstanceBackGround()), sameAssetId);
}

TEST_F(DrawerMenuTest, ALaterSubscriptionEndsTheEarlierOne) {
    drawer->PrepareByCharacterAssets(Models(2, 0));
    FollowPlayers();
    drawer->ShowByAssetType(AssetType::InstancePose());
    AssetPtr other = Asset::InstanceEmpty();
    // Every getter but the pose one reports nothing. The pose getter reads the local by reference,
    // so later assignments to other are seen.
    drawer->SubscribePlayingAssets(
        {[] { return Asset::InstanceEmpty(); }, [&other] { return other; },
         [] { return Asset::InstanceEmpty(); }, [] { return Asset::InstanceEmpty(); }},
        nullptr);
    pose = AssetWithId(AssetType::InstancePose(), 2001);  // the first set is no longer followed
    // Had the first subscription stayed alive, pose 2001 would be marked by now.
    app.StepFrames(2);
    EXPECT_TRUE(Marked().empty());
    other = AssetWithId(AssetType::InstancePose(), 2003);
    app.StepFrames(1);
    EXPECT_EQ(Marked(), std::vector<int>{2003});

    // Observations bound to an owner end with it.
    auto* owner = engine::GameObject::Create("Players");
    // Subscribes again with the same getters, this time tied to an owner object instead of null.
    drawer->SubscribePlayingAssets(
        {[] { return Asset::InstanceEmpty(); }, [&other] { return other; },
         [] { return Asset::InstanceEmpty(); }, [] { return Asset::InstanceEmpty(); }},
        owner);
    app.StepFrames(1);
    engine::DestroyImmediate(owner);
    other = AssetWithId(AssetType::InstancePose(), 2002);
    app.StepFrames(2);
    // With the owner destroyed the change to 2002 goes unseen, and the last mark stays where it
    // was instead of being cleared.
    EXPECT_EQ(Marked(), std::vector<int>{2003});
}

TEST_F(DrawerMenuTest, AThumbnailArrivingAfterARebuildStillShowsOnTheNewItems) {
    sandbox::Fault slow;
    slow.delayMs = 300;
    // The fault is set before the lists are built, because building them is what starts the
    // requests. The 300 ms delay keeps this one image pending across the single frame before the
    // rebuild.
    server->Faults().Set("/assets/Thumbnail/thumbnail_special_40001.png", slow);
    drawer->PrepareByCharacterAssets(Models(2, 0));
    app.StepFrames(1);
    // Rebuilt while the special's thumbnail is still on its way.
    drawer->PrepareByCharacterAssets(Models(2, 1));
    ASSERT_TRUE(AllThumbnailsArrived());
    app.StepFrames(3);  // past the release check of the destroyed item
    auto* special = drawer->GetButtonList(AssetType::InstanceSpecial())[0].Get();
    ASSERT_NE(TextureOf(special), nullptr);
    // The first item was destroyed while its image was under way, and its clean-up must not take
    // down the texture that the new item shows.
    EXPECT_TRUE(TextureOf(special)->Alive());
    EXPECT_EQ(TextureOf(special)->Width(), widths.at("thumbnail_special_40001"));
}

TEST_F(DrawerMenuTest, AnUnselectableTabKeepsItsLookAndStillPublishes) {
    auto* tabs = drawer->GetCameraViewDrawerTabs();
    auto* bg = tabs->backGroundTab.Get();
    // Starts from an ordinary selection, with pose showing its selected look and face its
    // unselected one, to have something to compare the blocked tab with.
    tabs->SwitchToPose();
    EXPECT_TRUE(tabs->poseTab->selectedObject->ActiveSelf());
    EXPECT_FALSE(tabs->poseTab->unSelectedObject->ActiveSelf());
    EXPECT_TRUE(tabs->faceTab->unSelectedObject->ActiveSelf());
    tabs->ToBackGroundTabCanNotSelect();
    // Tries selecting the blocked tab itself and then another tab. Neither may replace its blocked
    // look with the selected or the unselected one.
    for (auto switchTo : {&CameraViewDrawerTabs::SwitchToBackGround, &CameraViewDrawerTabs::SwitchToFace}) {
        (tabs->*switchTo)();
        EXPECT_TRUE(bg->canNotSelectObject->ActiveSelf());
        EXPECT_FALSE(bg->selectedObject->ActiveSelf());
        EXPECT_FALSE(bg->unSelectedObject->ActiveSelf());
    }
    // The last switch in the loop went to face, so the other tabs still change normally.
    EXPECT_TRUE(tabs->faceTab->selectedObject->ActiveSelf());
    std::vector<int> pressed;
    auto sub = tabs->OnDrawerTabButtonChanged().Subscribe(
        [&](const CameraDrawerMenuType& t) { pressed.push_back(static_cast<int>(t.ToEnum())); });
    Tap(bg->button.Get());
    // The blocked look does not hold back the press: the background's value 4 is published, and it
    // is left to the listener to act on it.
    EXPECT_EQ(pressed, std::vector<int>{4});
    sub.Dispose();
}

TEST_F(DrawerMenuTest, PressesBeforeAnyoneListensAreDropped) {
    drawer->PrepareByCharacterAssets(Models(2, 0));
    auto* item = ItemWithId(AssetType::InstancePose(), 2001);
    Tap(item->button.Get());  // nobody has read the drawer's stream
    std::vector<int> pressed;
    auto sub = drawer->OnCharacterAssetChanged().Subscribe(
        [&](const CameraDrawerMenu::Entry& e) { pressed.push_back(e.GetAsset()->GetItemId()); });
    // A stream that stored the early tap would deliver 2001 on subscribing. The list must be empty
    // here and hold a single 2001 after the second tap.
    EXPECT_TRUE(pressed.empty());
    Tap(item->button.Get());
    EXPECT_EQ(pressed, std::vector<int>{2001});
    sub.Dispose();
}

TEST(CameraDrawerMenuTypeTest, ValuesFactoriesAndSetters) {
    EXPECT_TRUE(CameraDrawerMenuType::InstanceForDefault().IsPose());
    // Ties each factory's value to its number, its query and its setter, so one loop can check all
    // five kinds in the same way.
    struct Case {
        CameraDrawerMenuType type;
        int value;
        bool (CameraDrawerMenuType::*is)() const;
        void (CameraDrawerMenuType::*set)();
    };
    const std::vector<Case> cases = {
        {CameraDrawerMenuType::InstanceForFacial(), 0, &CameraDrawerMenuType::IsFacial,
         &CameraDrawerMenuType::SetToFacial},
        {CameraDrawerMenuType::InstanceForPose(), 1, &CameraDrawerMenuType::IsPose,
         &CameraDrawerMenuType::SetToPose},
        {CameraDrawerMenuType::InstanceForMotion(), 2, &CameraDrawerMenuType::IsMotion,
         &CameraDrawerMenuType::SetToMotion},
        {CameraDrawerMenuType::InstanceForSpecial(), 3, &CameraDrawerMenuType::IsSpecial,
         &CameraDrawerMenuType::SetToSpecial},
        {CameraDrawerMenuType::InstanceForBackGround(), 4, &CameraDrawerMenuType::IsBackGround,
         &CameraDrawerMenuType::SetToBackGround},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(static_cast<int>(c.type.ToEnum()), c.value);
        // The parentheses around the member pointer are needed, since a call binds more tightly
        // than the .* operator.
        EXPECT_TRUE((c.type.*c.is)());
        // This copy starts as pose and the one below as facial, so a setter that did nothing would
        // fail for the other four kinds.
        auto t = CameraDrawerMenuType::InstanceForDefault();
        (t.*c.set)();
        EXPECT_TRUE(t.IsSame(c.type));
        auto u = CameraDrawerMenuType::InstanceForFacial();
        u.SetType(c.type);
        EXPECT_TRUE(u.IsSame(c.type));
        // Asks each value the four other questions as well, 5 * 4 = 20 checks, so a query that
        // answers true too often is caught.
        for (const auto& other : cases) {
            if (other.value != c.value) {
                EXPECT_FALSE((c.type.*other.is)());
            }
        }
    }
}

}  // namespace

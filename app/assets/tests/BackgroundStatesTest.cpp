/*
 * Runs the graph states that prepare, change and save the background, and the one that builds the
 * owned-asset models, against the sample package. SetUp fills the shared CommonDataProvider from
 * the master JSON and places the lower canvas. A test then sets preferences, starts a graph
 * through OneState, runs frames until it reaches the Next state, and compares the canvas image,
 * the hub and the stored preferences with what it expects. The hub is one shared instance, so
 * preferences and assets are put in place before the graph that reads them is run.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "app/assets/BackGroundDisplay.h"
#include "app/assets/BackGroundPushThumbnailButtonDataList.h"
#include "app/assets/CharacterAssets.h"
#include "app/assets/Characters.h"
#include "app/assets/CharactersVrmList.h"
#include "app/assets/GeneratePlayerObtainedCharacterAsset.h"
#include "app/assets/PlayerObtainedCharacterAssetForListViews.h"
#include "app/assets/tests/SamplePackageFixture.h"
#include "app/ui/CommonLowerLayerCanvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"

using namespace mirova;
using nlohmann::json;
using Record = RequestGetCharacterAssets::CharacterAsset;

namespace {

// A missing or malformed file makes json::parse throw, so the test fails here instead of going on
// with empty data.
json ReadMaster(const std::string& file) {
    std::ifstream in(std::string(MIROVA_CONTENT_DIR) + "/master/" + file);
    return json::parse(in);
}
// Both record types are filled by position from the same nine keys, so the order below has to
// match the order of their fields. A missing key makes at() throw.
template <class R>
R ReadAssetRecord(const json& j) {
    return R{j.at("id"),        j.at("category"),  j.at("display_name"), j.at("asset_no"), j.at("asset_name"),
             j.at("thumbnail"), j.at("parameter"), j.at("priority"),     j.at("hash")};
}
std::vector<RequestGetCharacters::CharacterData> ReadCharacters() {
    std::vector<RequestGetCharacters::CharacterData> out;
    // The parsed document stays in a local because at() returns a reference into it, which the
    // loop keeps using.
    const json master = ReadMaster("characters.json");
    for (const auto& c : master.at("characters")) {
        RequestGetCharacters::CharacterData d{c.at("id"),   c.at("office"),    c.at("priority"),
                                              c.at("name"), c.at("thumbnail"), {}};
        for (const auto& v : c.at("vrms"))
            d.vrms.push_back(ReadAssetRecord<RequestGetCharacters::VrmData>(v));
        out.push_back(d);
    }
    return out;
}
std::vector<Record> ReadCharacterAssets() {
    std::vector<Record> out;
    const json master = ReadMaster("characterAssets.json");
    for (const auto& a : master.at("characterAssets")) out.push_back(ReadAssetRecord<Record>(a));
    return out;
}

class BackgroundStatesTest : public assets_test::SamplePackageFixture {
protected:
    void SetUp() override {
        SamplePackageFixture::SetUp();
        // An ASSERT in the base SetUp returns from that function alone, so its failure has to be
        // checked here before the hub and the canvas are used.
        if (HasFatalFailure()) return;
        // The built-in master data as the home scene fills the hub with it.
        auto& hub = CommonDataProvider::Instance();
        // Read once and used twice, so the characters and their costume lists in the hub come from
        // the same records.
        const auto characters = ReadCharacters();
        hub.Characters = Characters::InstanceByResponseContentGetCharacters(characters);
        hub.CharactersVrmList = CharactersVrmList::InstanceByCharacterData(characters);
        hub.SetDisplayCharacterAssets(CharacterAssets::InstanceByCharacterAsset(ReadCharacterAssets()));

        // The lower canvas as the app places it, with the display on its picture.
        auto* tmpl = engine::Resources::Load<engine::Template>("Common/UI/CommonLowerLayerCanvas");
        ASSERT_NE(tmpl, nullptr);
        engine::GameObject* canvas = engine::Instantiate(*tmpl);
        engine::GameObject* picture = canvas->FindChild("BackGround");
        ASSERT_NE(picture, nullptr);
        display = picture->GetComponent<BackGroundDisplay>();
        ASSERT_NE(display, nullptr) << "the template places the display on the picture";
        image = picture->GetComponent<engine::Image>();
        ASSERT_NE(image, nullptr);
        app->StepFrames(1);
    }

    // The sample picture as the packer was given it.
    static std::unique_ptr<engine::Texture> SamplePicture(const std::string& name) {
        // Decodes the source PNG directly, without the package or its loader, which makes it an
        // independent reference for what the display shows. If the file cannot be opened, bytes is
        // simply empty.
        std::ifstream in(assets_test::SampleContentDir() / "Backgrounds" / (name + ".png"), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), {});
        return engine::Texture::Decode(
            std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    }
    // Null means that nothing is shown, either because the image has no sprite or because its
    // sprite has no texture.
    engine::Texture* Shown() const {
        engine::Sprite* sprite = image->GetSprite();
        return sprite ? sprite->GetTexture() : nullptr;
    }
    // A failed ASSERT in here leaves this helper but not the test that called it, so the caller's
    // later checks still run.
    void ExpectShown(const std::string& name) {
        engine::Texture* shown = Shown();
        ASSERT_NE(shown, nullptr) << "no picture on the display";
        const auto expected = SamplePicture(name);
        ASSERT_NE(expected, nullptr);
        EXPECT_EQ(shown->Width(), expected->Width());
        EXPECT_EQ(shown->Height(), expected->Height());
        // The form of std::equal with four iterators also compares the lengths, so a shorter or
        // longer pixel buffer counts as a difference.
        EXPECT_TRUE(std::equal(shown->Pixels().begin(), shown->Pixels().end(), expected->Pixels().begin(),
                               expected->Pixels().end()))
            << "the display does not show " << name;
        const engine::Sprite* sprite = image->GetSprite();
        // The sprite has to span the whole texture, with its pivot at the origin. The alpha check
        // catches a picture that is set but left transparent.
        EXPECT_EQ(sprite->GetRect().width, static_cast<float>(expected->Width()));
        EXPECT_EQ(sprite->GetRect().height, static_cast<float>(expected->Height()));
        EXPECT_EQ(sprite->Pivot(), glm::vec2(0, 0));
        EXPECT_EQ(image->GetColor().a, 1.0f);
    }
    // Looks the hub up on every call, so it also works after ResetInstanceForTests. A reference
    // obtained before such a reset should not be used after it.
    PrefsDataInt& StoredBackground() {
        return CommonDataProvider::Instance().PrefsDataProvider().DisplayBackground().BackGroundAssetId();
    }
    // Searches the owned assets by asset id, not item id, and does not look at the category.
    // Returns null when the id is not owned.
    AssetPtr OwnedBackground(int assetId) {
        for (const auto& a : CommonDataProvider::Instance().DisplayCharacterAssets()->GetAssets()->GetList())
            if (a->GetAssetId() == assetId) return a;
        return nullptr;
    }
    // Counts the error triggers the error machine has recorded so far. The number is cumulative
    // within a test, so a later check has to include errors from earlier steps.
    int ErrorTriggers() const {
        int n = 0;
        for (const auto& r : errorMachine->History())
            if (r.kind == engine::GraphRecord::Kind::Trigger && r.via == "error") ++n;
        return n;
    }

    // Both pointers are borrowed from the canvas that SetUp instantiates.
    BackGroundDisplay* display = nullptr;
    engine::Image* image = nullptr;
};

TEST_F(BackgroundStatesTest, PreparedBackgroundIsThePreferredOneShownBehindTheCharacter) {
    struct Case {
        int stored;
        int shown;  // the asset id made current and shown
        const char* picture;
    };
    // The shown character (first group, office 1) owns 40004 and 40005; 40006 is another office's
    // and 99999 nobody's: both fall back to the character's first background.
    const Case cases[] = {{40005, 40005, "background_40005"},
                          {40004, 40004, "background_40004"},
                          {40006, 40004, "background_40004"},
                          {99999, 40004, "background_40004"}};
    int n = 0;
    // With 40006 stored, for example, the character does not own the asset, so 40004 becomes
    // current and is shown while the preference still reads 40006. The counter n gives the graphs
    // separate names, Prepare0 to Prepare3.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        StoredBackground().SetValue(c.stored);
        // Clears the picture of the round before. Otherwise a graph that showed nothing could
        // still pass, since three cases in a row expect 40004.
        image->SetSprite(nullptr);
        auto& m = OneState("PrepareBackground", "Prepare" + std::to_string(n++));
        app->StepFrames(2);
        // It waits for the picture before it moves on.
        if (m.CurrentStateName() != "Next") {
            // Checked only while the graph is still waiting, because a picture loaded by an
            // earlier case may let the state finish within the two frames.
            EXPECT_EQ(Shown(), nullptr);
        }
        ASSERT_TRUE(RunUntil([&] { return m.CurrentStateName() == "Next"; }));
        ExpectShown(c.picture);
        ASSERT_NE(CommonDataProvider::Instance().CurrentBackgroundAsset(), nullptr);
        EXPECT_EQ(CommonDataProvider::Instance().CurrentBackgroundAsset()->GetAssetId(), c.shown);
        EXPECT_EQ(StoredBackground().GetValue(), c.stored);  // the choice itself is left as it was
    }
    EXPECT_EQ(ErrorTriggers(), 0);
    // Each bundle was fetched once; the manifest once for all.
    EXPECT_EQ(Requests("BackGround"), 1);
    // Three of the four cases show 40004, so a single request means that the later two reused what
    // the first had loaded.
    EXPECT_EQ(Requests("background_40004"), 1);
}

TEST_F(BackgroundStatesTest, ABackgroundThatCannotBeLoadedSendsTheCommonErrorAndTheStateStays) {
    StoredBackground().SetValue(40005);
    // The failure is set up before the graph starts, so the very first request for the picture
    // meets it.
    Fail("background_40005", 404);
    auto& m = OneState("PrepareBackground");
    ASSERT_TRUE(RunUntil([&] { return ErrorSent(); }));
    // The error has already been sent at this point. Running on gives a late transition, a late
    // picture or a second trigger the chance to appear before the checks below.
    Settle();
    EXPECT_EQ(m.CurrentStateName(), "Under");
    EXPECT_EQ(Shown(), nullptr);
    EXPECT_EQ(ErrorTriggers(), 1);
    // No message of its own: the error dialogue shows the default one.
    EXPECT_EQ(
        CommonDataProvider::Instance().ErrorMessageQueue().DequeueOrDefaultErrorMessage().GetErrorCode(),
        ErrorCode::EmptyError);
}

TEST_F(BackgroundStatesTest, ChangeMovesOnAtOnceAndSaveStoresTheAssetId) {
    // The canvas's slot names the display, as the scene sets it.
    CommonLowerLayerCanvas::Instance(false)->backGroundDisplay = engine::Ref<BackGroundDisplay>(display);
    const AssetPtr chosen = OwnedBackground(40005);
    ASSERT_NE(chosen, nullptr);
    ASSERT_NE(chosen->GetItemId(), chosen->GetAssetId());  // so the stored number tells them apart

    // The graph declares a variable named entry, and the state's selectedAsset input is bound to
    // it by that name. The value is set on the graph before any further frame runs, so the state
    // finds it when it executes.
    json variables = json::array({{{"name", "entry"}, {"type", "PlayerObtainedCharacterAssetForListView"}}});
    auto& change = OneState("ChangeBackGround", "Change", {{"selectedAsset", "entry"}}, variables);
    change.Graph()->SetVariable("entry", PlayerObtainedCharacterAssetForListView::InstanceByAsset(chosen));
    ASSERT_TRUE(RunUntil([&] { return change.CurrentStateName() == "Next"; }));
    EXPECT_EQ(Shown(), nullptr);  // the graph has moved on while the picture loads
    ASSERT_TRUE(RunUntil([&] { return Shown() != nullptr; }));
    ExpectShown("background_40005");
    // Only the picture changed.
    EXPECT_EQ(CommonDataProvider::Instance().CurrentBackgroundAsset(), nullptr);
    // Nothing in this test has written the preference yet, so it still holds 40004 although 40005
    // is on the display.
    EXPECT_EQ(StoredBackground().GetValue(), 40004);

    json saveVariables = json::array({{{"name", "background"}, {"type", "Asset"}}});
    auto& save = OneState("SaveDisplayBackgroundToPrefs", "Save", {{"selectedBackgroundAsset", "background"}},
                          saveVariables);
    save.Graph()->SetVariable("background", chosen);
    ASSERT_TRUE(RunUntil([&] { return save.CurrentStateName() == "Next"; }));
    // The item id of this asset differs from its asset id, as asserted above, so 40005 here shows
    // which of the two was stored.
    EXPECT_EQ(StoredBackground().GetValue(), 40005);
    EXPECT_EQ(CommonDataProvider::Instance().CurrentBackgroundAsset(), chosen);
    // Durable: a fresh reading of the store sees it.
    CommonDataProvider::ResetInstanceForTests();
    EXPECT_EQ(StoredBackground().GetValue(), 40005);
}

TEST_F(BackgroundStatesTest, OwnedAssetModelsAreBuiltFromThePreferencesAndAFailedCheckResetsTheChoice) {
    auto& hub = CommonDataProvider::Instance();
    auto& prefs = hub.PrefsDataProvider().DisplayCharacter();
    prefs.CharacterId().SetValue(5);
    prefs.VrmAssetId().SetValue(4);
    hub.SetDisplayCharacterAssets(CharacterAssets::InstanceByCharacterAsset(ReadCharacterAssets()));
    // The lookup searches the assets now in the hub, so it has to follow the line that sets them.
    hub.SetCurrentBackgroundAsset(OwnedBackground(40005));

    auto& m = OneState("GeneratePlayerObtainedCharacterAsset", "Models");
    ASSERT_TRUE(RunUntil([&] { return m.CurrentStateName() == "Next"; }));
    // A copy of the hub's handle, taken after the graph has finished. The failing run further down
    // reads the hub's member again to see the newer models.
    const auto models = hub.PlayerObtainedCharacterAssetForListViews;
    ASSERT_NE(models, nullptr);
    EXPECT_TRUE(models->VerifyList());
    ASSERT_NE(models->GetSelectedCharacterAsset(), nullptr);
    EXPECT_EQ(models->GetSelectedCharacterAsset()->GetAssetId(), 4);
    EXPECT_EQ(models->GetCharacter()->CharacterId(), 5);
    // The background buttons: one per owned background, the current one selected.
    const auto buttons = BackGroundPushThumbnailButtonDataList::Instance(*models);
    ASSERT_EQ(buttons.GetList().size(), models->GetBackGroundAssets().size());
    ASSERT_FALSE(buttons.GetList().empty());
    // Counting guards both ways: no selected button and two selected buttons would each fail, and
    // the id check inside the loop ties the selection to the current background.
    int selected = 0;
    for (const auto& b : buttons.GetList()) {
        EXPECT_TRUE(b.IsDownloaded());
        EXPECT_EQ(b.GetName(), b.GetAsset()->GetDisplayName());
        EXPECT_EQ(b.GetThumbnail(), b.GetAsset()->GetThumbnailAssetName());
        if (b.IsSelected()) {
            ++selected;
            EXPECT_EQ(b.GetAsset()->GetAssetId(), 40005);
        }
    }
    EXPECT_EQ(selected, 1);
    EXPECT_EQ(ErrorTriggers(), 0);
    EXPECT_EQ(prefs.CharacterId().GetValue(), 5);

    // A stored costume the character does not have: its first one.
    prefs.VrmAssetId().SetValue(777);
    // Asked directly, without a graph. Character 5 has no costume 777, so the answer is the front
    // of that character's own costume list.
    EXPECT_EQ(GeneratePlayerObtainedCharacterAsset::PreferredCostume(prefs, hub.CharactersVrmList.get())
                  ->GetAssetId(),
              hub.CharactersVrmList->GetCharacterVrmListByCharacterId(5)->GetList().front()->GetAssetId());

    // Assets without poses fail the check: the first group's choice goes back to its defaults,
    // the common error is sent, and the graph still moves on.
    std::vector<Record> noPoses;
    // Category 2 holds the poses; dropping it leaves the other records as they were, so the
    // missing poses are what makes the check fail.
    for (const auto& r : ReadCharacterAssets())
        if (r.category != 2) noPoses.push_back(r);
    hub.SetDisplayCharacterAssets(CharacterAssets::InstanceByCharacterAsset(noPoses));
    // The group is fixed first because it decides which defaults the reset uses. For group 1 the
    // stored character goes from 5 to 2 and the costume from 777 to 1, while the group itself
    // stays 1.
    prefs.GroupType().SetValue(1);
    auto& failing = OneState("GeneratePlayerObtainedCharacterAsset", "Failing");
    ASSERT_TRUE(RunUntil([&] { return failing.CurrentStateName() == "Next"; }));
    EXPECT_FALSE(hub.PlayerObtainedCharacterAssetForListViews->VerifyList());
    // The successful run above left the count at 0, so this one error comes from the failing
    // graph.
    EXPECT_EQ(ErrorTriggers(), 1);
    EXPECT_EQ(prefs.CharacterId().GetValue(), 2);
    EXPECT_EQ(prefs.VrmAssetId().GetValue(), 1);
    EXPECT_EQ(prefs.AvatarId().GetValue(), 1);
    EXPECT_EQ(prefs.GroupType().GetValue(), 1);
}

}  // namespace

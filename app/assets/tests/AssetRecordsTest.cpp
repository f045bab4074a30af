/*
 * Checks how asset records become Asset objects, office-filtered lists, costumes and the sorted
 * lists a user picks from. Tests without a fixture build small inputs with MakeRecord and Of.
 * Those on RecordsTest go through CommonDataProvider, the shared hub holding the characters, the
 * costume lists and the stored display preferences. Where the displayed character matters, a test
 * fills the hub's Characters and CharactersVrmList first, because CharacterAssets picks the
 * character from there and filters the records by that character's office. The last test takes the
 * same path with the shipped master JSON.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/assets/Asset.h"
#include "app/assets/AssetHashChecker.h"
#include "app/assets/Assets.h"
#include "app/assets/BackGroundData.h"
#include "app/assets/CharacterAssets.h"
#include "app/assets/Characters.h"
#include "app/assets/CharactersVrmList.h"
#include "app/assets/FindParamBlockForPropPosition.h"
#include "app/assets/MakeParamBlock.h"
#include "app/assets/ObtainType.h"
#include "app/assets/PlayerObtainedCharacterAssetForListViews.h"
#include "app/assets/SpecialData.h"
#include "app/assets/SpecialParam.h"
#include "app/frame/CommonDataProvider.h"
#include "engine/storage/Preferences.h"
#include "engine/testing/HeadlessApp.h"

using namespace mirova;
using Record = RequestGetCharacterAssets::CharacterAsset;

namespace {

// The display name and thumbnail are derived from name, so "background_40004" gives "display
// background_40004" and "thumb_background_40004". Three similar but different strings make a
// swapped field visible.
Record MakeRecord(int id, int category, int assetNo, const std::string& name, int priority,
                  const std::string& parameter = "", const std::string& hash = "") {
    // The record is filled by position, and parameter comes before priority here although the
    // helper takes them the other way round.
    return Record{id, category, "display " + name, assetNo, name, "thumb_" + name, parameter, priority, hash};
}

// The item id is 100 + assetNo, so Of(2, 7, 0) has item id 107 and asset id 7. Keeping the two ids
// apart means that code comparing the wrong one is noticed.
AssetPtr Of(int category, int assetNo, int index, const std::string& parameter = "") {
    return Asset::InstanceByMinimum(category, "a" + std::to_string(assetNo), parameter, "", std::nullopt,
                                    100 + assetNo, assetNo, "", "", index);
}

// Keeps the list's order, so comparing the result checks the sorting as well as the contents.
std::vector<int> AssetIds(const PlayerObtainedCharacterAssetForListViews::List& list) {
    std::vector<int> out;
    for (const auto& e : list) out.push_back(e.GetAsset()->GetAssetId());
    return out;
}

// Returns a list rather than a single id, so that a second entry wrongly marked as selected also
// shows up.
std::vector<int> Selected(const PlayerObtainedCharacterAssetForListViews::List& list) {
    std::vector<int> out;
    for (const auto& e : list)
        if (e.IsSelected()) out.push_back(e.GetAsset()->GetAssetId());
    return out;
}

// The built-in master data as the app ships it, read field by field.
nlohmann::json ReadMaster(const std::string& file) {
    // If the file cannot be opened, parse throws on the unreadable stream, so a wrong content
    // directory ends the test with an error instead of empty data.
    std::ifstream in(std::string(MIROVA_CONTENT_DIR) + "/master/" + file);
    return nlohmann::json::parse(in);
}
// Works for both Record and VrmData because they take the same nine fields in the same order. A
// missing key makes at() throw, so incomplete master data is not filled in with defaults.
template <class R>
R ReadAssetRecord(const nlohmann::json& j) {
    return R{j.at("id"),        j.at("category"),  j.at("display_name"), j.at("asset_no"), j.at("asset_name"),
             j.at("thumbnail"), j.at("parameter"), j.at("priority"),     j.at("hash")};
}
std::vector<RequestGetCharacters::CharacterData> ReadCharacters() {
    std::vector<RequestGetCharacters::CharacterData> out;
    // The document needs a name of its own: looping over at() on a temporary would leave the loop
    // with a reference into a destroyed object.
    const auto master = ReadMaster("characters.json");
    for (const auto& c : master.at("characters")) {
        // The costumes start out empty and are appended below, which keeps them in file order; the
        // first one later counts as the default costume.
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
    const auto master = ReadMaster("characterAssets.json");
    for (const auto& a : master.at("characterAssets")) {
        out.push_back(ReadAssetRecord<Record>(a));
    }
    return out;
}

// A second target type, unrelated to the real parameter types, for asking one asset for two
// different objects.
struct Other {
    int x = 0;
};
// nlohmann finds this by argument-dependent lookup, so it has to stay in the same namespace as
// Other. The default for x lets a JSON object without that key convert too.
void from_json(const nlohmann::json& j, Other& o) {
    o.x = j.value("x", 0);
}

// A preference store of its own, and a fresh hub in a running app.
class RecordsTest : public ::testing::Test {
protected:
    void SetUp() override {
        app = std::make_unique<engine::testing::HeadlessApp>();
        // The process id keeps test processes that run at the same time out of each other's store.
        dir = std::filesystem::temp_directory_path() / ("mirova_records_" + std::to_string(::getpid()));
        // Clears what an earlier run with the same process id may have left behind, so that stored
        // choices do not leak into this one.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        engine::Preferences::Open(dir / "prefs.sqlite");
        CommonDataProvider::ResetInstanceForTests();
    }
    // The hub is reset while the store is still open, and the folder goes last because the store's
    // file lies in it.
    void TearDown() override {
        CommonDataProvider::ResetInstanceForTests();
        engine::Preferences::Close();
        app.reset();
        std::filesystem::remove_all(dir);
    }
    std::unique_ptr<engine::testing::HeadlessApp> app;
    std::filesystem::path dir;
};

}  // namespace

TEST(AssetTest, RecordsMapFieldByField) {
    const auto a =
        Asset::InstanceByCharacterAsset(MakeRecord(5004, 5, 40004, "background_40004", 3, "{}", "ABC"));
    // Category 5 is the background type. The record's id becomes the item id, its asset number the
    // asset id and its priority the index.
    EXPECT_TRUE(a->GetAssetType().IsBackGround());
    EXPECT_EQ(a->GetItemId(), 5004);
    EXPECT_EQ(a->GetAssetId(), 40004);
    EXPECT_EQ(a->GetDisplayName(), "display background_40004");
    EXPECT_EQ(a->GetAssetName(), "background_40004");
    EXPECT_EQ(a->GetThumbnailAssetName(), "thumb_background_40004");
    EXPECT_EQ(a->GetParam(), "{}");
    EXPECT_EQ(a->GetIndex(), 3);
    EXPECT_EQ(a->GetAdvancedDireName(), std::nullopt);
    EXPECT_EQ(a->GetOverrideAssetHash().GetValue(), std::optional<std::string>("ABC"));

    const RequestGetCharacters::VrmData vrm{1,  1, "制服", 1, "vrm_0002_01", "thumbnail_vrm_0002_01",
                                            "", 2, ""};
    const auto v = Asset::InstanceByVrmData(vrm);
    EXPECT_TRUE(v->GetAssetType().IsVrm());
    EXPECT_EQ(v->GetAssetName(), "vrm_0002_01");
    EXPECT_FALSE(v->GetOverrideAssetHash().NecessaryOverrideHashCheck());

    const auto empty = Asset::InstanceEmpty();
    EXPECT_TRUE(empty->IsEmpty());
    // The empty asset carries the facial type, so the type alone does not tell it from a real
    // facial item; IsEmpty has to be asked.
    EXPECT_TRUE(empty->GetAssetType().IsFacial());
    EXPECT_EQ(empty->GetItemId(), -1);
    EXPECT_EQ(empty->GetAssetId(), -1);
    EXPECT_EQ(empty->GetIndex(), 0);
    // A QR-event asset has item id -1, so it is empty by the same test.
    const auto qr = Asset::InstanceByMinimum(3, "motion_1", "", "", std::string("spot"), -1, -1, "", "", -1);
    EXPECT_TRUE(qr->IsEmpty());
    EXPECT_EQ(qr->GetAdvancedDireName(), std::optional<std::string>("spot"));
}

TEST(AssetTest, SameItemAndSameAsset) {
    // a has item id 107 and asset id 7. b shares only the item id and c only the asset id, so each
    // comparison below can succeed for one reason alone.
    const auto a = Of(2, 7, 0);
    const auto b = Asset::InstanceByMinimum(2, "other", "", "", std::nullopt, a->GetItemId(), 8, "", "", 0);
    const auto c = Asset::InstanceByMinimum(2, "third", "", "", std::nullopt, 999, 7, "", "", 0);
    EXPECT_TRUE(a->IsSameItemId(b.get()));
    EXPECT_FALSE(a->IsSameItemId(c.get()));
    EXPECT_FALSE(a->IsSameItemId(nullptr));
    // Two empty assets are never the same item.
    EXPECT_FALSE(Asset::InstanceEmpty()->IsSameItemId(Asset::InstanceEmpty().get()));
    // The overload taking a number compares directly, so -1 matches here although two empty assets
    // do not match each other.
    EXPECT_TRUE(Asset::InstanceEmpty()->IsSameItemId(-1));
    // Assets compare by asset id only.
    EXPECT_TRUE(a->IsSameAsset(c.get()));
    EXPECT_FALSE(a->IsSameAsset(b.get()));
    EXPECT_FALSE(a->IsSameAsset(nullptr));
    EXPECT_TRUE(a->IsSameAsset(7));
}

TEST(AssetTest, ParameterObjectIsParsedOnceAndFixesItsType) {
    const auto a = Of(5, 1, 0, R"({"officeType":["vellcast_jp"]})");
    // The first successful read decides the type: the parsed object is kept in the asset, and
    // later calls must ask for the same type.
    const auto first = a->GetJsonObject<BackGroundData>();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->officeType, std::vector<std::string>{"vellcast_jp"});
    // Compares addresses, not contents, so parsing the text a second time would fail here.
    EXPECT_EQ(a->GetJsonObject<BackGroundData>(), first);  // cached
    // Other would accept this JSON, since its only field has a default. The exception therefore
    // comes from the type of the cached object and not from the text.
    EXPECT_THROW(a->GetJsonObject<Other>(), std::bad_cast);

    // Empty text gives nothing and caches nothing: another type may still be read.
    const auto blank = Of(4, 2, 0, "");
    EXPECT_EQ(blank->GetJsonObject<SpecialData>(), nullptr);
    EXPECT_EQ(blank->GetJsonObject<Other>(), nullptr);
    // Text that is not JSON fails with the mapper's error.
    EXPECT_THROW(Of(4, 3, 0, "{not json")->GetJsonObject<SpecialData>(), nlohmann::json::exception);
    const auto special = Of(4, 4, 0, R"({"path":"Prefabs/Special/Dance"})");
    EXPECT_EQ(special->GetJsonObject<SpecialData>()->path,
              std::optional<std::string>("Prefabs/Special/Dance"));
}

// With n separators the result has n + 1 pieces: the three in "a||b|" give four, one of them
// between the adjacent bars and one after the last. Callers can rely on positions.
TEST(AssetTest, ParameterSplitKeepsEmptyPieces) {
    EXPECT_EQ(Of(4, 1, 0, "a||b|")->MakeParamToList('|'), (std::vector<std::string>{"a", "", "b", ""}));
    EXPECT_EQ(Of(4, 1, 0, "")->MakeParamToList('|'), (std::vector<std::string>{""}));
}

TEST(AssetTypeTest, Predicates) {
    // One row per kind, with the expected answer of each predicate. Kind 99 is undefined: it keeps
    // its number but answers no to all of them.
    struct Case {
        int kind;
        bool vrm, pose, motion, special, background, thumbnail, facial, face;
    } cases[] = {
        {1, true, false, false, false, false, false, false, false},
        {2, false, true, false, false, false, false, false, true},
        {3, false, false, true, false, false, false, false, false},
        {4, false, false, false, true, false, false, false, false},
        {5, false, false, false, false, true, false, false, false},
        {6, false, false, false, false, false, true, false, false},
        {7, false, false, false, false, false, false, true, false},
        {99, false, false, false, false, false, false, false, false},
    };
    for (const auto& c : cases) {
        const AssetType t(c.kind);
        EXPECT_EQ(t.ToInt(), c.kind);
        EXPECT_EQ(t.IsVrm(), c.vrm) << c.kind;
        EXPECT_EQ(t.IsPose(), c.pose) << c.kind;
        EXPECT_EQ(t.IsMotion(), c.motion) << c.kind;
        // Checked against the motion column, because motion and emotion are two names for kind 3.
        EXPECT_EQ(t.IsEmotion(), c.motion) << c.kind;
        EXPECT_EQ(t.IsSpecial(), c.special) << c.kind;
        EXPECT_EQ(t.IsBackGround(), c.background) << c.kind;
        EXPECT_EQ(t.IsThumbnail(), c.thumbnail) << c.kind;
        EXPECT_EQ(t.IsFacial(), c.facial) << c.kind;
        // Of the kinds in the table, only pose (2) can switch to the face.
        EXPECT_EQ(t.IsCanSwitchToFace(), c.face) << c.kind;
        // None of the tabled kinds is a voice, icon or story, so adding such a kind to the table
        // would need columns for them.
        EXPECT_FALSE(t.IsVoice() || t.IsIcon() || t.IsStory());
    }
    EXPECT_EQ(AssetType::InstanceMotion().ToInt(), 3);
    EXPECT_EQ(AssetType::InstanceFacial().ToInt(), 7);
}

// Numbers outside the enum collapse to None, which is 0, so the original 7 or -1 cannot be read
// back. AssetType differs: it keeps an undefined number as given.
TEST(ObtainTypeTest, UndefinedNumbersAreNone) {
    EXPECT_EQ(ObtainType(7).GetValue(), EObtainType::None);
    EXPECT_EQ(ObtainType(-1).ToInt(), 0);
    EXPECT_TRUE(ObtainType(2).IsCanBuy());
    EXPECT_TRUE(ObtainType(3).IsCanBuyOrNotForSale());
    EXPECT_FALSE(ObtainType(1).IsCanBuyOrNotForSale());
}

TEST(AssetHashCheckerTest, NeedUpdate) {
    const std::string h = "0123456789ABCDEF0123456789ABCDEF01234567";
    std::string lower = h;
    // tolower is undefined for negative values other than EOF, hence the cast to unsigned char
    // first.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The expected answers are those of comparing two optionals for inequality: an absent value
    // equals only another absent value, and letters are compared with their case. Two failed
    // lookups therefore count as equal and cause no download.
    const struct {
        const char* what;
        std::optional<std::string> file, manifest;
        bool need;
    } cases[] = {
        {"no cached file", "", h, true},
        {"no manifest hash", h, "", true},
        {"equal", h, h, false},
        {"different", h, "FFFF", true},
        {"upper against lower case", h, lower, true},
        {"absent override against a file", h, std::nullopt, true},
        {"store failure: both absent", std::nullopt, std::nullopt, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AssetHashChecker(c.file, c.manifest).NeedUpdate(), c.need) << c.what;

    // An absent override hash asks for the check while the empty instance turns it off, so the two
    // are not interchangeable.
    EXPECT_TRUE(OverrideAssetHash::Instance(std::nullopt).NecessaryOverrideHashCheck());
    EXPECT_FALSE(OverrideAssetHash::InstanceEmpty().NecessaryOverrideHashCheck());
}

// A background is dropped only if it names offices and the wanted one is not among them. With no
// parameter, no list or an empty list it suits every office.
TEST(AssetsTest, BackgroundsAreKeptForTheirOffices) {
    const std::vector<Record> records = {
        MakeRecord(1, 5, 11, "bg_vellcast", 1, R"({"officeType":["vellcast_jp"]})"),
        MakeRecord(2, 5, 12, "bg_brightune", 2, R"({"officeType":["brightune_jp"]})"),
        MakeRecord(3, 5, 13, "bg_all_empty_list", 3, R"({"officeType":[]})"),
        MakeRecord(4, 5, 14, "bg_no_record", 4, ""),
        MakeRecord(5, 5, 15, "bg_no_list", 5, R"({})"),
        MakeRecord(6, 2, 16, "pose_with_office_text", 6, R"({"officeType":["brightune_jp"]})"),
    };
    // Office 1 matches "vellcast_jp" and keeps 11; office 2 matches "brightune_jp" and keeps 12.
    // Assets 13 to 15 name no office, and 16 is a pose, whose office text is ignored, so offices 3
    // to 6 still get those four.
    const struct {
        int office;
        std::vector<int> kept;
    } cases[] = {
        {1, {11, 13, 14, 15, 16}}, {2, {12, 13, 14, 15, 16}}, {3, {13, 14, 15, 16}},
        {4, {13, 14, 15, 16}},     {5, {13, 14, 15, 16}},     {6, {13, 14, 15, 16}},
    };
    for (const auto& c : cases) {
        std::vector<int> got;
        const auto kept = Assets::InstanceByGetCharacterAssets(records, OfficeType(c.office));
        for (const auto& a : kept->GetList()) {
            got.push_back(a->GetAssetId());
        }
        EXPECT_EQ(got, c.kept) << "office " << c.office;
    }
}

TEST_F(RecordsTest, StoredBackgroundIsFoundByItsAssetId) {
    // Asset id 2 occurs twice, with indexes 0 and 1, so the index shows which of the two the
    // search returns.
    Assets assets({Of(5, 1, 0), Of(5, 2, 0), Of(5, 2, 1)});
    auto& entry = CommonDataProvider::Instance().PrefsDataProvider().DisplayBackground().BackGroundAssetId();
    entry.SetValue(2);
    ASSERT_NE(assets.FindByPrefsAssetId(entry), nullptr);
    EXPECT_EQ(assets.FindByPrefsAssetId(entry)->GetIndex(), 0);  // the first of the two
    // No asset has id 3. The search then returns null rather than some default, and callers have
    // to handle that.
    entry.SetValue(3);
    EXPECT_EQ(assets.FindByPrefsAssetId(entry), nullptr);
}

TEST_F(RecordsTest, DisplayedCharacterAssetsFollowThePreferencesAndTheOffice) {
    using CharacterData = RequestGetCharacters::CharacterData;
    // Character 43 of the second group comes first on purpose: code that simply took the first
    // entry would show 43 where 2 is expected.
    const std::vector<CharacterData> list = {
        {43, 2, 3, "second group", "t43", {{31, 1, "stage", 31, "vrm_0043_01", "t", "", 1, ""}}},
        {2,
         1,
         1,
         "first group",
         "t2",
         {{1, 1, "uniform", 1, "vrm_0002_01", "t", "", 1, ""},
          {2, 1, "casual", 2, "vrm_0002_02", "t", "", 2, ""}}},
    };
    auto& hub = CommonDataProvider::Instance();
    // Both must be in the hub before the calls below, which receive only the records and find the
    // character through the hub.
    hub.Characters = Characters::InstanceByResponseContentGetCharacters(list);
    hub.CharactersVrmList = CharactersVrmList::InstanceByCharacterData(list);
    const std::vector<Record> records = {
        MakeRecord(1, 5, 11, "bg_vellcast", 1, R"({"officeType":["vellcast_jp"]})"),
        MakeRecord(2, 5, 12, "bg_brightune", 2, R"({"officeType":["brightune_jp"]})"),
    };

    // Nothing stored: the first group's character 2 (office 1).
    auto shown = CharacterAssets::InstanceByCharacterAsset(records);
    EXPECT_EQ(shown->GetCharacter()->CharacterId(), 2);
    ASSERT_EQ(shown->GetAssets()->GetList().size(), 1u);
    EXPECT_EQ(shown->GetAssets()->GetList()[0]->GetAssetId(), 11);

    // The second group shown: its character 43 (office 2).
    auto& display = hub.PrefsDataProvider().DisplayCharacter();
    // Only this preference changes, yet the background switches from 11 to 12: the office comes
    // from the displayed character, and 43 belongs to office 2. The preference is read again on
    // each call.
    display.GroupType().SetValue(2);
    shown = CharacterAssets::InstanceByCharacterAsset(records);
    EXPECT_EQ(shown->GetCharacter()->CharacterId(), 43);
    EXPECT_EQ(shown->GetAssets()->GetList()[0]->GetAssetId(), 12);

    // An unknown character: the default character, and the stored choice is reset.
    display.GroupType().SetValue(1);
    // 77 is in neither group, as if the stored character had disappeared from the server's list.
    display.CharacterId().SetValue(77);
    shown = CharacterAssets::InstanceByCharacterAsset(records);
    EXPECT_EQ(shown->GetCharacter()->CharacterId(), 2);
    // The default character shares id 2 with the listed one, which has two costumes. The empty
    // costume list is what tells them apart here.
    EXPECT_TRUE(shown->GetCharacter()->VrmAssets().empty());  // the default character has none
    // Looking up the displayed character can thus write to the preferences: the stored 77 has
    // become 2.
    EXPECT_EQ(display.CharacterId().GetValue(), 2);

    // Costume lists, first costume the default.
    const auto costumes = hub.CharactersVrmList->GetCharacterVrmListByCharacterId(2);
    ASSERT_NE(costumes, nullptr);
    EXPECT_EQ(costumes->GetDefaultAsset()->GetAssetName(), "vrm_0002_01");
    // An unknown character gives null here, unlike the displayed character above, which falls back
    // to a default.
    EXPECT_EQ(hub.CharactersVrmList->GetCharacterVrmListByCharacterId(5), nullptr);
    // The default costume is the first in the list, so a character without costumes makes this
    // throw; it must not be called on an empty list.
    EXPECT_THROW(CharacterVrmList(9, {}).GetDefaultAsset(), std::out_of_range);
    // Characters keeps the order of the response, so entry 0 is character 43. Built this way, the
    // assets are that character's costumes and not owned records.
    const auto chosen = CharacterAssets::InstanceByCharacterAndAssetList(hub.Characters->GetList()[0],
                                                                         *hub.CharactersVrmList);
    ASSERT_EQ(chosen->GetAssets()->GetList().size(), 1u);
    EXPECT_EQ(chosen->GetAssets()->GetList()[0]->GetAssetName(), "vrm_0043_01");
    EXPECT_TRUE(CharacterAssets::InstanceDefault()->GetAssets()->GetList().empty());
}

TEST_F(RecordsTest, OwnedAssetListModels) {
    // Index and asset id run in opposite directions: costume 1 has index 2 and costume 2 has index
    // 1, so sorting by index must give 2, 1.
    auto costume1 = Of(1, 1, 2);
    auto costume2 = Of(1, 2, 1);
    auto character = std::make_shared<Character>(2, "c", OfficeType(1), "t", 0, 0, 0, 0, 0, 0,
                                                 std::vector<AssetPtr>{costume1, costume2}, std::nullopt);
    auto background = Of(5, 51, 1);
    // Poses 21, 22 and 23 have indexes 2, 1 and 1. A stable sort gives 22, 23, 21; an unstable one
    // could swap the first two.
    auto owned = std::make_shared<Assets>(std::vector<AssetPtr>{
        Of(2, 21, 2), Of(2, 22, 1), Of(2, 23, 1),  // poses: two with index 1 keep their order
        Of(3, 31, 0), background, Of(5, 52, 0), Of(7, 71, 0), Of(4, 41, 0, R"({"path":"Special/One"})"),
        Of(1, 9, 0),  // owned costumes are not listed: the costume list comes from the character
    });
    const CharacterAssets characterAssets(character, owned);

    // The second and third arguments are the background and costume in use; they decide which
    // entries are marked as selected.
    PlayerObtainedCharacterAssetForListViews models(characterAssets, background, costume1);
    EXPECT_EQ(models.GetCharacter(), character);
    EXPECT_EQ(AssetIds(models.GetVrmAssets()), (std::vector<int>{2, 1}));
    EXPECT_EQ(Selected(models.GetVrmAssets()), std::vector<int>{1});
    EXPECT_EQ(AssetIds(models.GetPoseAssets()), (std::vector<int>{22, 23, 21}));
    // Poses have no selection argument, so none of them is marked even though other lists have a
    // selected entry.
    EXPECT_TRUE(Selected(models.GetPoseAssets()).empty());
    EXPECT_EQ(AssetIds(models.GetBackGroundAssets()), (std::vector<int>{52, 51}));
    EXPECT_EQ(Selected(models.GetBackGroundAssets()), std::vector<int>{51});
    EXPECT_EQ(AssetIds(models.GetMotionAssets()), std::vector<int>{31});
    EXPECT_EQ(AssetIds(models.GetFacialAssets()), std::vector<int>{71});
    EXPECT_EQ(AssetIds(models.GetSpecialAssets()), std::vector<int>{41});
    EXPECT_TRUE(models.GetVoiceAssets().empty());
    EXPECT_TRUE(models.GetStoryAssets().empty());
    // Passes although the voice and story lists are empty; as the cases further down show, a
    // missing facial or pose item is what makes it fail.
    EXPECT_TRUE(models.VerifyList());

    // Nothing selected: no entry selected.
    PlayerObtainedCharacterAssetForListViews none(characterAssets, nullptr, nullptr);
    EXPECT_TRUE(Selected(none.GetVrmAssets()).empty());
    EXPECT_TRUE(Selected(none.GetBackGroundAssets()).empty());
    EXPECT_EQ(AssetIds(none.GetSpecialAssets()), std::vector<int>{41});

    // No facial or no pose item: the models are not usable.
    const CharacterAssets noFacial(character, std::make_shared<Assets>(std::vector<AssetPtr>{Of(2, 21, 0)}));
    EXPECT_FALSE(PlayerObtainedCharacterAssetForListViews(noFacial, nullptr, nullptr).VerifyList());
    const CharacterAssets noPose(character, std::make_shared<Assets>(std::vector<AssetPtr>{Of(7, 71, 0)}));
    EXPECT_FALSE(PlayerObtainedCharacterAssetForListViews(noPose, nullptr, nullptr).VerifyList());

    // From the hub: its displayed character assets and background; without a
    // viewport no costume is selected.
    auto& hub = CommonDataProvider::Instance();
    // The hub supplies what the constructor took as its first two arguments. The costume in use
    // would come from the viewport, which is null here.
    hub.SetDisplayCharacterAssets(std::make_shared<CharacterAssets>(character, owned));
    hub.SetCurrentBackgroundAsset(background);
    const auto current = PlayerObtainedCharacterAssetForListViews::CreateInstanceForCurrentData(nullptr);
    EXPECT_EQ(current->GetBackgroundAsset(), background);
    EXPECT_EQ(current->GetSelectedCharacterAsset(), nullptr);
    EXPECT_EQ(AssetIds(current->GetPoseAssets()), (std::vector<int>{22, 23, 21}));
}

TEST(SpecialParamTest, PathFromTheParameterAndAnEmptyBlockList) {
    const auto special = Of(4, 41, 0, R"({"path":"Special/One"})");
    const auto param = SpecialParam::Instance(special.get());
    EXPECT_EQ(param.GetAssetPath(), "Special/One");
    EXPECT_TRUE(param.GetParamBlockList().GetListForCanUseAssetIdList().empty());
    // An empty block list means no restriction, so an arbitrary id is allowed to play.
    EXPECT_TRUE(param.CanPlayByCharacterAssetId(12345));
    EXPECT_FALSE(FindParamBlockForPropPosition::Instance(param, 1).HasParamBlock());
    // A null asset and the empty asset are both accepted and give an empty path, so callers need
    // not test for them first.
    EXPECT_EQ(SpecialParam::Instance(nullptr).GetAssetPath(), "");
    EXPECT_EQ(SpecialParam::Instance(Asset::InstanceEmpty().get()).GetAssetPath(), "");
}

TEST(SpecialParamTest, BlocksReadFromTextAndTheirRules) {
    // Type 1 lists a character asset that may play, type 2 places a prop, and the unknown type 9
    // is skipped without an error. The four texts therefore give two blocks of the first sort and
    // one of the second.
    const auto list = ParamBlockList::Instance({
        R"({"type":1,"id":7})",
        R"({"type":2,"id":3,"position":{"x":1,"y":2,"z":3},"rotation":{"x":0,"y":90,"z":0},"scale":{"x":1,"y":1,"z":1}})",
        R"({"type":9,"id":1})",
        R"({"type":1,"id":8})",
    });
    ASSERT_EQ(list.GetListForCanUseAssetIdList().size(), 2u);
    ASSERT_EQ(list.GetListForPropPositionList().size(), 1u);
    // Order is kept within each sort: 8 is second although two other texts stand between it and 7.
    EXPECT_EQ(list.GetListForCanUseAssetIdList()[1]->GetAssetId(), 8);
    const SpecialParam param("Special/Two", list);
    // Once the list has entries, only the ids in it may play: 7 is listed and 9 is not.
    EXPECT_TRUE(param.CanPlayByCharacterAssetId(7));
    EXPECT_FALSE(param.CanPlayByCharacterAssetId(9));
    // The search goes by the block's id, here 3, and not by its place in the list.
    const auto found = FindParamBlockForPropPosition::Instance(param, 3);
    ASSERT_TRUE(found.HasParamBlock());
    EXPECT_EQ(found.GetValue()->GetPosition(), glm::vec3(1, 2, 3));
    EXPECT_EQ(found.GetValue()->GetRotation(), glm::vec3(0, 90, 0));
    EXPECT_FALSE(FindParamBlockForPropPosition::Instance(param, 4).HasParamBlock());
    // Type 0 gives null rather than an exception, so a caller has to check the result before using
    // it.
    EXPECT_EQ(MakeParamBlock::Instance(R"({"type":0})").Invoke(), nullptr);
}

TEST_F(RecordsTest, BuiltInMasterDataBecomesCharactersCostumesAndOwnedAssets) {
    const auto characters = ReadCharacters();
    const auto records = ReadCharacterAssets();
    ASSERT_FALSE(characters.empty());
    auto& hub = CommonDataProvider::Instance();
    hub.Characters = Characters::InstanceByResponseContentGetCharacters(characters);
    hub.CharactersVrmList = CharactersVrmList::InstanceByCharacterData(characters);
    ASSERT_EQ(hub.Characters->GetList().size(), characters.size());
    for (const auto& c : characters) {
        const auto costumes = hub.CharactersVrmList->GetCharacterVrmListByCharacterId(c.id);
        ASSERT_NE(costumes, nullptr) << c.id;
        // The sizes must agree before front() is used below, and each shipped character needs at
        // least one costume, or GetDefaultAsset throws.
        ASSERT_EQ(costumes->GetList().size(), c.vrms.size());
        EXPECT_EQ(costumes->GetDefaultAsset()->GetAssetName(), c.vrms.front().asset_name);
        EXPECT_TRUE(costumes->GetDefaultAsset()->GetAssetType().IsVrm());
        const auto character = hub.Characters->GetCharacterByCharacterId(c.id, true);
        EXPECT_EQ(character->Name(), c.name);
        // The character records have no field for this item, so it stays 0.
        EXPECT_EQ(character->ItemIdForSmile(), 0);
        EXPECT_EQ(character->VrmAssets().size(), c.vrms.size());
    }

    // Every background record names the offices it is for.
    int backgrounds = 0, allOffices = 0, firstOffice = 0;
    for (const auto& r : records) {
        if (r.category != 5) continue;
        ++backgrounds;
        // Stricter than the filter itself, which lets a background without a parameter or list
        // through: here either one throws, so shipped records must spell out their offices.
        const auto offices = nlohmann::json::parse(r.parameter).at("officeType");
        if (offices.empty()) ++allOffices;
        // Matches only a list holding exactly this one office. A record naming it together with
        // another would be kept by the filter but not counted here, and the totals below would
        // differ.
        if (offices == nlohmann::json::array({"vellcast_jp"})) ++firstOffice;
    }
    // The displayed character by default is character 2 of office 1.
    const auto shown = CharacterAssets::InstanceByCharacterAsset(records);
    EXPECT_EQ(shown->GetCharacter()->CharacterId(), 2);
    const auto& owned = shown->GetAssets()->GetList();
    const auto ownedBackgrounds = std::count_if(
        owned.begin(), owned.end(), [](const AssetPtr& a) { return a->GetAssetType().IsBackGround(); });
    EXPECT_EQ(ownedBackgrounds, allOffices + firstOffice);
    // Only backgrounds may be dropped. For example, 100 records with 10 backgrounds, 6 of them
    // kept, must leave 100 - (10 - 6) = 96 assets.
    EXPECT_EQ(owned.size(), records.size() - static_cast<std::size_t>(backgrounds - ownedBackgrounds));

    // Taking front() relies on the shown character being the listed one with its costumes, not the
    // default character, which has none.
    const auto models =
        PlayerObtainedCharacterAssetForListViews(*shown, nullptr, shown->GetCharacter()->VrmAssets().front());
    EXPECT_TRUE(models.VerifyList());
    EXPECT_EQ(models.GetVrmAssets().size(), shown->GetCharacter()->VrmAssets().size());
    // Sorted by index (the records' priority), ascending.
    const auto& poses = models.GetPoseAssets();
    // Starts at 1 to compare each entry with the one before it. VerifyList has already shown that
    // there is at least one pose; equal indexes are allowed.
    for (std::size_t i = 1; i < poses.size(); ++i) {
        EXPECT_LE(poses[i - 1].GetAsset()->GetIndex(), poses[i].GetAsset()->GetIndex());
    }
}

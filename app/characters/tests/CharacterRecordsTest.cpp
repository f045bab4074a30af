/*
 * Checks the records behind the character and costume pickers, along with tweet tags, facial and
 * model parameters, and the costume chosen from stored preferences. Most tests are pure: they
 * build characters and assets by hand, pass them to a list or parser and compare the results. The
 * preference tests also need a database, so their fixture opens a temporary one and resets the
 * global hub around each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/assets/CharacterAssets.h"
#include "app/assets/Characters.h"
#include "app/assets/CharactersVrmList.h"
#include "app/assets/PlayerObtainedCharacterAssetForListViews.h"
#include "app/characters/AssetName.h"
#include "app/characters/CharacterSelectThumbnailButtonDataList.h"
#include "app/characters/ClothPushThumbnailButtonDataList.h"
#include "app/characters/ClothSelectThumbnailButtonDataList.h"
#include "app/characters/FaceType.h"
#include "app/characters/FacialData.h"
#include "app/characters/GenerateClothSelectThumbnailButtonData.h"
#include "app/characters/MakeCharacterByPrefs.h"
#include "app/characters/MakeTweetTag.h"
#include "app/characters/ModelData.h"
#include "app/frame/CommonDataProvider.h"
#include "app/frame/PrefsDataProvider.h"
#include "engine/storage/Preferences.h"
#include "engine/testing/HeadlessApp.h"

using namespace mirova;
namespace fs = std::filesystem;

namespace {

// Name, title and thumbnail are derived from the id: Costume(2) is "vrm2" with title "衣装2" and
// thumbnail "thumb_2", which the button tests expect.
AssetPtr Costume(int id, const std::string& name = "vrm") {
    return Asset::InstanceByMinimum(1, name + std::to_string(id), "", std::string(), std::nullopt, id, id,
                                    "衣装" + std::to_string(id), "thumb_" + std::to_string(id), id);
}

std::shared_ptr<Character> MakeCharacter(int id, int office, std::vector<AssetPtr> costumes = {},
                                         std::optional<std::string> tag = std::nullopt) {
    // Each call makes a new object, and name and thumbnail follow from the id, as in "name103" and
    // "thumbnail_103".
    return std::make_shared<Character>(id, "name" + std::to_string(id), OfficeType(office),
                                       "thumbnail_" + std::to_string(id), 0, 0, 0, 0, 0, 0, std::move(costumes),
                                       std::move(tag));
}

// Offices 1..7 in one list: 1 and 3..6 are the first tab, 2 the second, 7 neither.
Characters AllOffices() {
    // Ids are 100 plus the office, so an expected id tells its office: 104 belongs to office 4.
    std::vector<std::shared_ptr<Character>> list;
    for (int office = 1; office <= 7; ++office) list.push_back(MakeCharacter(100 + office, office));
    return Characters(std::move(list));
}

// Keeps the list's order, so comparisons against it check order as well as membership.
std::vector<int> Ids(const CharacterSelectThumbnailButtonDataList::List& list) {
    std::vector<int> out;
    for (const auto& d : list) out.push_back(d->GetCharacter()->CharacterId());
    return out;
}

}  // namespace

TEST(CharacterRecords, TweetTagIsTheAppTagASpaceAndTheCharactersOwn) {
    // The character's tag brings its own "#"; only the app tag and a space are put in front.
    EXPECT_EQ(MakeTweetTag::MakeByCharacter(*MakeCharacter(2, 1, {}, std::string("#Kohaku"))), "#ミロヴァ #Kohaku");
    // A character from the character list has no tag: the trailing space stays.
    RequestGetCharacters::CharacterData data;
    data.id = 5;
    data.office = 1;
    EXPECT_EQ(MakeTweetTag::MakeByCharacter(*Character::InstanceByTalentData(data)), "#ミロヴァ ");
    EXPECT_EQ(MakeTweetTag::MakeByCharacter(*Character::InstanceEmpty()), "#ミロヴァ ");
}

TEST(CharacterRecords, PickerTabsFilterByOfficeGroup) {
    const auto all = AllOffices();
    const auto list = CharacterSelectThumbnailButtonDataList::Instance(all, nullptr, nullptr);
    EXPECT_EQ(Ids(list->GetList(GroupType::InstanceVellcast())), (std::vector<int>{101, 103, 104, 105, 106}));
    EXPECT_EQ(Ids(list->GetList(GroupType::InstanceBrightune())), (std::vector<int>{102}));
    // An unknown group gives an empty list, not the whole one. The unfiltered list still holds all
    // 7 characters, including office 7, which neither tab shows.
    EXPECT_TRUE(list->GetList(GroupType(3)).empty());
    EXPECT_EQ(list->GetList().size(), 7u);
    // Office 7 is neither male nor female, and office 3 is a woman's office.
    EXPECT_FALSE(OfficeType(7).IsWoman());
    EXPECT_FALSE(OfficeType(7).IsMan());
    EXPECT_TRUE(OfficeType(3).IsWoman());
}

TEST(CharacterRecords, CharacterButtonsAreSelectedByEitherGroupsPick) {
    const auto all = AllOffices();
    // The picks are separate objects from those in the list, so a selection that compared pointers
    // would find nothing.
    const auto pickA = MakeCharacter(103, 3);
    const auto pickB = MakeCharacter(102, 2);
    const auto list = CharacterSelectThumbnailButtonDataList::Instance(all, pickA.get(), pickB.get());
    std::vector<int> selected;
    for (const auto& d : list->GetList()) {
        if (d->IsSelected()) selected.push_back(d->GetCharacter()->CharacterId());
        EXPECT_FALSE(d->IsFavorite());
        EXPECT_TRUE(d->IsDownloaded());
        EXPECT_TRUE(d->NeedFavorite());
    }
    // Selected buttons come out in list order, 102 before 103, although 103 was passed as the
    // first pick.
    EXPECT_EQ(selected, (std::vector<int>{102, 103}));
    // The second pick may be omitted. The list starts at 101, so index 2 is character 103 and
    // index 1 is 102, which must now be unselected.
    const auto single = CharacterSelectThumbnailButtonDataList::Instance(all, pickA.get());
    EXPECT_EQ(single->GetList()[2]->GetName(), "name103");
    EXPECT_EQ(single->GetList()[2]->GetThumbnail(), "thumbnail_103");
    EXPECT_TRUE(single->GetList()[2]->IsSelected());
    EXPECT_FALSE(single->GetList()[1]->IsSelected());
}

TEST(CharacterRecords, CostumeButtonsSelectTheGivenIdElseTheFirst) {
    auto character = MakeCharacter(2, 1, {Costume(1), Costume(2), Costume(3)});
    const CharacterAssets assets(character, nullptr);
    const PlayerObtainedCharacterAssetForListViews owned(assets, nullptr, nullptr);
    struct Case {
        int selectedId;
        int expected;
    };
    // Id 2 is in the list and is selected itself; 7 isn't, so the first costume, 1, is taken; 3
    // covers the last entry.
    for (const Case& k : {Case{2, 2}, Case{7, 1}, Case{3, 3}}) {
        const auto list = ClothSelectThumbnailButtonDataList::Instance(owned, k.selectedId);
        ASSERT_NE(list, nullptr);
        int selectedCount = 0;
        for (const auto& d : list->GetList()) {
            if (!d->IsSelected()) continue;
            ++selectedCount;
            EXPECT_EQ(d->GetAsset()->GetAssetId(), k.expected) << k.selectedId;
        }
        // Exactly one button is selected, so the fallback to the first costume must not come on
        // top of a real match.
        EXPECT_EQ(selectedCount, 1);
        EXPECT_EQ(list->GetCharacter(), character);
        EXPECT_EQ(list->GetList()[1]->GetName(), "衣装2");
        EXPECT_EQ(list->GetList()[1]->GetThumbnail(), "thumb_2");
        EXPECT_FALSE(list->GetList()[1]->IsFavorite());
        EXPECT_FALSE(list->GetList()[1]->NeedFavorite());
        // The costumes follow their character's office. Office 1 belongs to the first group, so
        // that tab shows all three and the other stays empty.
        EXPECT_EQ(list->GetList(GroupType::InstanceVellcast()).size(), 3u);
        EXPECT_TRUE(list->GetList(GroupType::InstanceBrightune()).empty());
    }
    // No costume entry at all: no list.
    const PlayerObtainedCharacterAssetForListViews none(CharacterAssets(MakeCharacter(9, 1), nullptr), nullptr,
                                                        nullptr);
    // The result is null, not an empty list, so callers must check it before use.
    EXPECT_EQ(ClothSelectThumbnailButtonDataList::Instance(none, 1), nullptr);
    // Without a selected asset nothing is selected.
    EXPECT_FALSE(GenerateClothSelectThumbnailButtonData::Generate(character, Costume(1), nullptr)->IsSelected());
    // Two separate objects with the same id count as the same costume. The temporary behind get()
    // lives until the end of the full expression, so the raw pointer stays valid for the call.
    EXPECT_TRUE(GenerateClothSelectThumbnailButtonData::Generate(character, Costume(1), Costume(1).get())->IsSelected());
}

TEST(CharacterRecords, PushButtonsCopyTheEntriesSelectedFlag) {
    auto character = MakeCharacter(2, 1, {Costume(1), Costume(2)});
    // A new object, not one of the character's own costumes.
    const auto selected = Costume(2);
    const PlayerObtainedCharacterAssetForListViews owned(CharacterAssets(character, nullptr), nullptr, selected);
    const auto list = ClothPushThumbnailButtonDataList::Instance(owned);
    ASSERT_EQ(list->GetList().size(), 2u);
    // Compared with the flags of the owned entries instead of fixed values: this test pins the
    // copying, not how an entry comes to be selected.
    EXPECT_EQ(list->GetList()[0]->IsSelected(), owned.GetVrmAssets()[0].IsSelected());
    EXPECT_EQ(list->GetList()[1]->IsSelected(), owned.GetVrmAssets()[1].IsSelected());
    EXPECT_EQ(list->GetList()[1]->GetName(), "衣装2");
    EXPECT_TRUE(list->GetList()[1]->IsDownloaded());
    EXPECT_EQ(list->GetList()[1]->GetAsset()->GetAssetId(), 2);
}

TEST(CharacterRecords, FacialTagCheckIsAnOrdinalSubstringMatch) {
    struct Case {
        std::optional<std::string> tag;
        bool expected;
    };
    // The tag must contain the searched text: "big_smile_2" matches, "Smile" fails on case, and an
    // empty or absent tag never matches.
    for (const Case& k : {Case{"smile", true}, Case{"big_smile_2", true}, Case{"Smile", false},
                          Case{std::string(), false}, Case{std::nullopt, false}}) {
        FacialData d;
        d.tag = k.tag;
        EXPECT_EQ(d.TagCheck("smile"), k.expected) << k.tag.value_or("<none>");
    }
    // The empty second object covers the defaults: its weight reads as 0 and its shape name stays
    // unset, without a parse error.
    const auto parsed = nlohmann::json::parse(R"({"tag":"x","blendShapeParameters":[{"blendShapeName":"a","weight":3},{}]})")
                            .get<FacialData>();
    ASSERT_TRUE(parsed.blendShapeParameters.has_value());
    EXPECT_EQ(parsed.blendShapeParameters->at(0).weight, 3);
    EXPECT_EQ(parsed.blendShapeParameters->at(1).weight, 0);
    EXPECT_FALSE(parsed.blendShapeParameters->at(1).blendShapeName.has_value());
}

TEST(CharacterRecords, ModelDataKeysThatAreMissingKeepMinusOne) {
    const auto none = nlohmann::json::parse("{}").get<ModelData>();
    EXPECT_FLOAT_EQ(none.angleLimitHipDot, -1);
    EXPECT_FLOAT_EQ(none.angleLimitLegDot, -1);
    EXPECT_FLOAT_EQ(none.angleLimitLegCenterDot, -1);
    // A key that is present changes only its own limit: the leg value becomes 0.1 while the hip
    // value stays at -1.
    const auto some = nlohmann::json::parse(R"({"angleLimitLegDot":0.1})").get<ModelData>();
    EXPECT_FLOAT_EQ(some.angleLimitLegDot, 0.1f);
    EXPECT_FLOAT_EQ(some.angleLimitHipDot, -1);
}

TEST(CharacterRecords, FaceTypesAndAssetNames) {
    EXPECT_TRUE(FaceType::Instance(EFaceType::Surprise).IsSurprise());
    EXPECT_EQ(FaceType::InstanceAshamed().GetValue(), 5);
    // Instance takes a plain number as well as the enum value used above.
    EXPECT_FALSE(FaceType::Instance(2).IsDefault());
    EXPECT_TRUE(AssetName::InstanceEmpty().IsEmpty());
    EXPECT_EQ(AssetName("vrm_0002_01").ToString(), "vrm_0002_01");
}

namespace {

// Runs the choice against a real preferences database reached through the hub. The file must be
// open before the hub is used, and TearDown resets the hub before closing the file.
class MakeCharacterByPrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        file = fs::temp_directory_path() / ("mirova_characters_prefs_" + std::to_string(::getpid()) + ".sqlite");
        // The file name holds only the process id, so tests in one program reuse it. Deleting it
        // first makes each start with nothing stored.
        fs::remove(file);
        engine::Preferences::Open(file);
        CommonDataProvider::ResetInstanceForTests();
    }
    void TearDown() override {
        CommonDataProvider::ResetInstanceForTests();
        engine::Preferences::Close();
        fs::remove(file);
    }
    // Looks the hub up on each call instead of keeping a reference, which ResetInstanceForTests
    // would leave dangling.
    DisplayCharacter& Prefs() { return CommonDataProvider::Instance().PrefsDataProvider().DisplayCharacter(); }
    engine::testing::HeadlessApp app;
    fs::path file;
};

}  // namespace

TEST_F(MakeCharacterByPrefsTest, StoredCostumeOfThePreferredGroupElseItsFirst) {
    // Characters 2 and 43 are the defaults of the two groups. Character 50 has a list without
    // costumes, for the last case.
    CharactersVrmList lists({std::make_shared<CharacterVrmList>(2, std::vector<AssetPtr>{Costume(1), Costume(2)}),
                             std::make_shared<CharacterVrmList>(43, std::vector<AssetPtr>{Costume(31), Costume(32)}),
                             std::make_shared<CharacterVrmList>(50, std::vector<AssetPtr>{})});
    // Nothing stored: group 1, character 2, costume 1.
    EXPECT_EQ(MakeCharacterByPrefs::MakeCharacterVrmAsset(Prefs(), lists)->GetAssetId(), 1);
    Prefs().VrmAssetId().SetValue(2);
    EXPECT_EQ(MakeCharacterByPrefs::MakeCharacterVrmAsset(Prefs(), lists)->GetAssetId(), 2);
    // No costume has id 99, so the stored id is passed over and the first costume of character 2
    // is returned.
    Prefs().VrmAssetId().SetValue(99);
    EXPECT_EQ(MakeCharacterByPrefs::MakeCharacterVrmAsset(Prefs(), lists)->GetAssetId(), 1);
    // Any group other than 1 reads the second group's ids (43 and 31 by default).
    Prefs().GroupType().SetValue(2);
    // The 99 stored above belongs to the first group and has no effect here. The second group's
    // own defaults lead to character 43 and costume 31.
    EXPECT_EQ(MakeCharacterByPrefs::MakeCharacterVrmAsset(Prefs(), lists)->GetAssetId(), 31);
    // Group 5 is handled like group 2, so the costume id stored next, 32, is looked up among
    // character 43's costumes.
    Prefs().GroupType().SetValue(5);
    Prefs().BrightVrmAssetId().SetValue(32);
    EXPECT_EQ(MakeCharacterByPrefs::MakeCharacterVrmAsset(Prefs(), lists)->GetAssetId(), 32);
    // No list, or an empty one: none.
    Prefs().BrightCharacterId().SetValue(77);
    // Costume 32 is still stored and exists under character 43, but only the preferred character's
    // list is searched, and 77 has none.
    EXPECT_EQ(MakeCharacterByPrefs::MakeCharacterVrmAsset(Prefs(), lists), nullptr);
    // Character 50 is found, but there is no first costume to fall back on, so the result is null
    // here too.
    Prefs().BrightCharacterId().SetValue(50);
    EXPECT_EQ(MakeCharacterByPrefs::MakeCharacterVrmAsset(Prefs(), lists), nullptr);
}

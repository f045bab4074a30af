// The plain talent records converted from the list records, and the debug component that holds
// list records from scene data.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/frame/api/AvatarItemData.h"
#include "app/frame/api/DebugWebRequest.h"
#include "app/frame/api/RegisterApiComponents.h"
#include "app/frame/api/TalentData.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Resources.h"
#include "engine/platform/BuildInfo.h"
#include "engine/testing/HeadlessApp.h"
#include "engine/testing/TempDir.h"

namespace mirova {
namespace {

namespace fs = std::filesystem;

// One entry of the character list as the built-in master data writes it.
constexpr const char* kCharacter = R"({
  "id": 7, "office": 2, "priority": 3, "name": "ミオ", "thumbnail": "chara_7",
  "vrms": [
    {"id": 70, "category": 1, "display_name": "制服", "asset_no": 1, "asset_name": "vrm_0070",
     "thumbnail": "thumb_70", "parameter": "{\"scale\":1}", "priority": 2, "hash": ""},
    {"id": 71, "category": 1, "display_name": "私服", "asset_no": 2, "asset_name": "vrm_0071",
     "thumbnail": "thumb_71", "parameter": "", "priority": 1, "hash": "0123456789abcdef0123456789abcdef01234567"}
  ]
})";

// Follows one entry from JSON through the list record to the plain record, which is built by
// conversion and holds its own costume list.
TEST(TalentRecordsTest, TalentDataKeepsTheEntryAndItsCostumesInListOrder) {
    const auto entry = nlohmann::json::parse(kCharacter).get<RequestGetCharacters::CharacterData>();
    const TalentData talent(entry);
    EXPECT_EQ(talent.CharacterId, 7);
    EXPECT_EQ(talent.DisplayName, "ミオ");
    // The office number 2 of the entry arrives as a typed office value, not as a bare number.
    EXPECT_TRUE(talent.OfficeType.IsBrightuneJp());
    EXPECT_EQ(talent.Thumbnail, "chara_7");
    ASSERT_EQ(talent.AvatarDataArray.size(), 2u);
    // Capacity equal to size shows that the array is allocated for exactly the number of costumes.
    EXPECT_EQ(talent.AvatarDataArray.capacity(), 2u);

    const AvatarData& first = talent.AvatarDataArray[0];
    // Costume 70 has priority 2 and costume 71 has priority 1, yet 70 stays first: the conversion
    // keeps the list order and doesn't sort by priority.
    EXPECT_EQ(first.id, 70);
    EXPECT_TRUE(first.category.IsVrm());
    EXPECT_EQ(first.display_name, "制服");
    EXPECT_EQ(first.asset_no, 1);
    EXPECT_EQ(first.asset_name, "vrm_0070");
    EXPECT_EQ(first.thumbnailAssetName, "thumb_70");
    // The parameter stays unparsed JSON text; reading it is left to whoever uses the costume.
    EXPECT_EQ(first.parameter, "{\"scale\":1}");
    EXPECT_EQ(first.priority, 2);
    EXPECT_EQ(talent.AvatarDataArray[1].id, 71);
    EXPECT_EQ(talent.AvatarDataArray[1].display_name, "私服");

    // An entry without costumes gives an empty list.
    auto bare = entry;
    bare.vrms.clear();
    EXPECT_TRUE(TalentData(bare).AvatarDataArray.empty());
}

// Costumes and avatar items are separate records that share one rule: a hash given by the server
// switches the override check on, and without one the check stays off.
TEST(TalentRecordsTest, ServerHashesBecomeOverridesOnlyWhenGiven) {
    struct Case {
        std::string hash;
        bool overrides;
    };
    for (const Case& c : std::vector<Case>{{"", false}, {"0123456789abcdef0123456789abcdef01234567", true}}) {
        // Just the hash is filled in, so both conversions must also cope with records whose other
        // members hold their defaults.
        RequestGetCharacters::VrmData vrm;
        vrm.hash = c.hash;
        RequestGetCharacterAssets::CharacterAsset asset;
        asset.hash = c.hash;
        EXPECT_EQ(AvatarData(vrm).overrideAssetHash.NecessaryOverrideHashCheck(), c.overrides) << c.hash;
        // GetValue hands back the server's text unchanged, whether or not it overrides anything.
        EXPECT_EQ(AvatarData(vrm).overrideAssetHash.GetValue(), c.hash);
        EXPECT_EQ(AvatarItemData(asset).Hash.NecessaryOverrideHashCheck(), c.overrides) << c.hash;
    }
}

// All nine members have different values, so two members swapped in the conversion would be
// noticed. Category 2 is a pose, where the costumes above use category 1 for a VRM model.
TEST(TalentRecordsTest, AvatarItemDataTakesEveryMemberOfTheAssetRecord) {
    const auto record = nlohmann::json::parse(R"({"id": 501, "category": 2, "display_name": "ピース",
        "asset_no": 4, "asset_name": "pose_0004", "thumbnail": "thumb_pose_4", "parameter": "p",
        "priority": 9, "hash": "h"})")
                            .get<RequestGetCharacterAssets::CharacterAsset>();
    const AvatarItemData item(record);
    EXPECT_EQ(item.Id, 501);
    EXPECT_TRUE(item.Category.IsPose());
    EXPECT_EQ(item.DisplayName, "ピース");
    EXPECT_EQ(item.AssetNo, 4);
    EXPECT_EQ(item.AssetName, "pose_0004");
    EXPECT_EQ(item.Thumbnail, "thumb_pose_4");
    EXPECT_EQ(item.Parameter, "p");
    EXPECT_EQ(item.Priority, 9);
    // A one-letter hash passes through, so the conversion doesn't check its length or format.
    EXPECT_EQ(item.Hash.GetValue(), "h");
}

TEST(DebugWebRequestTest, DevelopmentBuildsReadTheListsFromSceneDataAndClonesKeepThem) {
    // Declared before the app so that it is destroyed after it; the folder has to exist for as
    // long as the app may read from it.
    engine::testing::TempDir temp;
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the app looks for it.
    std::ofstream(temp.Path() / "DebugHolder.json") << R"({"name": "Debug", "components": [
      {"type": "DebugWebRequest", "fields": {"CharacterDatas": [)"
                                                    << kCharacter << R"(],
        "CharacterAssets": [{"id": 501, "category": 2, "display_name": "ピース", "asset_no": 4,
          "asset_name": "pose_0004", "thumbnail": "t", "parameter": "", "priority": 9, "hash": ""}]}}]})";
    // The temporary folder serves as the content root, which is how the name "DebugHolder" finds
    // DebugHolder.json below.
    engine::testing::HeadlessApp app(1.0 / 60.0, temp.Path());
    // The build kind matters while RegisterApiComponents runs. It can be reset right after,
    // because the registration stays, as the next check shows.
    engine::BuildInfo::SetDevelopmentBuild(true);
    RegisterApiComponents();
    engine::BuildInfo::ResetDevelopmentBuild();
    ASSERT_TRUE(engine::ComponentRegistry::Has("DebugWebRequest"));

    auto* tmpl = engine::Resources::Load<engine::Template>("DebugHolder");
    ASSERT_NE(tmpl, nullptr);
    auto* made = engine::Instantiate(*tmpl);
    auto* debug = made->GetComponent<DebugWebRequest>();
    ASSERT_NE(debug, nullptr);
    ASSERT_EQ(debug->CharacterDatas.size(), 1u);
    EXPECT_EQ(debug->CharacterDatas[0].name, "ミオ");
    ASSERT_EQ(debug->CharacterDatas[0].vrms.size(), 2u);
    EXPECT_EQ(debug->CharacterDatas[0].vrms[1].hash, "0123456789abcdef0123456789abcdef01234567");
    ASSERT_EQ(debug->CharacterAssets.size(), 1u);
    EXPECT_EQ(debug->CharacterAssets[0].asset_name, "pose_0004");

    // This time the source is the live object and not the template, so the component's lists must
    // be copied along with their nested costumes.
    auto* clone = engine::Instantiate(*made)->GetComponent<DebugWebRequest>();
    ASSERT_NE(clone, nullptr);
    ASSERT_EQ(clone->CharacterDatas.size(), 1u);
    EXPECT_EQ(clone->CharacterDatas[0].vrms[0].parameter, "{\"scale\":1}");
    EXPECT_EQ(clone->CharacterAssets[0].priority, 9);
}

TEST(DebugWebRequestTest, ReleaseBuildsDoNotKnowTheClass) {
    // A fresh process, so no earlier registration of this binary's other tests counts.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The block runs in a child process, so its result can come back through the exit code alone:
    // 1 when the class is known, 0 when it is not. The flag and the registrations made in the
    // block don't touch the parent process.
    EXPECT_EXIT(
        {
            engine::BuildInfo::SetDevelopmentBuild(false);
            RegisterApiComponents();
            std::exit(engine::ComponentRegistry::Has("DebugWebRequest") ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace mirova

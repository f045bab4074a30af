/*
 * Checks the typed preference entries against the store beneath them: the key each one uses, what
 * it reads before anything is written, and what is left after the store is closed and opened
 * again. A table drives the key and default checks; the other tests cover resets, entries made per
 * id and the int form of booleans. The tests look at the store both through PrefsDataProvider and
 * directly through engine::Preferences, so they see what was stored as well as what an entry
 * reports. Keys are spelled out in full because a changed key would lose the values already saved
 * under it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "PrefsTestFixture.h"
#include "app/frame/PlayerPreference.h"
#include "app/frame/PrefsDataProvider.h"

using namespace mirova;

namespace {

// Only names the suite; opening and closing the store come from the fixture.
class PrefsDataProviderTest : public PrefsTestFixture {};

using Value = std::variant<int, float, bool, std::string>;

// One row of the table. The entry is reached through functions because it belongs to a provider,
// which the test creates itself.
struct KeyCase {
    std::string key;
    // The literal decides which type is held, and variants are equal only when the type matches
    // too: an entry that returned the int 1 where 1.0f is expected would fail.
    Value initial;
    std::function<Value(PrefsDataProvider&)> read;
    std::function<std::string(PrefsDataProvider&)> keyOf;
};

// An entry is covered by the default check only if it has a row here. Keys do not always follow
// the accessor names: HasPlaneOcclusion is stored as "PlaneOcclusion", and BackGroundAssetId as
// "backgroundAssetId". The per-id rows take one sample each: news id 42 is padded to 000042, while
// character id 5 is written as it is.
std::vector<KeyCase> EveryKey() {
    return {
        {"DisplayCharacter-CharacterId", 2,
         [](PrefsDataProvider& p) { return Value(p.DisplayCharacter().CharacterId().GetValue()); },
         [](PrefsDataProvider& p) { return p.DisplayCharacter().CharacterId().GetKey(); }},
        {"DisplayCharacter-VrmAssetId", 1,
         [](PrefsDataProvider& p) { return Value(p.DisplayCharacter().VrmAssetId().GetValue()); },
         [](PrefsDataProvider& p) { return p.DisplayCharacter().VrmAssetId().GetKey(); }},
        {"DisplayCharacter-AvatarId", 1,
         [](PrefsDataProvider& p) { return Value(p.DisplayCharacter().AvatarId().GetValue()); },
         [](PrefsDataProvider& p) { return p.DisplayCharacter().AvatarId().GetKey(); }},
        {"DisplayCharacter-BrightCharacterId", 43,
         [](PrefsDataProvider& p) { return Value(p.DisplayCharacter().BrightCharacterId().GetValue()); },
         [](PrefsDataProvider& p) { return p.DisplayCharacter().BrightCharacterId().GetKey(); }},
        {"DisplayCharacter-BrightVrmAssetId", 31,
         [](PrefsDataProvider& p) { return Value(p.DisplayCharacter().BrightVrmAssetId().GetValue()); },
         [](PrefsDataProvider& p) { return p.DisplayCharacter().BrightVrmAssetId().GetKey(); }},
        {"DisplayCharacter-BrightAvatarId", 1,
         [](PrefsDataProvider& p) { return Value(p.DisplayCharacter().BrightAvatarId().GetValue()); },
         [](PrefsDataProvider& p) { return p.DisplayCharacter().BrightAvatarId().GetKey(); }},
        {"DisplayCharacter-GroupType", 1,
         [](PrefsDataProvider& p) { return Value(p.DisplayCharacter().GroupType().GetValue()); },
         [](PrefsDataProvider& p) { return p.DisplayCharacter().GroupType().GetKey(); }},
        {"DisplayBackground-backgroundAssetId", 40004,
         [](PrefsDataProvider& p) { return Value(p.DisplayBackground().BackGroundAssetId().GetValue()); },
         [](PrefsDataProvider& p) { return p.DisplayBackground().BackGroundAssetId().GetKey(); }},
        {"SoundPreference-SoundAndVoiceVolume", 1.0f,
         [](PrefsDataProvider& p) { return Value(p.SoundPreference().SoundAndVoiceVolume().GetValue()); },
         [](PrefsDataProvider& p) { return p.SoundPreference().SoundAndVoiceVolume().GetKey(); }},
        {"VisualPreference-PlaneOcclusion", true,
         [](PrefsDataProvider& p) { return Value(p.VisualPreference().HasPlaneOcclusion().GetValue()); },
         [](PrefsDataProvider& p) { return p.VisualPreference().HasPlaneOcclusion().GetKey(); }},
        {"VisualPreference-HumanOcclusion", true,
         [](PrefsDataProvider& p) { return Value(p.VisualPreference().HasHumanOcclusion().GetValue()); },
         [](PrefsDataProvider& p) { return p.VisualPreference().HasHumanOcclusion().GetKey(); }},
        {"NewsPreference-AlreadyRead000042", false,
         [](PrefsDataProvider& p) { return Value(p.NewsPreference().NewsPrefs(42).GetValue()); },
         [](PrefsDataProvider& p) { return p.NewsPreference().NewsPrefs(42).GetKey(); }},
        {"FavoritePreference-IsFavorite-5", false,
         [](PrefsDataProvider& p) {
             return Value(p.FavoritePreference().IsFavoriteByCharacterId(5).GetValue());
         },
         [](PrefsDataProvider& p) { return p.FavoritePreference().IsFavoriteByCharacterId(5).GetKey(); }},
        {"it", std::string(),
         [](PrefsDataProvider& p) { return Value(p.AccountPreference().IosTokenInPrefs().GetValue()); },
         [](PrefsDataProvider& p) { return p.AccountPreference().IosTokenInPrefs().GetKey(); }},
        {"account", std::string(), [](PrefsDataProvider& p) { return Value(p.Account().GetValue()); },
         [](PrefsDataProvider& p) { return p.Account().GetKey(); }},
    };
}

TEST_F(PrefsDataProviderTest, EveryKeyReadsItsDefaultOnAFreshStoreWithoutWriting) {
    PrefsDataProvider prefs;
    for (const auto& c : EveryKey()) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(c.keyOf(prefs), c.key);
        EXPECT_EQ(c.read(prefs), c.initial);
        // Comes after both calls, so neither asking for the key nor reading the value may store
        // anything. A default written on reading would stay in the store even if the default in
        // the code changed later.
        EXPECT_FALSE(engine::Preferences::HasKey(c.key)) << "reading wrote the key";
    }
    // PlayerPreference is created on its own here, not taken from the provider, so it has no row
    // in the table.
    PlayerPreference player;
    EXPECT_EQ(player.PlayerIdInPrefs().GetKey(), "PlayerPreference-PlayerIdInPrefs");
    EXPECT_EQ(player.PlayerIdInPrefs().GetValue(), "");
}

// The first provider ends with the inner block and the second is made after Reopen, so the values
// checked below can only have come from the file.
TEST_F(PrefsDataProviderTest, WritesSurviveReopeningTheStore) {
    {
        PrefsDataProvider prefs;
        prefs.DisplayCharacter().CharacterId().SetValue(7);
        prefs.DisplayBackground().BackGroundAssetId().SetValue(40010);
        prefs.SoundPreference().SoundAndVoiceVolume().SetValue(0.25f);
        prefs.VisualPreference().HasHumanOcclusion().SetValue(false);
        prefs.NewsPreference().NewsPrefs(7).SetValue(true);
        prefs.FavoritePreference().IsFavoriteByCharacterId(3).SetValue(true);
        prefs.Account().SetValue("someone");
        // Read back in the same frame.
        EXPECT_EQ(prefs.DisplayCharacter().CharacterId().GetValue(), 7);
    }
    Reopen();
    PrefsDataProvider prefs;
    EXPECT_EQ(prefs.DisplayCharacter().CharacterId().GetValue(), 7);
    EXPECT_EQ(prefs.DisplayBackground().BackGroundAssetId().GetValue(), 40010);
    EXPECT_FLOAT_EQ(prefs.SoundPreference().SoundAndVoiceVolume().GetValue(), 0.25f);
    EXPECT_FALSE(prefs.VisualPreference().HasHumanOcclusion().GetValue());
    // Never written above, so it still reads its initial true: changing one flag leaves its
    // neighbour alone.
    EXPECT_TRUE(prefs.VisualPreference().HasPlaneOcclusion().GetValue());
    EXPECT_TRUE(prefs.NewsPreference().NewsPrefs(7).GetValue());
    // Id 8 was not written either, which shows that the true stored for id 7 is kept per id.
    EXPECT_FALSE(prefs.NewsPreference().NewsPrefs(8).GetValue());
    EXPECT_TRUE(prefs.FavoritePreference().IsFavoriteByCharacterId(3).GetValue());
    EXPECT_EQ(prefs.Account().GetValue(), "someone");
    // Looks beneath the entry: a boolean is stored as an int, here 1, under the padded key for id
    // 7.
    EXPECT_EQ(engine::Preferences::GetInt("NewsPreference-AlreadyRead000007"), 1);
}

// The argument chooses the group: false resets the three Bright entries, true the three others,
// and both put GroupType back to 1. All values are first moved off their defaults, so a reset that
// did nothing could not pass.
TEST_F(PrefsDataProviderTest, ResetOfADisplayCharacterGroup) {
    PrefsDataProvider prefs;
    auto& dc = prefs.DisplayCharacter();
    dc.CharacterId().SetValue(9);
    dc.VrmAssetId().SetValue(20);
    dc.AvatarId().SetValue(21);
    dc.BrightCharacterId().SetValue(50);
    dc.BrightVrmAssetId().SetValue(60);
    dc.BrightAvatarId().SetValue(61);
    dc.GroupType().SetValue(2);

    dc.SetInitialValue(false);
    EXPECT_EQ(dc.BrightCharacterId().GetValue(), 43);
    EXPECT_EQ(dc.BrightVrmAssetId().GetValue(), 31);
    EXPECT_EQ(dc.BrightAvatarId().GetValue(), 31);  // not the entry's initial 1
    EXPECT_EQ(dc.GroupType().GetValue(), 1);
    EXPECT_EQ(dc.CharacterId().GetValue(), 9);  // the other group is left alone

    // The first reset left this at 1, so it is moved away again; otherwise the check for 1 below
    // would prove nothing about the second reset.
    dc.GroupType().SetValue(2);
    dc.SetInitialValue(true);
    EXPECT_EQ(dc.CharacterId().GetValue(), 2);
    EXPECT_EQ(dc.VrmAssetId().GetValue(), 1);
    EXPECT_EQ(dc.AvatarId().GetValue(), 1);
    EXPECT_EQ(dc.GroupType().GetValue(), 1);
    // The second reset leaves the Bright group as the first one left it.
    EXPECT_EQ(dc.BrightAvatarId().GetValue(), 31);

    // Shows that the reset stores 31. Had it merely deleted the key, a new provider would read the
    // entry's initial 1.
    Reopen();
    PrefsDataProvider again;
    EXPECT_EQ(again.DisplayCharacter().BrightAvatarId().GetValue(), 31);
    EXPECT_EQ(again.DisplayCharacter().CharacterId().GetValue(), 2);
}

TEST_F(PrefsDataProviderTest, PerIdEntriesAreMadeOnceAndKeyedByTheirFormats) {
    PrefsDataProvider prefs;
    auto& news = prefs.NewsPreference();
    // Compares addresses, not values: the same id must give the same entry object, not an equal
    // copy.
    EXPECT_EQ(&news.NewsPrefs(7), &news.NewsPrefs(7));
    EXPECT_EQ(news.NewsPrefs(7).GetKey(), "NewsPreference-AlreadyRead000007");
    // Six digits is a minimum width. 7 becomes 000007, while the seven digits of 1234567 are kept
    // whole.
    EXPECT_EQ(news.NewsPrefs(1234567).GetKey(), "NewsPreference-AlreadyRead1234567");
    EXPECT_NE(&news.NewsPrefs(7), &news.NewsPrefs(8));

    auto& fav = prefs.FavoritePreference();
    EXPECT_EQ(&fav.IsFavoriteByCharacterId(5), &fav.IsFavoriteByCharacterId(5));
    EXPECT_EQ(fav.IsFavoriteByCharacterId(43).GetKey(), "FavoritePreference-IsFavorite-43");
    // Id 5 was asked for twice and 43 once, which makes two entries: a repeated lookup adds
    // nothing.
    EXPECT_EQ(fav.IsFavorite().size(), 2u);
    EXPECT_EQ(&prefs.DisplayCharacter().CharacterId(), &prefs.DisplayCharacter().CharacterId());
}

TEST_F(PrefsDataProviderTest, BoolEntriesReadAnyNonZeroIntAsTrue) {
    PrefsDataProvider prefs;
    auto& plane = prefs.VisualPreference().HasPlaneOcclusion();
    // Written past the entry on purpose. The next GetValue sees it, so the entry goes to the store
    // on each read and does not hold on to an earlier value.
    engine::Preferences::SetInt(plane.GetKey(), 2);
    EXPECT_TRUE(plane.GetValue());
    // The initial value is true, so this also shows that a stored 0 is not taken for a missing
    // key.
    engine::Preferences::SetInt(plane.GetKey(), 0);
    EXPECT_FALSE(plane.GetValue());
    // Writing through the entry stores exactly 1 for true, even though reading accepts other
    // non-zero ints.
    plane.SetValue(true);
    EXPECT_EQ(engine::Preferences::GetInt(plane.GetKey()), 1);
    plane.DeleteKey();
    EXPECT_FALSE(plane.HasKey());
    EXPECT_TRUE(plane.GetValue());  // the initial value again
}

}  // namespace

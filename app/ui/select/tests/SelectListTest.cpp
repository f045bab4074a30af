/*
 * Exercises the character, costume and background lists with real button templates. A test builds
 * data, hands it to a list, then pushes the buttons the list made and checks the marks, the
 * current pick, the published streams and the stored favourites. Favourites live in the preference
 * store, so the main row, the strip of copies and a second list can be compared through that
 * shared state. The base fixture must be set up before a list is made, as the lists need its app
 * and templates.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "SelectFixture.h"
#include "app/assets/Assets.h"
#include "app/assets/CharacterAssets.h"
#include "app/characters/CharacterSelectThumbnailButtonDataList.h"
#include "app/characters/ClothPushThumbnailButtonDataList.h"
#include "app/characters/ClothSelectThumbnailButtonDataList.h"
#include "app/ui/select/BackGroundContentList.h"
#include "app/ui/select/CharacterContentList.h"
#include "app/ui/select/ClothContentList.h"
#include "app/ui/select/ClothContentListForPushThumbnail.h"
#include "app/ui/select/PushThumbnailButton.h"
#include "app/ui/select/SelectThumbnailButton.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

using namespace mirova;
using selecttest::SelectTest;

namespace {

class CharacterListTest : public SelectTest {
protected:
    void SetUp() override {
        SelectTest::SetUp();
        // Runs after the base setup because creating game objects and components needs the running
        // app.
        MakeList(&list, &main, &strip, &label);
    }
    // A list with its row, strip and the object shown with the strip.
    void MakeList(CharacterContentList** made, engine::RectTransform** row, engine::RectTransform** favorites,
                  engine::GameObject** shownWithStrip) {
        auto* go = engine::GameObject::Create("CharacterList");
        go->AddComponent<engine::RectTransform>();
        *row = MakeContainer("Content", go);
        *favorites = MakeContainer("Favorites", go);
        *shownWithStrip = engine::GameObject::Create("FavoriteLabel", go->GetTransform());
        *made = go->AddComponent<CharacterContentList>();
        (*made)->scrollContent = engine::Ref<engine::RectTransform>(*row);
        (*made)->favoriteScrollContent = engine::Ref<engine::RectTransform>(*favorites);
        (*made)->FavoriteViewObjects.emplace_back(*shownWithStrip);
    }
    // Characters 9, 5 and 2 of the family's office (and 7 of the sibling brand), `selected` picked.
    CharacterSelectThumbnailButtonDataList Data(int selected = -1) {
        // The ids are deliberately unsorted, so list order (9, 5, 2) and id order (2, 5, 9) give
        // different results. The default of -1 matches no id, which leaves the data without a
        // selection.
        CharacterSelectThumbnailButtonDataList::List data;
        for (int id : {9, 5, 7, 2}) {
            auto c = MakeCharacter(id, id == 7 ? 2 : 1);
            data.push_back(std::make_shared<CharacterSelectThumbnailButtonData>(c, id == selected, false));
        }
        return CharacterSelectThumbnailButtonDataList(std::move(data));
    }
    // Reads the ids from the buttons' own data, in child order, so a comparison checks both
    // content and sequence.
    static std::vector<int> Ids(const std::vector<engine::GameObject*>& buttons) {
        std::vector<int> ids;
        for (auto* b : buttons)
            ids.push_back(b->GetComponent<SelectThumbnailButton>()->GetData()->GetCharacter()->CharacterId());
        return ids;
    }
    // Searches the main row's pairs, not the strip copies. An id outside the group shown gives
    // null, so callers ask for ids they know are listed.
    SelectThumbnailButton* MainButton(int id) {
        for (auto& [button, datum] : list->GetList())
            if (datum->GetCharacter()->CharacterId() == id) return button.Get();
        return nullptr;
    }

    CharacterContentList* list = nullptr;
    engine::RectTransform* main = nullptr;
    engine::RectTransform* strip = nullptr;
    engine::GameObject* label = nullptr;
};

TEST_F(CharacterListTest, TheStripFollowsTheListOrderThenSortsByIdWhenOneIsAdded) {
    // The favourites are stored before the buttons are generated, so the strip is filled during
    // generation rather than by a push.
    SetFavorite(9, true);
    SetFavorite(2, true);
    list->GenerateCharactersButton(Data(), GroupType::InstanceVellcast(), false);
    EXPECT_EQ(Ids(LiveChildren(main)), (std::vector<int>{9, 5, 2}));  // the group's characters only
    // 9 comes before 2 because the first fill keeps the data's order; 5 is listed but not a
    // favourite yet.
    EXPECT_EQ(Ids(LiveChildren(strip)), (std::vector<int>{9, 2}));
    EXPECT_TRUE(strip->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(label->ActiveSelf());

    // Pushing the main button's switch stores the flag and adds a copy to the strip without a
    // rebuild.
    MainButton(5)->GetFavoriteSwitchButton()->PushButton();
    EXPECT_TRUE(IsFavorite(5));
    // Appending 5 to the old order would give 9, 2, 5; the expected 2, 5, 9 shows that the whole
    // strip was sorted by id.
    EXPECT_EQ(Ids(LiveChildren(strip)), (std::vector<int>{2, 5, 9}));
    // The strip copies show the favourite mark; the copy was made with the selection mark on.
    for (auto* copy : LiveChildren(strip))
        EXPECT_TRUE(copy->GetComponent<SelectThumbnailButton>()->GetFavoriteSwitchButton()->IsFavorite());
}

TEST_F(CharacterListTest, UnmarkingAStripCopyRemovesItAndHidesTheEmptyStrip) {
    SetFavorite(5, true);
    list->GenerateCharactersButton(Data(), GroupType::InstanceVellcast(), false);
    // An assertion rather than an expectation, since the first child is dereferenced below.
    ASSERT_EQ(LiveChildren(strip).size(), 1u);
    EXPECT_TRUE(MainButton(5)->GetFavoriteSwitchButton()->IsFavorite());

    // The push goes to the copy in the strip, so the main button can change its mark only by
    // following the shared favourite.
    LiveChildren(strip)[0]->GetComponent<SelectThumbnailButton>()->GetFavoriteSwitchButton()->PushButton();
    EXPECT_FALSE(IsFavorite(5));
    // Empty at once, although no frame has passed: the copy is already pending destruction and
    // LiveChildren leaves it out.
    EXPECT_TRUE(LiveChildren(strip).empty());
    EXPECT_FALSE(MainButton(5)->GetFavoriteSwitchButton()->IsFavorite());
    // With its last copy gone, the strip is switched off together with the label registered in
    // FavoriteViewObjects.
    EXPECT_FALSE(strip->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(label->ActiveSelf());
    app->StepFrames(1);
    EXPECT_TRUE(strip->GetGameObject()->Children().empty());  // destroyed at the end of the frame
}

TEST_F(CharacterListTest, PicksNotifyOnChangeAndEveryPushReMarksTheButtons) {
    std::vector<int> seen;
    // Subscribing before any data exists delivers the current empty value first, recorded as 0.
    list->GetSelectedDataReactiveProperty().Subscribe([&](const CharacterContentList::DataPtr& d) {
        seen.push_back(d ? d->GetCharacter()->CharacterId() : 0);
    });
    // The datum flagged as selected becomes the pick during generation, with no push needed.
    list->GenerateCharactersButton(Data(5), GroupType::InstanceVellcast(), false);
    EXPECT_EQ(list->GetSelectedCharacterForListView()->GetCharacter()->CharacterId(), 5);
    EXPECT_TRUE(MainButton(5)->IsSelectedMarkShown());
    EXPECT_FALSE(MainButton(9)->IsSelectedMarkShown());

    // The mark has to move: 9 gains it and 5 loses it, so the list refreshes the other buttons as
    // well as the pushed one.
    MainButton(9)->PushButton();  // through the button's own stream
    EXPECT_EQ(list->GetSelectedCharacterForListView()->GetCharacter()->CharacterId(), 9);
    EXPECT_TRUE(MainButton(9)->IsSelectedMarkShown());
    EXPECT_FALSE(MainButton(5)->IsSelectedMarkShown());
    // A copy of the record, so the comparison after the second push detects an extra notification.
    const auto before = seen;
    MainButton(9)->PushButton();
    EXPECT_EQ(seen, before);  // the same pick: nothing to notify
    EXPECT_TRUE(MainButton(9)->IsSelectedMarkShown());

    // This Character is built separately from the one in the list and shares its id, so the match
    // does not depend on object identity.
    list->PushCharacterButton(*MakeCharacter(2, 1));
    EXPECT_EQ(list->GetSelectedCharacterForListView()->GetCharacter()->CharacterId(), 2);
    // The full record: 0 on subscribing, 5 from the data, 9 once despite two pushes, then 2 from
    // the direct call.
    EXPECT_EQ(seen, (std::vector<int>{0, 5, 9, 2}));

    // A rebuild without a selected datum keeps the pick.
    list->GenerateCharactersButton(Data(), GroupType::InstanceVellcast(), false);
    EXPECT_EQ(list->GetSelectedCharacterForListView()->GetCharacter()->CharacterId(), 2);
}

TEST_F(CharacterListTest, TheSiblingBrandsGroupShowsItsOwnLookAndButtonsGetTheirThumbnails) {
    // Of the four characters, 7 alone has office 2, so this group's row holds a single button.
    list->GenerateCharactersButton(Data(), GroupType::InstanceBrightune(), false);
    ASSERT_EQ(Ids(LiveChildren(main)), (std::vector<int>{7}));
    auto* button = MainButton(7);
    // The two groups use separate text objects: the Brightune one is active and filled while the
    // ordinary one is off, and the Vellcast rebuild below reverses that.
    EXPECT_TRUE(button->contentTextForBrightune->GetGameObject()->ActiveSelf());
    EXPECT_EQ(button->contentTextForBrightune->GetText(), "キャラ7");
    EXPECT_FALSE(button->contentText->GetGameObject()->ActiveSelf());

    list->GenerateCharactersButton(Data(), GroupType::InstanceVellcast(), false);
    app->StepFrames(1);
    auto* nine = MainButton(9);
    EXPECT_TRUE(nine->contentText->GetGameObject()->ActiveSelf());
    EXPECT_EQ(nine->contentText->GetText(), "キャラ9");
    // The picture arrives over HTTP some frames after the button is made, so the sprite is awaited
    // rather than expected at once.
    ASSERT_TRUE(RunUntil([&] { return nine->contentThumbnail->GetSprite() != nullptr; }));
    auto* sprite = nine->contentThumbnail->GetSprite();
    // 19 is the width the fixture gave chara_9.png, 10 + 9, which shows that the button got its
    // own character's picture.
    EXPECT_EQ(sprite->GetTexture()->Width(), 19);
    EXPECT_EQ(sprite->Pivot(), glm::vec2(0, 0));
    // A character whose picture is missing keeps an empty thumbnail and works without it.
    auto nobody = MakeCharacter(3, 1);
    // The fixture writes no picture for id 3, so this load finds nothing on the server.
    CharacterSelectThumbnailButtonDataList::List one{
        std::make_shared<CharacterSelectThumbnailButtonData>(nobody, false, false)};
    list->GenerateCharactersButton(CharacterSelectThumbnailButtonDataList(one), GroupType::InstanceVellcast(),
                                   false);
    auto* three = list->GetList().front().first.Get();
    // A load count of zero means the request has ended. The two extra frames give a late sprite
    // the chance to appear before its absence is checked.
    ASSERT_TRUE(RunUntil([&] { return ThumbnailContainer::Instance(false)->LoadCount() == 0; }));
    app->StepFrames(2);
    EXPECT_EQ(three->contentThumbnail->GetSprite(), nullptr);
    // The button must still pick its character although it has no thumbnail.
    three->PushButton();
    EXPECT_EQ(list->GetSelectedCharacterForListView()->GetCharacter()->CharacterId(), 3);
}

TEST_F(CharacterListTest, AFavouriteSetInOneListShowsInAnother) {
    CharacterContentList* other = nullptr;
    engine::RectTransform *otherMain = nullptr, *otherStrip = nullptr;
    engine::GameObject* otherLabel = nullptr;
    MakeList(&other, &otherMain, &otherStrip, &otherLabel);
    list->GenerateCharactersButton(Data(), GroupType::InstanceVellcast(), false);
    other->GenerateCharactersButton(Data(), GroupType::InstanceVellcast(), false);
    // Neither list has a favourite yet, so the second strip starts hidden.
    EXPECT_FALSE(otherStrip->GetGameObject()->ActiveSelf());
    // The switch belongs to the first list; the stored preference is what carries the change to
    // the other one.
    MainButton(9)->GetFavoriteSwitchButton()->PushButton();
    // The second list is generated again before the check, so this covers reading the stored
    // favourite, not a live update.
    other->GenerateCharactersButton(Data(), GroupType::InstanceVellcast(), true);
    EXPECT_EQ(Ids(LiveChildren(otherStrip)), (std::vector<int>{9}));
    EXPECT_TRUE(otherLabel->ActiveSelf());
    other->Hide();
    EXPECT_FALSE(other->IsActive());
    // The strip is checked separately from the list's own state, since hiding has to switch it off
    // too. Showing the list again brings it back because 9 is still a favourite.
    EXPECT_FALSE(otherStrip->GetGameObject()->ActiveSelf());
    other->Show();
    EXPECT_TRUE(other->IsActive());
    EXPECT_TRUE(otherStrip->GetGameObject()->ActiveSelf());
}

TEST_F(CharacterListTest, TapsOnTheTemplatesButtonReachThePickAndTheFavouriteSwitch) {
    // A fixed screen size gives the canvas definite dimensions, so the tap positions below are
    // reproducible.
    engine::Screen::SetSize(1080, 1920);
    auto* canvas = engine::GameObject::Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    // The list was created outside a canvas; it is moved under one here so that its buttons can
    // receive pointer events.
    list->GetGameObject()->GetTransform()->SetParent(canvas->GetTransform(), false);
    CharacterSelectThumbnailButtonDataList::List one{
        std::make_shared<CharacterSelectThumbnailButtonData>(MakeCharacter(5, 1), false, false)};
    list->GenerateCharactersButton(CharacterSelectThumbnailButtonDataList(one), GroupType::InstanceVellcast(),
                                   false);
    app->StepFrames(1);
    // The layout has to be current before a tap, because the tap point is computed from the
    // target's screen rectangle.
    engine::Canvas::ForceUpdateCanvases();
    auto* button = MainButton(5);
    // Presses and releases pointer 0 at the target's centre, then steps a frame. Going through the
    // event system tests which object receives the tap, which a direct PushButton call would
    // bypass.
    auto tap = [&](engine::RectTransform* target) {
        const glm::vec2 at = target->ScreenRect().Center();
        engine::EventSystem::Current().PointerDown(0, at);
        engine::EventSystem::Current().PointerUp(0, at);
        app->StepFrames(1);
    };
    // The favourite switch takes its own tap: the flag is stored and a strip copy appears, no pick.
    tap(dynamic_cast<engine::RectTransform*>(button->GetFavoriteSwitchButton()->GetTransform()));
    EXPECT_TRUE(IsFavorite(5));
    EXPECT_EQ(LiveChildren(strip).size(), 1u);
    // Still null: the switch lies on the thumbnail button, and its tap must not also count as a
    // pick.
    EXPECT_EQ(list->GetSelectedCharacterForListView(), nullptr);
    // A tap on the thumbnail picks the character.
    tap(dynamic_cast<engine::RectTransform*>(button->contentThumbnail->GetTransform()));
    // Stops the test here if nothing was picked, since the next line dereferences the result.
    ASSERT_NE(list->GetSelectedCharacterForListView(), nullptr);
    EXPECT_EQ(list->GetSelectedCharacterForListView()->GetCharacter()->CharacterId(), 5);
    EXPECT_TRUE(button->IsSelectedMarkShown());
}

// Checks how the costume list settles between the selection carried by its data and a pick made
// earlier by a push.
class ClothListTest : public SelectTest {
protected:
    void SetUp() override {
        SelectTest::SetUp();
        auto* go = engine::GameObject::Create("ClothList");
        row = MakeContainer("Content", go);
        list = go->AddComponent<ClothContentList>();
        list->scrollContent = engine::Ref<engine::RectTransform>(row);
    }
    // The asset id also goes into the names, so costumes 11, 12 and 13 differ in each of those
    // fields.
    static AssetPtr Costume(int assetId) {
        return Asset::InstanceByMinimum(1, "vrm_" + std::to_string(assetId), "", std::nullopt, std::nullopt,
                                        assetId, assetId, "衣装" + std::to_string(assetId),
                                        "cloth_" + std::to_string(assetId), 0);
    }
    // Builds the same three costumes for whichever character is given, so between rebuilds the
    // character and the flagged id are what change.
    static ClothSelectThumbnailButtonDataList Data(const std::shared_ptr<Character>& c, int selectedAssetId) {
        ClothSelectThumbnailButtonDataList::List data;
        for (int id : {11, 12, 13})
            data.push_back(
                std::make_shared<ClothSelectThumbnailButtonData>(c, Costume(id), id == selectedAssetId));
        return ClothSelectThumbnailButtonDataList(c, std::move(data));
    }
    // Collects the ids of all marked buttons, so comparing with a single id also proves that no
    // second button is marked. The cast is valid because Data fills the list with this one data
    // type.
    std::vector<int> Marked() const {
        std::vector<int> ids;
        for (auto& [button, datum] : list->GetList())
            if (button->IsSelectedMarkShown())
                ids.push_back(std::static_pointer_cast<ClothSelectThumbnailButtonData>(button->GetData())
                                  ->GetAsset()
                                  ->GetAssetId());
        return ids;
    }
    ClothContentList* list = nullptr;
    engine::RectTransform* row = nullptr;
};

TEST_F(ClothListTest, ThePickedCostumeStaysMarkedAcrossRebuildsForTheSameCharacter) {
    auto alice = MakeCharacter(5, 1);
    // No group is passed here, yet the list's group reads 1, the same number as this character's
    // office.
    list->Generate(Data(alice, 11), std::nullopt, false);
    EXPECT_EQ(list->groupType.GetValue(), 1);
    EXPECT_EQ(Marked(), (std::vector<int>{11}));
    // Index 1 is costume 12, the second of 11, 12 and 13.
    list->GetList()[1].first->PushButton();
    EXPECT_EQ(list->GetSelectedClothSelectThumbnailButtonData()->GetAsset()->GetAssetId(), 12);
    EXPECT_EQ(Marked(), (std::vector<int>{12}));

    // The same character again (after a group toggle): the pick wins over the data's selection.
    list->Generate(Data(alice, 11), GroupType::InstanceVellcast(), true);
    // The new data flags 11 again, so a mark on 12 can come only from the remembered pick.
    EXPECT_EQ(Marked(), (std::vector<int>{12}));
    EXPECT_EQ(list->GetSelectedClothSelectThumbnailButtonData()->GetAsset()->GetAssetId(), 12);

    // Another character: its data's own selection applies.
    list->Generate(Data(MakeCharacter(9, 1), 13), GroupType::InstanceVellcast(), false);
    // Costume 12 is in this data too, so the mark on 13 shows that the earlier pick is not carried
    // over to another character.
    EXPECT_EQ(Marked(), (std::vector<int>{13}));
    EXPECT_EQ(list->GetSelectedClothSelectThumbnailButtonData()->GetCharacter()->CharacterId(), 9);

    // Costume buttons have no favourite switch: hidden and inert.
    auto* favorite = list->GetList()[0].first->GetFavoriteSwitchButton();
    // Both images are off, so the switch shows neither state; a button that was merely not a
    // favourite would be a different case.
    EXPECT_FALSE(favorite->selected->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(favorite->unSelected->GetGameObject()->ActiveSelf());
    favorite->PushButton();
    // The push on the hidden switch must leave the stored flag of character 9, the one now shown,
    // untouched.
    EXPECT_FALSE(IsFavorite(9));
}

TEST_F(SelectTest, PushListsPublishThePushedDatumAndBackgroundsFollowTheOwnedList) {
    auto* go = engine::GameObject::Create("Lists");
    auto* clothRow = MakeContainer("Cloths", go);
    auto* bgRow = MakeContainer("Backgrounds", go);
    auto* cloths = go->AddComponent<ClothContentListForPushThumbnail>();
    cloths->scrollContent = engine::Ref<engine::RectTransform>(clothRow);
    auto* backgrounds = go->AddComponent<BackGroundContentList>();
    backgrounds->scrollContent = engine::Ref<engine::RectTransform>(bgRow);

    // Builds a background asset whose id, file name and display name share one number, so a pushed
    // name such as 背景2 identifies its datum.
    auto bg = [](int id) {
        return Asset::InstanceByMinimum(5, "bg_" + std::to_string(id), "", std::nullopt, std::nullopt, id, id,
                                        "背景" + std::to_string(id), "bg_" + std::to_string(id), 0);
    };
    ClothPushThumbnailButtonDataList::List clothData{
        std::make_shared<ClothPushThumbnailButtonData>(PlayerObtainedCharacterAssetForListView(bg(1), false),
                                                       false),
        std::make_shared<ClothPushThumbnailButtonData>(PlayerObtainedCharacterAssetForListView(bg(2), true),
                                                       true)};
    // A push before anyone reads the stream reaches no one; the list's own binding does nothing then.
    cloths->Generate(ClothPushThumbnailButtonDataList(clothData));
    std::vector<std::string> pushed;
    cloths->OnClothButtonPushed().Subscribe(
        [&](const std::shared_ptr<ClothPushThumbnailButtonData>& d) { pushed.push_back(d->GetName()); });
    auto clothButtons = LiveChildren(clothRow);
    // Guards the indexing below, which needs the second button to exist.
    ASSERT_EQ(clothButtons.size(), 2u);
    // The second datum was made with its selected flag set, and the button shows that from the
    // start.
    EXPECT_TRUE(clothButtons[1]->GetComponent<PushThumbnailButton>()->IsSelectedMarkShown());
    clothButtons[1]->GetComponent<PushThumbnailButton>()->PushButton();
    // Exactly one entry: the push after subscribing, carrying the second button's datum.
    EXPECT_EQ(pushed, (std::vector<std::string>{"背景2"}));

    const std::vector<PlayerObtainedCharacterAssetForListView> bgEntries{
        PlayerObtainedCharacterAssetForListView(bg(40004), true),
        PlayerObtainedCharacterAssetForListView(bg(40005), false)};
    backgrounds->Generate(BackGroundPushThumbnailButtonDataList::Instance(bgEntries));
    std::vector<int> chosen;
    backgrounds->OnBackGroundButtonPushed().Subscribe(
        [&](const BackGroundContentList::DataPtr& d) { chosen.push_back(d->GetAsset()->GetAssetId()); });
    ASSERT_EQ(backgrounds->GetList().size(), 2u);
    // 40004 was created as the selected entry, so the first button starts with the mark.
    EXPECT_TRUE(backgrounds->GetList()[0].first->IsSelectedMarkShown());

    // The owned list now says 40005 is the shown one: the marks follow, the data stay.
    CharacterAssets characterAssets(MakeCharacter(2, 1),
                                    std::make_shared<Assets>(std::vector<AssetPtr>{bg(40004), bg(40005)}));
    // The second argument names 40005 as the current background, the opposite of the flags the
    // buttons were generated with.
    PlayerObtainedCharacterAssetForListViews owned(characterAssets, bg(40005), nullptr);
    ASSERT_EQ(owned.GetBackGroundAssets().size(), 2u);
    // Updates the marks on the existing buttons; the checks below show that the data behind them
    // is not replaced.
    backgrounds->UpdateList(owned);
    EXPECT_FALSE(backgrounds->GetList()[0].first->IsSelectedMarkShown());
    EXPECT_TRUE(backgrounds->GetList()[1].first->IsSelectedMarkShown());
    backgrounds->GetList()[1].first->PushButton();
    EXPECT_EQ(chosen, (std::vector<int>{40005}));
    // The buttons keep the data they were made with.
    EXPECT_EQ(backgrounds->GetList()[1].first->GetData(), backgrounds->GetList()[1].second);
    // The mark is on while the datum still says unselected, so after an update the button's mark,
    // not its datum, tells what is shown.
    EXPECT_FALSE(backgrounds->GetList()[1].second->IsSelected());
}

}  // namespace

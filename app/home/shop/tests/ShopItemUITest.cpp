/*
 * Exercises a single shop cell built in code, from filling to destruction, and then the shop
 * panel's search for a cell by product id. SetUp registers the component types and makes a canvas
 * and two button sprites; MakeCell wires a cell's references by hand, and the test then calls
 * Initialize. The picture comes from an asynchronous load, so tests wait with RunUntil before they
 * read the sprite or its tint. Destruction and presses are each followed by a stepped frame before
 * the result is checked.
 */
#include <string>
#include <vector>

#include "app/home/shop/HomeViewShop.h"
#include "app/home/shop/RegisterHomeShopComponents.h"
#include "app/home/shop/ShopItemUI.h"
#include "app/home/shop/tests/ShopFixture.h"
#include "app/ui/RegisterAppUiComponents.h"
#include "app/ui/select/RegisterSelectComponents.h"
#include "app/ui/thumbnail/RegisterThumbnailComponents.h"
#include "engine/render/PngCodec.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RegisterUi.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/Texture.h"
#include "engine/web/RegisterWeb.h"

using namespace mirova;

namespace {

// A wide shop cell built the way a layout would place it, on a screen-sized canvas, with its
// thumbnails served by the sandbox on loopback and presses through the pointer routing.
class ShopItemUITest : public shoptest::ShopTest {
protected:
    void SetUp() override {
        ShopTest::SetUp();
        // A fatal assertion in the base set-up returns only from that function, so the failure has
        // to be checked here before anything is built on it.
        if (HasFatalFailure()) return;
        engine::Screen::SetSize(1080, 1920);
        engine::RegisterUiComponents();
        engine::RegisterUiResourceLoaders();
        engine::web::RegisterWebComponents();
        RegisterAppUiComponents();
        RegisterSelectComponents();
        RegisterThumbnailComponents();
        RegisterHomeShopComponents();
        // The container is created here because the tests call Instance(false) and use the result
        // without a null check.
        ASSERT_NE(ThumbnailContainer::Instance(true), nullptr);
        auto* canvasObject = engine::GameObject::Create("Canvas");
        canvasObject->AddComponent<engine::RectTransform>();
        canvasObject->AddComponent<engine::Canvas>();
        canvas = canvasObject->GetTransform();
        // Two separate sprite objects, so a test can tell by pointer which one the button shows.
        purchase = MakeSprite(4);
        bought = MakeSprite(6);
    }

    engine::Sprite* MakeSprite(int size) {
        // Four channels of 255 for each pixel make an opaque white picture; size 4 needs 4 * 4 * 4
        // = 64 bytes.
        std::vector<std::uint8_t> pixels(static_cast<size_t>(size * size * 4), 255);
        auto* texture = engine::Texture::CreateFromImage(engine::PngCodec::Encode(size, size, 4, pixels));
        return engine::Sprite::Create(texture);
    }
    static engine::GameObject* Child(const char* name, engine::GameObject* parent, glm::vec2 size) {
        auto* go = engine::GameObject::Create(name, parent->GetTransform());
        go->AddComponent<engine::RectTransform>()->SetSizeDelta(size);
        return go;
    }
    // Returns a wired but unfilled cell. Each test calls Initialize itself, which lets it choose
    // the texts, the owned flag and the press callback.
    ShopItemUI* MakeCell(const char* name) {
        auto* root = Child(name, canvas->GetGameObject(), {600, 300});
        auto* cell = root->AddComponent<ShopItemUI>();
        cell->bg = engine::Ref<engine::Image>(root->AddComponent<engine::Image>());
        cell->thumbnail =
            engine::Ref<engine::Image>(Child("Thumbnail", root, {100, 100})->AddComponent<engine::Image>());
        cell->shopItemName =
            engine::Ref<engine::Text>(Child("Name", root, {10, 10})->AddComponent<engine::Text>());
        cell->characterName =
            engine::Ref<engine::Text>(Child("Chara", root, {10, 10})->AddComponent<engine::Text>());
        cell->typeName =
            engine::Ref<engine::Text>(Child("Type", root, {10, 10})->AddComponent<engine::Text>());
        cell->currency =
            engine::Ref<engine::Text>(Child("Currency", root, {10, 10})->AddComponent<engine::Text>());
        cell->price = engine::Ref<engine::Text>(Child("Price", root, {10, 10})->AddComponent<engine::Text>());
        auto* buttonObject = Child("Button", root, {200, 80});
        // The button has an Image of its own besides the ButtonImage child. An owned cell switches
        // the child off, and this one remains as a graphic for a press to land on.
        buttonObject->AddComponent<engine::Image>();
        cell->purchaseButton = engine::Ref<engine::Button>(buttonObject->AddComponent<engine::Button>());
        cell->purchaseButtonImage = engine::Ref<engine::Image>(
            Child("ButtonImage", buttonObject, {200, 80})->AddComponent<engine::Image>());
        cell->purchaseSprite = engine::Ref<engine::Sprite>(purchase);
        cell->boughtSprite = engine::Ref<engine::Sprite>(bought);
        return cell;
    }
    // Layout is brought up to date first because the press point is read from the target's screen
    // rectangle. Down and up of the same pointer at the same point make one click, and the frame
    // lets its effects run.
    void Tap(engine::GameObject* target) {
        engine::Canvas::ForceUpdateCanvases();
        const auto centre = target->GetComponent<engine::RectTransform>()->ScreenRect().Center();
        auto& events = engine::EventSystem::Current();
        events.PointerDown(0, centre);
        events.PointerUp(0, centre);
        app->StepFrames(1);
    }
    // Both the background and the thumbnail must carry the tint. A cell with only one of them
    // tinted is neither Greyed nor White, so the two helpers are not opposites.
    static bool Greyed(const ShopItemUI& cell) {
        return cell.bg->GetColor() == ShopItemUI::BOUGHT_TINT &&
               cell.thumbnail->GetColor() == ShopItemUI::BOUGHT_TINT;
    }
    static bool White(const ShopItemUI& cell) {
        return cell.bg->GetColor() == engine::Color::White() &&
               cell.thumbnail->GetColor() == engine::Color::White();
    }

    engine::Transform* canvas = nullptr;
    engine::Sprite* purchase = nullptr;
    engine::Sprite* bought = nullptr;
};

TEST_F(ShopItemUITest, ShowsItsTextsAndTheServedThumbnailWithoutCachingIt) {
    auto* cell = MakeCell("Cell");
    // No press callback is given, since this test never taps the button.
    cell->Initialize("衣装B", "ナナ", "衣装", "costume_b", "ヴェルマテリアル", "450", false, nullptr);
    EXPECT_EQ(cell->shopItemName->GetText(), "衣装B");
    EXPECT_EQ(cell->characterName->GetText(), "ナナ");
    EXPECT_EQ(cell->typeName->GetText(), "衣装");
    EXPECT_EQ(cell->currency->GetText(), "ヴェルマテリアル");
    EXPECT_EQ(cell->price->GetText(), "450");

    ASSERT_TRUE(RunUntil([&] { return cell->CurrentSprite() != nullptr; }));
    auto* sprite = cell->CurrentSprite();
    ASSERT_NE(sprite->GetTexture(), nullptr);
    EXPECT_EQ(sprite->GetTexture()->Width(), 8);
    EXPECT_EQ(sprite->Pivot(), glm::vec2(0, 0));
    engine::Texture* cached = nullptr;
    // Looking up the same id must miss, which shows that the load left nothing behind in the
    // shared container.
    EXPECT_FALSE(ThumbnailContainer::Instance(false)->GetCacheTexture("costume_b", cached));

    // The cell's texture and sprite go with it (it owns an uncached load).
    engine::Ref<engine::Texture> texture(sprite->GetTexture());
    // Both references are taken while the objects are alive. The raw sprite pointer must not be
    // used after the destruction, whereas a Ref turns false.
    engine::Ref<engine::Sprite> spriteRef(sprite);
    engine::Destroy(cell->GetGameObject());
    app->StepFrames(1);
    EXPECT_FALSE(texture);
    EXPECT_FALSE(spriteRef);
}

TEST_F(ShopItemUITest, OwnedHidesTheButtonPictureRefusesPressesAndGreysEvenALatePicture) {
    int pressed = 0;
    auto* cell = MakeCell("Cell");
    // Owned from the start: the picture arrives after the grey was applied and stays grey.
    cell->Initialize("衣装A", "ナナ", "衣装", "costume_a", "ヴェルマテリアル", "100", true,
                     [&] { ++pressed; });
    // The tint is checked only once the picture is there, so setting the sprite must not have
    // reset the colour.
    ASSERT_TRUE(RunUntil([&] { return cell->CurrentSprite() != nullptr; }));
    EXPECT_TRUE(cell->IsBought);
    EXPECT_FALSE(cell->purchaseButtonImage->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(cell->purchaseButton->IsInteractable());
    EXPECT_TRUE(Greyed(*cell));
    // The same tap counts once the cell is back on sale further down, so the zero here comes from
    // the refusal and not from a missed target.
    Tap(cell->purchaseButton->GetGameObject());
    EXPECT_EQ(pressed, 0);

    // One call reverses everything ownership did: button picture, interactivity and tint. The
    // callback given to Initialize is still attached afterwards.
    cell->SetPurchaseStatus(false);
    EXPECT_FALSE(cell->IsBought);
    EXPECT_TRUE(cell->purchaseButtonImage->GetGameObject()->ActiveSelf());
    EXPECT_EQ(cell->purchaseButtonImage->GetSprite(), purchase);
    EXPECT_TRUE(cell->purchaseButton->IsInteractable());
    EXPECT_TRUE(White(*cell));
    Tap(cell->purchaseButton->GetGameObject());
    EXPECT_EQ(pressed, 1);

    cell->Display(false);
    EXPECT_FALSE(cell->GetGameObject()->ActiveSelf());
}

TEST_F(ShopItemUITest, APictureThatArrivesAfterTheCellIsGoneIsReleased) {
    // Another caller of the same load, asked first so it is answered first, sees the texture the
    // cell would have had.
    bool answered = false, served = false;
    engine::Ref<engine::Texture> seen;
    ThumbnailContainer::Instance(false)->GetThumbnailTexture(
        "costume_c",
        [&](engine::Texture* t) {
            answered = true;
            // A failed load can answer with null. Recording that separately keeps the final check
            // from passing merely because no texture ever came.
            served = t != nullptr;
            // Held as a Ref, not a raw pointer, because the texture is expected to be destroyed
            // while the test still looks at it.
            seen = engine::Ref<engine::Texture>(t);
        },
        false, false);
    auto* cell = MakeCell("Cell");
    cell->Initialize("衣装C", "", "", "costume_c", "", "9000", false, nullptr);
    // No frame has run since Initialize, so the cell is destroyed while its picture is still on
    // the way.
    engine::Destroy(cell->GetGameObject());
    app->StepFrames(1);
    // Waits for the flag and not for the texture, which may already have been released again when
    // the condition is tested.
    ASSERT_TRUE(RunUntil([&] { return answered; }));
    ASSERT_TRUE(served) << "the sandbox serves the picture";
    app->StepFrames(1);
    EXPECT_FALSE(seen) << "nobody owns an uncached picture of a cell that has gone";
}

TEST_F(ShopItemUITest, UpdateProductsItemMarksOnlyAKnownCellOfThatId) {
    auto* panel = engine::GameObject::Create("Shop", canvas);
    panel->AddComponent<engine::RectTransform>();
    auto* view = panel->AddComponent<HomeViewShop>();
    auto* first = MakeCell("First");
    auto* second = MakeCell("Second");
    first->Initialize("衣装B", "", "", "", "", "450", false, nullptr);
    second->Initialize("衣装C", "", "", "", "", "9000", false, nullptr);
    // Cells are registered under integer ids, while UpdateProductsItem below takes the id as text
    // and has to parse it.
    view->AddShopItemUI(12, first);
    view->AddShopItemUI(13, second);

    struct Case {
        const char* text;
        bool firstOwned, secondOwned;
    };
    // The rows share the same two cells and nothing resets them, so order matters: "13" marks the
    // second cell, and the "12" row then expects both owned. Text that is not wholly a plain
    // number must match nothing; "12x", "-12" and " 12" may not be read as 12. Twenty nines exceed
    // even an unsigned 64-bit integer, so overflow must be refused too.
    for (const Case& c : std::vector<Case>{{"99", false, false},
                                           {"", false, false},
                                           {"12x", false, false},
                                           {"-12", false, false},
                                           {" 12", false, false},
                                           {"99999999999999999999", false, false},
                                           {"13", false, true},
                                           {"12", true, true}}) {
        view->UpdateProductsItem(c.text);
        EXPECT_EQ(first->IsBought, c.firstOwned) << c.text;
        EXPECT_EQ(second->IsBought, c.secondOwned) << c.text;
    }
    EXPECT_TRUE(Greyed(*first));

    // A cell that has gone is skipped.
    engine::DestroyImmediate(second->GetGameObject());
    // Nothing here took id 13 out of the view, so the lookup meets an entry whose cell is already
    // destroyed.
    view->UpdateProductsItem("13");
    EXPECT_TRUE(first->IsBought);
}

}  // namespace

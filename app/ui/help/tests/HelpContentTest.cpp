/*
 * Checks the help table read from its content file, the fallback when that file is missing or
 * damaged, and taps on links inside a text. The tests work on the fixture's private copy of the
 * content folder, so one of them can delete and rewrite the table without touching the others. The
 * link test runs from a pointer position through the link text to the opener script, whose output
 * file is read back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HelpFixture.h"
#include "app/frame/OpenInquireUrl.h"
#include "app/ui/help/HelpContentDataList.h"
#include "app/ui/help/HyperLinkText.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace mirova;
using helptest::HelpTest;

namespace {

TEST_F(HelpTest, TheHelpTableHoldsItsEightSectionsInOrderAndTwoRowsWithPictures) {
    const auto table = HelpContentDataList::Instance();
    const std::vector<std::pair<std::string, size_t>> expected = {
        {"利用方法", 2},   {"ホーム", 2},   {"ショップ", 3},   {"キャラ", 3},
        {"撮影モード", 3}, {"メニュー", 8}, {"アカウント", 3}, {"その他", 1}};
    // Asserted rather than expected, because the loop below indexes the table by the length of the
    // expected list.
    ASSERT_EQ(table->GetArray().size(), expected.size());
    std::vector<std::string> pictures;
    for (size_t i = 0; i < expected.size(); ++i) {
        const auto& section = table->GetArray()[i];
        EXPECT_EQ(section->GetName(), expected[i].first);
        EXPECT_EQ(section->GetSubContentDataList().size(), expected[i].second) << expected[i].first;
        for (const auto& row : section->GetSubContentDataList()) {
            EXPECT_FALSE(row->GetName().empty());
            EXPECT_FALSE(row->GetDetailText().empty());
            // Paths are gathered in table order, so the comparison after the loop fixes both which
            // pictures there are and their sequence.
            if (!row->GetDetailImageUrl().empty()) pictures.push_back(row->GetDetailImageUrl());
        }
    }
    EXPECT_EQ(pictures, (std::vector<std::string>{"Images/Home/Help/Content/home_intro",
                                                  "Images/Home/Help/Content/camera_intro"}));

    const auto& first = table->GetArray()[0]->GetSubContentDataList()[0];
    EXPECT_EQ(first->GetName(), "ミロヴァとは");
    // Searching backwards from position 0 can match only at the start, which makes this a test for
    // a prefix.
    EXPECT_EQ(first->GetDetailText().rfind("ヴェルキャストプロダクション所属VTuberをARで写真、", 0), 0u);
    const auto& home = table->GetArray()[1]->GetSubContentDataList()[0];
    EXPECT_EQ(home->GetName(), "画面の説明");
    const std::string homeText = home->GetDetailText();
    EXPECT_NE(homeText.find("(4)ショップ\nヴェルマテリアルを消費して"), std::string::npos);
    // The full stop takes three bytes in UTF-8 and each line break one, so the last five bytes
    // must be exactly these.
    EXPECT_EQ(homeText.substr(homeText.size() - 5), "。\n\n");  // two closing line breaks

    // The contact row links the support page, blue and underlined, its address as its text.
    const auto& contact = table->GetArray()[7]->GetSubContentDataList()[0];
    EXPECT_EQ(contact->GetName(), "お問い合わせ");
    const std::string support = OpenInquireUrl::LUMO_CONTACT_URL();
    EXPECT_EQ(support, "https://www.mirova.example/support");
    EXPECT_EQ(contact->GetDetailText(),
              "タイトルのサポートボタンより、お問い合わせフォームを開くことができます。\nまたは以下のURLより"
              "お問い合わせください。\n\n<color=blue><u><link=\"" +
                  support + "\">" + support + "</link></u></color>");

    // Built anew on each call.
    EXPECT_NE(HelpContentDataList::Instance()->GetArray()[0].get(), table->GetArray()[0].get());
}

TEST_F(HelpTest, AMissingOrDamagedTableIsEmptyWithAnError) {
    std::filesystem::remove(content / "Help" / "HelpContents.json");
    EXPECT_TRUE(HelpContentDataList::Instance()->GetArray().empty());
    EXPECT_TRUE(app->Logs().Contains("the help table"));

    std::ofstream(content / "Help" / "HelpContents.json")
        << R"({"sections": [{"name": "x", "rows": [{"name": 3}]}]})";
    // Loaded resources are dropped between the two reads, so that the second one is about the
    // rewritten file.
    engine::Resources::UnloadAll();
    EXPECT_TRUE(HelpContentDataList::Instance()->GetArray().empty());
}

TEST_F(HelpTest, ATapOnALinkOpensExactlyItsIdAndATapBesideItNothing) {
    auto* canvasObject = engine::GameObject::Create("Canvas");
    canvasObject->AddComponent<engine::Canvas>();
    auto* textObject = engine::GameObject::Create("Message", canvasObject->GetTransform());
    auto* rect = textObject->AddComponent<engine::RectTransform>();
    rect->SetSizeDelta(glm::vec2(1000, 400));
    auto* text = textObject->AddComponent<engine::Text>();
    text->SetFontSize(40);
    auto* links = textObject->AddComponent<HyperLinkText>();
    const auto table = HelpContentDataList::Instance();
    // Two links are needed here: with only one, opening the wrong link could not be told from
    // opening the right one.
    links->UpdateMessage(
        "お問い合わせは<link=\"https://www.mirova.example/support\">こちら</link>、"
        "<link=\"https://www.mirova.example/faq\">よくある質問</link>");
    EXPECT_EQ(text->GetText().rfind("お問い合わせは", 0), 0u);
    app->StepFrames(1);

    const auto faq = text->GetLinkScreenRects("https://www.mirova.example/faq");
    ASSERT_FALSE(faq.empty());
    engine::PointerEventData beside;
    // The message shows 17 full-width characters, about 680 units at font size 40, so it fits on
    // one line of the 1000 wide box. Five units in from the left edge therefore lies on the plain
    // words before the first link.
    beside.position = glm::vec2(rect->ScreenRect().x + 5, faq[0].Center().y);
    links->OnPointerDown(beside);
    engine::PointerEventData onLink;
    onLink.position = faq[0].Center();
    links->OnPointerDown(onLink);
    ASSERT_TRUE(WaitForOpened(1));
    // The first line in the file ends the wait, and the extra frames give a stray opening from the
    // other tap time to show up before the exact comparison.
    app->StepFrames(5);
    EXPECT_EQ(Opened(), "https://www.mirova.example/faq\n");
}

}  // namespace

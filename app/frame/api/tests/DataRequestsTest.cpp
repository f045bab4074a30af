// The character and character-asset lists, released from the built-in bundles by the server.
#include <fstream>

#include "app/frame/api/BuiltInMasterData.h"
#include "app/frame/api/RequestAnonymous.h"
#include "app/frame/api/RequestGetCharacterAssets.h"
#include "app/frame/api/RequestGetCharacters.h"
#include "app/frame/api/RequestUser.h"
#include "app/frame/api/tests/ApiTestFixture.h"

namespace mirova::apitest {
namespace {

using Characters = std::vector<RequestGetCharacters::CharacterData>;
using Assets = std::vector<RequestGetCharacterAssets::CharacterAsset>;

class DataRequestsTest : public ApiTest {
protected:
    // The anonymous request comes first because the link is sent with the anonymous identity.
    // Afterwards both pairs exist, which is what makes the list requests go out twice. The link
    // has no callbacks, so its success is read from IsLogin().
    void Register() {
        Send(std::make_shared<RequestAnonymous>(nullptr, nullptr));
        Send(RequestUser::ConnectVellAccount("t", "{}", R"({"sub":"s"})", nullptr, nullptr));
        ASSERT_TRUE(MirovaWebApi::IsLogin());
        sandbox->ClearRequests();
    }
    void Anonymous() {
        Send(std::make_shared<RequestAnonymous>(nullptr, nullptr));
        // Removes the setup traffic, so a test counts only the requests it makes itself.
        sandbox->ClearRequests();
    }
};

TEST_F(DataRequestsTest, TheCharacterListComesFromTheBuiltInBundleByPriority) {
    Anonymous();
    // The optional tells a result that never came from a result with an empty list.
    std::optional<Characters> got;
    int calls = 0;
    Send(std::make_shared<RequestGetCharacters>(
        [&](const Characters& list) {
            ++calls;
            got = list;
        },
        [](const MirovaWebApiException& e) { ADD_FAILURE() << e.what(); }));
    ASSERT_EQ(calls, 1);
    ASSERT_TRUE(got);
    std::vector<int> ids;
    for (const auto& c : *got) ids.push_back(c.id);
    EXPECT_EQ(ids, (std::vector<int>{2, 5, 43, 44})) << "the file lists them 43, 2, 5, 44";
    EXPECT_EQ(Received("characters").size(), 1u);

    // The content as authored: two groups, two costumes or more each.
    int vellcast = 0, brightune = 0;
    // Office 2 is counted in one group and any other value in the other, so the two checks below
    // require at least one character of each kind.
    for (const auto& c : *got) {
        (c.office == 2 ? brightune : vellcast)++;
        EXPECT_GE(c.vrms.size(), 2u) << c.name;
        for (const auto& v : c.vrms) EXPECT_EQ(v.category, 1) << v.asset_name;
    }
    EXPECT_GE(vellcast, 1);
    EXPECT_GE(brightune, 1);
    // Index 0 is the character with id 2, because the order was checked above.
    EXPECT_EQ(got->at(0).name, "汐見コハル");
    EXPECT_EQ(got->at(0).vrms.at(0).asset_no, 1) << "the default costume of character 2";
}

TEST_F(DataRequestsTest, ARegisteredUserMakesTwoCallsAndGetsTheListOnceAfterTheSecond) {
    Register();
    int calls = 0, errors = 0;
    Characters got;
    auto request = std::make_shared<RequestGetCharacters>(
        [&](const Characters& list) {
            ++calls;
            got = list;
        },
        [&](const MirovaWebApiException&) { ++errors; });
    Send(request);
    // The result belongs to the second call, which may still be running when Send returns. Waiting
    // for either callback keeps a failure from using up the whole time limit.
    ASSERT_TRUE(RunUntil([&] { return calls + errors > 0; }));
    // A few more frames give a second, unwanted callback the chance to show up before the counts
    // are checked.
    app->StepFrames(3);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(errors, 0);
    EXPECT_EQ(got.size(), 4u);
    const auto sent = Received("characters");
    ASSERT_EQ(sent.size(), 2u);
    // The order is fixed: the anonymous identity goes first, then the registered one.
    EXPECT_EQ(sent[0].headers.at("x-mirova-login-id"), MirovaWebApi::AnonymousUserId());
    EXPECT_EQ(sent[1].headers.at("x-mirova-login-id"), MirovaWebApi::LoginId());

    // When the second call fails, the error action hears it once and the result never comes.
    calls = errors = 0;
    sandbox::Fault second = Answer(500, "");
    // The first call passes untouched and the second gets the 500. A caller that received the
    // first call's list early would therefore be caught by the zero result count below.
    second.skip = 1;  // the first call answers
    Fault("characters", second);
    Send(std::make_shared<RequestGetCharacters>([&](const Characters&) { ++calls; },
                                                [&](const MirovaWebApiException& e) {
                                                    ++errors;
                                                    EXPECT_EQ(e.responseCode(), 500);
                                                }));
    ASSERT_TRUE(RunUntil([&] { return calls + errors > 0; }));
    app->StepFrames(3);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(errors, 1);
}

TEST_F(DataRequestsTest, AssetsComeByCategoryThenPriorityWithTheAvatarHeader) {
    Anonymous();
    Assets got;
    Send(std::make_shared<RequestGetCharacterAssets>(
        31, [&](const Assets& list) { got = list; },
        [](const MirovaWebApiException& e) { ADD_FAILURE() << e.what(); }));
    ASSERT_FALSE(got.empty());
    // Each neighbouring pair is compared, which is enough to prove the order of the whole list.
    // Equal priorities within a category are allowed. The check for an empty list above also
    // protects front() below.
    for (std::size_t i = 1; i < got.size(); ++i) {
        const auto& a = got[i - 1];
        const auto& b = got[i];
        EXPECT_TRUE(a.category < b.category || (a.category == b.category && a.priority <= b.priority))
            << a.asset_name << " before " << b.asset_name;
    }
    EXPECT_EQ(got.front().asset_name, "pose_20001")
        << "the file lists backgrounds first and pose 20003 first";
    EXPECT_EQ(Received("characterAssets").at(0).headers.at("x-mirova-avatar-id"), "31");
    // The default background of the preferences is among them.
    EXPECT_TRUE(std::any_of(got.begin(), got.end(),
                            [](const auto& a) { return a.category == 5 && a.asset_no == 40004; }));
}

TEST_F(DataRequestsTest, SortingKeepsTheOrderOfEqualKeys) {
    auto c = [](int id, int priority) {
        RequestGetCharacters::CharacterData d;
        d.id = id;
        d.priority = priority;
        return d;
    };
    std::vector<int> ids;
    // The priorities are 3, 1, 2, 1. Ids 11 and 13 share priority 1 and keep their given order,
    // then come 12 and 10.
    for (const auto& d : RequestGetCharacters::SortByPriority({c(10, 3), c(11, 1), c(12, 2), c(13, 1)}))
        ids.push_back(d.id);
    EXPECT_EQ(ids, (std::vector<int>{11, 13, 12, 10}));

    auto a = [](int id, int category, int priority) {
        RequestGetCharacterAssets::CharacterAsset x;
        x.id = id;
        x.category = category;
        x.priority = priority;
        return x;
    };
    ids.clear();
    // Category decides first, so id 1 comes last in spite of its priority of 1. Within category 1,
    // ids 3 and 4 tie at priority 2 and stay in order, and id 2 follows with 5.
    for (const auto& x : RequestGetCharacterAssets::SortByCategoryAndPriority(
             {a(1, 2, 1), a(2, 1, 5), a(3, 1, 2), a(4, 1, 2)})) {
        ids.push_back(x.id);
    }
    EXPECT_EQ(ids, (std::vector<int>{3, 4, 2, 1}));
}

TEST_F(DataRequestsTest, ABuiltInListThatCannotBeReadFailsWithTheSuccessStatus) {
    Anonymous();
    // This comes after the anonymous request, so only the reading of the bundle is disturbed.
    Tumbra::Encrypter::EncrypterCore::StaticReset();  // no key data: the store cannot open the bundle
    std::int64_t code = -1;
    int results = 0;
    Send(std::make_shared<RequestGetCharacters>(
        [&](const Characters&) { ++results; },
        [&](const MirovaWebApiException& e) { code = e.responseCode(); }));
    EXPECT_EQ(results, 0);
    // The server did answer with 200, and the failure came afterwards on the device. Callers can
    // therefore receive an error whose code is a success status.
    EXPECT_EQ(code, 200);
}

// The two labels in the code are the ones the package description makes.
TEST(BuiltInMasterDataTest, LabelsMatchThePackageDescription) {
    // A plain test without the fixture: it reads the package description straight from the source
    // folder and needs no app or server.
    std::ifstream in(std::string(MIROVA_SOURCE_CONTENT_DIR) + "/master/package.json");
    const auto description = nlohmann::json::parse(in);
    std::map<std::string, std::string> sources;
    for (const auto& label : description.at("internal")) {
        // Only the first file of each label is looked at. A missing member makes at() throw, which
        // fails the test.
        sources[label.at("label")] = label.at("files").at(0).at("source");
        EXPECT_EQ(label.at("files").at(0).at("path"), label.at("label").get<std::string>() + ".json");
    }
    // Looking up with at() makes a label that the description does not define fail here, where
    // operator[] would quietly add an empty entry.
    EXPECT_EQ(sources.at(BuiltInMasterData::CHARACTERS_LABEL), "master/characters.json");
    EXPECT_EQ(sources.at(BuiltInMasterData::CHARACTER_ASSETS_LABEL), "master/characterAssets.json");
}

}  // namespace
}  // namespace mirova::apitest

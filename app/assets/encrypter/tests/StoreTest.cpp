/*
 * Runs the static EncrypterCore store against files the packer has just made. The tests follow the
 * path of a load: a manifest registers its lines, a line gives the password and file of a label,
 * the bundle is opened, and assets are taken from it by name, either at once or through the main
 * loop. Many tests change the store's public tables, key data or files directly to bring about one
 * failure, then check both the message and that no half-made entry stays. The fixture resets the
 * store for each test.
 */
#include "StoreFixture.h"

#include "app/assets/encrypter/EncrypterException.h"
#include "app/assets/encrypter/NameHash.h"
#include "engine/core/MainThread.h"
#include "engine/crypto/Hasher.h"
#include "tools/packer/Packer.h"

using namespace Tumbra::Encrypter;
using store_test::StoreFixture;

namespace {

class StoreTest : public StoreFixture {};

// Returns an empty text when nothing is thrown, so a search for part of a message also fails if
// the call wrongly succeeds. Exceptions of other types pass through and fail the test.
template <class F>
std::string MessageOf(F&& f) {
    try {
        f();
    } catch (const EncrypterException& e) {
        return e.what();
    }
    return "";
}

std::string Text(engine::Object* o) {
    auto* t = dynamic_cast<engine::TextAsset*>(o);
    return t ? t->Text() : "<none>";
}

}  // namespace

TEST_F(StoreTest, ManifestRegistersLinesAndHashesCompare) {
    EncrypterCore::LoadAdditionalContents("Model");
    EXPECT_TRUE(EncrypterCore::CheckAdditionalBundleLoaded("Model"));
    EXPECT_EQ(EncrypterCore::GetAdditionalDataLabel("Model"), std::vector<std::string>{"model_0001"});
    const auto line = EncrypterCore::GetAdditionalContentsData("model_0001");
    EXPECT_EQ(line.hash, GetNameHash("model_0001"));
    EXPECT_EQ(line.password, result.passwords.at("model_0001"));
    // The first hash is taken from the file on disk, the next one from the manifest line. The
    // check compares the two.
    EXPECT_EQ(EncrypterCore::GetFileHash("model_0001"), engine::crypto::Sha1FileHex(result.files.at("model_0001")));
    EXPECT_EQ(EncrypterCore::GetManifestHash("model_0001"), EncrypterCore::GetFileHash("model_0001"));
    EXPECT_TRUE(EncrypterCore::CheckAddtionalFileHash("model_0001"));
    // Loading twice warns and keeps the first registration.
    EncrypterCore::LoadAdditionalContents("Model");
    EXPECT_EQ(app->Logs().Count(engine::LogLevel::Warning), 1);
    // A deleted file: empty hash, no match.
    std::filesystem::remove(result.files.at("model_0001"));
    EXPECT_EQ(EncrypterCore::GetFileHash("model_0001"), "");
    EXPECT_FALSE(EncrypterCore::CheckAddtionalFileHash("model_0001"));
    // An unknown label is an error when the file hash is asked for, but gives an empty text when
    // the manifest hash is asked for.
    EXPECT_NE(MessageOf([] { EncrypterCore::GetFileHash("nope"); }).find("[Encrypter] The additional data label「nope」"),
              std::string::npos);
    EXPECT_EQ(EncrypterCore::GetManifestHash("nope"), "");
}

TEST_F(StoreTest, ManifestFailuresRegisterNothing) {
    // Not built, missing file, wrong manifest password (garbage text).
    EXPECT_NE(MessageOf([] { EncrypterCore::LoadAdditionalContents("Unknown"); }).find("not found"), std::string::npos);
    // This removes the manifest of the package, not a bundle, so the load fails before there are
    // any lines to parse.
    std::filesystem::remove(result.files.at("Pose"));
    EXPECT_THROW(EncrypterCore::LoadAdditionalContents("Pose"), EncrypterFileNotFoundException);
    // The hash text of the package name serves twice: as the file name in the cache and as the
    // source of the salt.
    const std::string hashText = GetNameHashText("Model");
    // Encrypts with the real password and salt of the package, so the store can decrypt the text
    // and each case tests the parsing alone.
    auto writeManifest = [&](const std::string& text) {
        const auto bytes = mirova::packer::Encrypt({text.begin(), text.end()}, result.manifestPasswords.at("Model"),
                                                   EncrypterCore::SaltFromHashText(hashText));
        std::ofstream(Cache(hashText), std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                               static_cast<std::streamsize>(bytes.size()));
    };
    // A valid line has six fields split by tabs. The fifth is a file hash of 40 characters, the
    // length of a SHA-1 in hex, and the sixth is the asset path.
    const std::string good = "a_label\t5\tpw\t10\t" + std::string(40, 'A') + "\tassets/a\n";
    // The failing cases start with a good line and still expect 0 lines: a manifest registers as a
    // whole or not at all. An empty line ends the reading without an error, so one at the start
    // gives 0 lines and one in the middle gives 1, with label b left out. The 17-digit fileSize
    // would fit in 64 bits and is refused all the same.
    const struct {
        const char* name;
        std::string text;
        bool throws;
        std::size_t lines;
    } cases[] = {
        {"bad second line", good + "b_label\tnot-a-number\tpw\t10\t" + std::string(40, 'A') + "\tx\n", true, 0},
        {"five fields", good + "b\t1\tpw\t10\t" + std::string(40, 'A') + "\n", true, 0},
        {"huge fileSize", good + "b\t1\tpw\t99999999999999999\t" + std::string(40, 'A') + "\tx\n", true, 0},
        {"short fileHash", good + "b\t1\tpw\t1\tABC\tx\n", true, 0},
        {"duplicate label", good + good, true, 0},
        {"first line empty", "\n" + good, false, 0},
        {"blank line in the middle", good + "\nb\t1\tpw\t1\t" + std::string(40, 'B') + "\tx\n", false, 1},
        {"carriage returns", "a_label\t5\tpw\t10\t" + std::string(40, 'A') + "\tassets/a\r\n", false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both tables must be emptied. A package still marked as loaded would only warn and keep
        // its old lines, and the new text would not be read.
        EncrypterCore::loadedAdditionalBundle.clear();
        EncrypterCore::loadedAdditionalContents.clear();
        writeManifest(c.text);
        if (c.throws) {
            EXPECT_THROW(EncrypterCore::LoadAdditionalContents("Model"), EncrypterException);
        } else {
            EXPECT_NO_THROW(EncrypterCore::LoadAdditionalContents("Model"));
        }
        EXPECT_EQ(EncrypterCore::loadedAdditionalContents.size(), c.lines);
        // A manifest without lines does not throw, but its package does not count as loaded
        // either.
        EXPECT_EQ(EncrypterCore::CheckAdditionalBundleLoaded("Model"), c.lines > 0);
    }
    // The tables still hold the last case, the one with carriage returns. Lines are split at the
    // newline alone, so the \r stays at the end of the asset path.
    EXPECT_EQ(EncrypterCore::GetManifestHash("a_label"), std::string(40, 'A'));
    EXPECT_EQ(EncrypterCore::GetAdditionalContentsData("a_label").assetPath, "assets/a\r");
    // The wrong manifest password: what comes out is not a manifest, and nothing registers.
    EncrypterCore::loadedAdditionalBundle.clear();
    EncrypterCore::loadedAdditionalContents.clear();
    // The file on disk is unchanged and valid; just the password in the map is swapped for that of
    // another package.
    EncrypterCore::passwordMap.additionalMap["Model"] = EncrypterCore::passwordMap.additionalMap["Pose"];
    EXPECT_THROW(EncrypterCore::LoadAdditionalContents("Model"), EncrypterException);
    EXPECT_TRUE(EncrypterCore::loadedAdditionalContents.empty());
}

TEST_F(StoreTest, SynchronousLoadsAndAssetNames) {
    EncrypterCore::LoadAdditionalContents("Model");
    // The label is registered in lower case, so this load shows that capitals are accepted.
    EXPECT_TRUE(EncrypterCore::LoadBundleFromStream("MODEL_0001"));
    EXPECT_FALSE(EncrypterCore::LoadBundleFromStream("model_0001"));  // already loaded: warning, false
    // The two queries differ for the same spelling: CheckBundleLoaded accepts the capitals,
    // IsLoadedBundle does not.
    EXPECT_FALSE(EncrypterCore::IsLoadedBundle("MODEL_0001"));
    EXPECT_TRUE(EncrypterCore::CheckBundleLoaded("MODEL_0001"));
    // By short name, by relative path joined to the asset path, sub-assets.
    EXPECT_EQ(Text(EncrypterCore::LoadAsset("model_0001", "Model_0001")), "the model");
    // Joined to the asset path assets/model this gives assets/model/sub/readme.json, the path in
    // the package description.
    EXPECT_EQ(Text(EncrypterCore::LoadAsset("model_0001", "sub/readme.json")), "{\"x\":1}");
    // The part after > names a sub-asset, again without regard to case. Without it, as in the next
    // check, the main asset of the same file is returned.
    EXPECT_EQ(Text(EncrypterCore::LoadAsset("model_0001", "Sheet>ICON")), "icon");
    EXPECT_EQ(Text(EncrypterCore::LoadAsset("model_0001", "sheet")), "sheet");
    // A missing sub-asset of an asset that exists gives null, whereas a missing asset, as with
    // "absent" below, throws.
    EXPECT_EQ(EncrypterCore::LoadAsset("model_0001", "sheet>missing"), nullptr);
    EXPECT_NE(EncrypterCore::LoadAsset<engine::TextAsset>("model_0001", "model_0001"), nullptr);
    // A name with a folder in it is taken as a path and needs its extension; a short name such as
    // "sheet" does not.
    EXPECT_NE(MessageOf([] { EncrypterCore::LoadAsset("model_0001", "sub/readme"); }).find("Extensions are required"),
              std::string::npos);
    EXPECT_THROW(EncrypterCore::LoadAsset("model_0001", "absent"), EncrypterFileNotFoundException);
    // The manifest of the Pose package was not loaded here, so its label is unknown to the store.
    EXPECT_NE(MessageOf([] { EncrypterCore::LoadAsset("pose_0001", "x"); }).find("Label [pose_0001] is not registered, loaded"),
              std::string::npos);
    // Unload closes the file: it can be replaced by a new download.
    EncrypterCore::Unload("model_0001", true);
    EXPECT_FALSE(EncrypterCore::CheckBundleLoaded("model_0001"));
    EXPECT_TRUE(EncrypterCore::LoadBundleFromMemory("model_0001"));
    EXPECT_EQ(Text(EncrypterCore::LoadAsset("model_0001", "model_0001")), "the model");
    // Built into the resources, with the password from the map.
    EXPECT_TRUE(EncrypterCore::LoadBundleFromRes("masterdata"));
    EXPECT_EQ(EncrypterCore::LoadAssetFromRes<engine::TextAsset>("masterdata", "masterdata")->Text(), "[{\"id\":1}]");
}

TEST_F(StoreTest, WrongPasswordOrDamagedFileIsRefusedAndLeavesTablesAsBefore) {
    EncrypterCore::LoadAdditionalContents("Model");
    // The password is read from the registered line at load time, so changing the table is enough
    // to make the decryption go wrong.
    EncrypterCore::loadedAdditionalContents["model_0001"].password = "WrongPassword";
    EXPECT_NE(MessageOf([] { EncrypterCore::LoadBundleFromStream("model_0001"); }).find("cannot be opened as an asset bundle"),
              std::string::npos);
    EXPECT_THROW(EncrypterCore::LoadBundleFromMemory("model_0001"), EncrypterException);
    // A bundle that fails to open must not leave an entry, or a later load of the label would be
    // taken for a repeat.
    EXPECT_TRUE(EncrypterCore::loadedBundle.empty());
    // The password given here is used although the map has the right one for this label.
    EXPECT_THROW(EncrypterCore::LoadBundleFromRes("masterdata", "NotThePassword"), EncrypterException);
    EXPECT_TRUE(EncrypterCore::loadedBundle.empty());
    // A label found nowhere fails before any file is touched; no key data at all.
    EXPECT_NE(MessageOf([] { EncrypterCore::LoadBundleFromStream("nowhere"); }).find("Label [nowhere] is not registered"),
              std::string::npos);
    EncrypterCore::SetKeyData(nullptr);
    // The registered password is still wrong, yet the message is about the key data: that check
    // comes before the bundle is opened.
    EXPECT_NE(MessageOf([] { EncrypterCore::LoadBundleFromStream("model_0001"); }).find("Key Data is Null"), std::string::npos);
}

TEST_F(StoreTest, PasswordMapRuleAndNoEncryptMarker) {
    // Each stored character stands for its index in passCharacter less the digit at the same place
    // in the GUID text. For "ACEG" and "0123" that is 0-0, 2-1, 4-2 and 6-3, so 0, 1, 2, 3, which
    // reads "ABCD".
    EncrypterCore::passwordMap.passCharacter = "ABCDEFGHIJKLMNOP";
    EncrypterCore::KeyData->keydataGUID = "0123";
    EncrypterCore::passwordMap.map["lbl"] = "ACEG";  // A-0=A, C-1=B, E-2=C, G-3=D
    EXPECT_EQ(EncrypterCore::GetPasswordFromMap("", "lbl"), "ABCD");
    EXPECT_EQ(EncrypterCore::GetPasswordFromMap("given", "lbl"), "given");
    EncrypterCore::passwordMap.map["wrap"] = "AZ";  // A-0 = A; Z is outside: -1-1 -> wraps to P
    // Z is not among the 16 characters, so its index is -1. Less the digit 1 this is -2, and
    // adding 16 gives 14, the letter O.
    EXPECT_EQ(EncrypterCore::GetPasswordFromMap("", "wrap"), "AO");
    // Five characters against four digits: the fifth has no digit to subtract, so the call fails
    // with a message.
    EncrypterCore::passwordMap.map["long"] = "ABCDE";  // longer than the GUID text
    EXPECT_NE(MessageOf([] { EncrypterCore::GetPasswordFromMap("", "long"); }).find("password map"), std::string::npos);
    EXPECT_THROW(EncrypterCore::GetPasswordFromMap("", "missing"), EncrypterException);
    EXPECT_THROW(EncrypterCore::CheckNoEncryptError("x@ThisAssetBundleisNoEncrypt", "lbl"), EncrypterException);
}

TEST_F(StoreTest, MessagesFollowTheLanguageSetting) {
    // The message is built anew on each call, so it follows the settings at that moment. In the
    // checks below, rfind with position 0 tests how the text begins.
    const auto message = [] { return MessageOf([] { EncrypterCore::LoadBundleFromStream("nowhere"); }); };
    EncrypterCore::currentCultureName = [] { return std::string("ja-JP"); };
    EXPECT_EQ(message().rfind("[Encrypter] ラベル[nowhere]は登録されていません。", 0), 0u);
    // The bare language name "ja" is not enough to choose Japanese while the language setting is
    // at its default; "ja-JP" is.
    EncrypterCore::currentCultureName = [] { return std::string("ja"); };
    EXPECT_EQ(message().rfind("[Encrypter] Label [nowhere] is not registered.", 0), 0u);
    // A language set by number overrules the culture: 1 gives Japanese although the culture is
    // "ja", and 2 gives English although it is "ja-JP".
    EncrypterCore::language = 1;
    EXPECT_EQ(message().rfind("[Encrypter] ラベル", 0), 0u);
    EncrypterCore::language = 2;
    EncrypterCore::currentCultureName = [] { return std::string("ja-JP"); };
    EXPECT_EQ(message().rfind("[Encrypter] Label", 0), 0u);
}

TEST_F(StoreTest, FileNameModeKeepsLabelsInsideTheCache) {
    // In this mode the label itself becomes the file name in place of its hash, so its characters
    // decide where the path leads.
    EncrypterCore::KeyData->fileName = true;
    const EncrypterKeyReference ref{"", 1};
    EXPECT_EQ(EncrypterCore::GetAssetBundlePath(ref, "model_0001"), Cache("model_0001").string());
    // Steps to the parent folder, both kinds of separator and an absolute path are refused on
    // every platform. An empty label would name the cache folder itself.
    for (const char* bad : {"../outside", "..", "a/b", "a\\b", "/etc/passwd", ""}) {
        EXPECT_THROW(EncrypterCore::GetAssetBundlePath(ref, bad), EncrypterException) << bad;
    }
    // A manifest line that names such a label cannot load anything outside.
    EncrypterCore::LoadAdditionalContents("Model");
    // With the line registered, the label lookup succeeds, so it is the path rule that has to stop
    // the load.
    EncrypterCore::loadedAdditionalContents["../model_0001"] = EncrypterCore::loadedAdditionalContents["model_0001"];
    EXPECT_THROW(EncrypterCore::LoadBundleFromStream("../model_0001"), EncrypterException);
    EXPECT_TRUE(EncrypterCore::loadedBundle.empty());
}

TEST_F(StoreTest, AsyncBundleAndAssetLoadsThroughTheMainLoop) {
    EncrypterCore::LoadAdditionalContents("Model");
    std::vector<std::shared_ptr<EncrypterRequest>> observed;
    // The store takes the observer as a shared pointer, and the same pointer is needed again to
    // remove it. The lambda refers to the local vector, so it is removed before the test ends.
    auto observer = std::make_shared<std::function<void(const std::shared_ptr<EncrypterRequest>&)>>(
        [&](const std::shared_ptr<EncrypterRequest>& r) { observed.push_back(r); });
    EncrypterCore::SetBundleLoadStartAsyncAction(observer);
    EncrypterCore::SetBundleLoadStartAsyncAction(observer);  // registered once

    for (bool memory : {false, true}) {
        SCOPED_TRACE(memory ? "memory" : "stream");
        bool completedOnMain = false;
        float lastProgress = -1;
        auto request = memory ? EncrypterCore::LoadBundleFromMemoryAsync("model_0001", [&] { completedOnMain = engine::MainThread::IsMainThread(); })
                              : EncrypterCore::LoadBundleFromStreamAsync("model_0001", [&] { completedOnMain = engine::MainThread::IsMainThread(); });
        ASSERT_NE(request, nullptr);
        // The load cannot complete inside the call that starts it, so the state is certain to be
        // Loading here.
        EXPECT_EQ(EncrypterCore::GetBundleState("model_0001"), EncrypterRequestState::Loading);
        // Queued again while loading: runs when the first load ends, returns the same request.
        bool second = false;
        EXPECT_EQ(EncrypterCore::LoadBundleFromStreamAsync("model_0001", [&] { second = true; }), request);
        EXPECT_FALSE(second);
        // An asset load while the bundle is loading waits for it instead of giving nothing.
        engine::Object* early = nullptr;
        auto earlyRequest = EncrypterCore::LoadAssetAsync("model_0001", "sheet>icon", [&](engine::Object* o) { early = o; });
        // The condition is evaluated again and again while the main loop runs, so progress is
        // checked along the way: it may reach 1 only once the request is done. Waiting for both
        // requests also keeps the captured locals alive until their callbacks have run.
        ASSERT_TRUE(RunUntil([&] {
            EXPECT_LE(request->progress(), 1.0f);
            if (!request->isDone()) {
                EXPECT_LT(request->progress(), 1.0f);
            }
            lastProgress = request->progress();
            return request->isDone() && earlyRequest->isDone();
        }));
        EXPECT_EQ(lastProgress, 1.0f);
        EXPECT_TRUE(completedOnMain);
        EXPECT_TRUE(second);
        EXPECT_EQ(request->state(), EncrypterRequestState::Completed);
        EXPECT_EQ(Text(early), "icon");

        engine::Object* loaded = nullptr;
        auto assetRequest = EncrypterCore::LoadAssetAsync<engine::TextAsset>("model_0001", "model_0001",
                                                                             [&](engine::TextAsset* t) { loaded = t; });
        ASSERT_TRUE(RunUntil([&] { return assetRequest->isDone(); }));
        EXPECT_EQ(Text(loaded), "the model");
        EXPECT_EQ(assetRequest->progress(), 1.0f);
        // Without this the second pass would find the bundle loaded and start no new load.
        EncrypterCore::Unload("model_0001", true);
    }
    // One start for each pass. The load queued under the same label joined the running request and
    // was not reported as a start.
    EXPECT_EQ(observed.size(), 2u);
    EncrypterCore::RemoveBundleLoadStartAsyncAction(observer);
}

TEST_F(StoreTest, AsyncFailuresEndTheLoadAndReportIt) {
    EncrypterCore::LoadAdditionalContents("Model");
    ASSERT_TRUE(EncrypterCore::LoadBundleFromStream("model_0001"));
    // A missing asset is a failure, not a success with nothing.
    bool completed = false;
    std::string failure;
    // A failure goes to the last callback and the success callback is not called, so a caller that
    // passes no failure callback has to look at the request.
    auto missing = EncrypterCore::LoadAssetAsync("model_0001", "absent", [&](engine::Object*) { completed = true; }, "",
                                                 [&](const std::string& m) { failure = m; });
    ASSERT_TRUE(RunUntil([&] { return missing->isDone(); }));
    EXPECT_TRUE(missing->isFailed());
    EXPECT_FALSE(completed);
    EXPECT_NE(failure.find("The asset [model_0001/absent] is not registered"), std::string::npos);
    EncrypterCore::Unload("model_0001", true);

    // A wrong key: the worker's bytes are not a bundle; the entry goes, the state says so.
    for (bool memory : {false, true}) {
        SCOPED_TRACE(memory ? "memory" : "stream");
        EncrypterCore::loadedAdditionalContents["model_0001"].password = "WrongPassword";
        bool done = false;
        std::string why;
        // The memory form takes one more number before the failure callback than the stream form.
        auto request = memory ? EncrypterCore::LoadBundleFromMemoryAsync("model_0001", [&] { done = true; }, "", 0, 0,
                                                                         [&](const std::string& m) { why = m; })
                              : EncrypterCore::LoadBundleFromStreamAsync("model_0001", [&] { done = true; }, "", 0,
                                                                         [&](const std::string& m) { why = m; });
        // An asset load that waits on a bundle must fail along with it, or it would never end.
        auto waiting = EncrypterCore::LoadAssetAsync("model_0001", "model_0001", nullptr);
        ASSERT_TRUE(RunUntil([&] { return request->isDone() && waiting->isDone(); }));
        EXPECT_TRUE(request->isFailed());
        EXPECT_TRUE(waiting->isFailed());
        EXPECT_FALSE(done);
        EXPECT_NE(why.find("cannot be opened as an asset bundle"), std::string::npos);
        // No state means the entry is gone. The second pass depends on this to start a load of the
        // same label.
        EXPECT_EQ(EncrypterCore::GetBundleState("model_0001"), std::nullopt);
        // Puts the right password back, so that in the last part the cut file is the sole reason
        // for the failure.
        EncrypterCore::loadedAdditionalContents["model_0001"].password = result.passwords.at("model_0001");
    }
    // A file cut shorter than it was written (shrunk before the worker reads it; shrinking it
    // while the worker runs would race with the read): the load fails, the label is free again.
    {
        std::filesystem::resize_file(result.files.at("model_0001"), 10);
        auto request = EncrypterCore::LoadBundleFromMemoryAsync("model_0001", nullptr);
        ASSERT_TRUE(RunUntil([&] { return request->isDone(); }));
        EXPECT_TRUE(request->isFailed());
        EXPECT_EQ(EncrypterCore::GetBundleState("model_0001"), std::nullopt);
    }
}

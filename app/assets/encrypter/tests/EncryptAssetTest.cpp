/*
 * Tests a reference that pairs a bundle label with an asset name and loads the asset when it is
 * read. The fixture sets up a store and loads the additional contents of Model but no bundle of
 * it, so a test can see when a reference brings one in. Covered are the load on first read, empty
 * references and failures, the way through templates and clones, and malformed JSON fields.
 */
#include "StoreFixture.h"

#include <nlohmann/json.hpp>

#include "app/assets/encrypter/EncryptAsset.h"
#include "app/assets/encrypter/EncrypterException.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Resources.h"

using namespace Tumbra::Encrypter;
using store_test::StoreFixture;

namespace {

// An authored object that points at a text inside an encrypted bundle.
class EncryptedTextHolder : public engine::Component {
public:
    EncryptAsset<engine::TextAsset> text;
    void VisitFields(engine::FieldVisitor& v) override { v.Field("text", text); }
};

class EncryptAssetTest : public StoreFixture {
protected:
    void SetUp() override {
        StoreFixture::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so this one has to
        // stop by itself before it uses the store.
        if (HasFatalFailure()) return;
        engine::ComponentRegistry::Register<EncryptedTextHolder>("EncryptedTextHolder");
        EncrypterCore::LoadAdditionalContents("Model");
    }
    static std::string TextOf(engine::TextAsset* t) { return t ? t->Text() : "<none>"; }
};

TEST_F(EncryptAssetTest, ReadingLoadsTheBundleFromTheCacheOnceThenTakesTheAsset) {
    // The label's capitals differ from the name the store is asked about below: the lookup has to
    // ignore case, while the reference keeps the label as written.
    EncryptAsset<engine::TextAsset> ref(EncryptLabelData("MODEL_0001", "Model_0001"));
    ASSERT_TRUE(ref.HasLabelData());
    ASSERT_FALSE(EncrypterCore::CheckBundleLoaded("model_0001"));

    // The conversion to a pointer is what triggers the load; no Load call is needed.
    engine::TextAsset* first = ref;
    EXPECT_EQ(TextOf(first), "the model");
    EXPECT_TRUE(EncrypterCore::CheckBundleLoaded("model_0001"));
    // A second read finds the bundle loaded: no second load (which would warn "already loaded").
    EXPECT_EQ(TextOf(ref.Load()), "the model");
    EXPECT_EQ(app->Logs().Count(engine::LogLevel::Warning, "already loaded"), 0);

    // Relative paths and sub-assets follow the store's naming rules.
    EXPECT_EQ(
        TextOf(EncryptAsset<engine::TextAsset>(EncryptLabelData("model_0001", "sub/readme.json")).Load()),
        "{\"x\":1}");
    EXPECT_EQ(TextOf(EncryptAsset<engine::TextAsset>(EncryptLabelData("model_0001", "Sheet>Icon")).Load()),
              "icon");

    const EncryptLabelData& data = ref;
    EXPECT_EQ(data.LabelName(), "MODEL_0001");
    EXPECT_EQ(data.Path(), "Model_0001");
}

TEST_F(EncryptAssetTest, EmptyReferencesGiveNothingAndStoreFailuresStayErrors) {
    struct Case {
        const char* label;
        const char* name;
    };
    // Label and name are both needed: with either one empty, Load returns null instead of
    // throwing.
    for (const Case& c : std::vector<Case>{{"", ""}, {"model_0001", ""}, {"", "model_0001"}}) {
        EncryptAsset<engine::TextAsset> ref(EncryptLabelData(c.label, c.name));
        EXPECT_FALSE(ref.HasLabelData()) << c.label << "/" << c.name;
        EXPECT_EQ(ref.Load(), nullptr) << c.label << "/" << c.name;
    }
    EXPECT_FALSE(EncrypterCore::CheckBundleLoaded("model_0001")) << "an empty reference loads nothing";
    EXPECT_FALSE(EncryptAsset<engine::TextAsset>().HasLabelData());

    // The bundle exists but the asset does not; the narrower exception type is expected only for
    // this case.
    EXPECT_THROW(EncryptAsset<engine::TextAsset>(EncryptLabelData("model_0001", "absent")).Load(),
                 EncrypterFileNotFoundException);
    // A label of a package whose manifest was never read.
    EXPECT_THROW(EncryptAsset<engine::TextAsset>(EncryptLabelData("pose_0001", "pose_0001")).Load(),
                 EncrypterException);
    // The cache file of a label gone before the bundle is loaded again.
    EncrypterCore::Unload("model_0001", true);
    // The bundle has to be out of memory before its file is deleted, or Load could take the asset
    // from the loaded bundle and not throw.
    ASSERT_FALSE(EncrypterCore::CheckBundleLoaded("model_0001"));
    std::filesystem::remove(result.files.at("model_0001"));
    EXPECT_THROW(EncryptAsset<engine::TextAsset>(EncryptLabelData("model_0001", "model_0001")).Load(),
                 EncrypterException);
}

TEST_F(EncryptAssetTest, TemplatesCarryTheReferenceAndClonesKeepIt) {
    // The template goes into the resource folder and is loaded by its path without the extension.
    // Its asset entry must not matter: the text has to come from the bundle.
    store_test::WriteText(root / "out" / "resources" / "Test" / "Holder.json", R"({
      "name": "Holder",
      "components": [{"type": "EncryptedTextHolder", "fields": {
        "text": {"labelData": {"labelName": "model_0001", "path": "Model_0001"}, "asset": {"resource": "ignored"}}}}]
    })");
    auto* tmpl = engine::Resources::Load<engine::Template>("Test/Holder");
    ASSERT_NE(tmpl, nullptr);
    auto* made = engine::Instantiate(*tmpl);
    auto* holder = made->GetComponent<EncryptedTextHolder>();
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(TextOf(holder->text), "the model");

    // Cloning the live object, after its text was loaded, must carry over both label and path.
    auto* clone = engine::Instantiate(*made);
    auto* copied = clone->GetComponent<EncryptedTextHolder>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->text.labelData.LabelName(), "model_0001");
    EXPECT_EQ(copied->text.labelData.Path(), "Model_0001");
}

TEST_F(EncryptAssetTest, MalformedReferencesAreFieldErrors) {
    // Wrong types at each level: a number or a string for the whole reference, a number for
    // labelData, a number for labelName.
    for (const char* text :
         {R"(5)", R"("model_0001")", R"({"labelData": 5})", R"({"labelData": {"labelName": 3}})"}) {
        nlohmann::json node = {{"text", nlohmann::json::parse(text)}};
        engine::FieldVisitor visitor(engine::FieldVisitor::Mode::Read, node, nullptr, "test");
        EncryptedTextHolder holder;
        EXPECT_THROW(holder.VisitFields(visitor), engine::FieldError) << text;
    }
    nlohmann::json node = {{"text", nullptr}};
    engine::FieldVisitor visitor(engine::FieldVisitor::Mode::Read, node, nullptr, "test");
    EncryptedTextHolder holder;
    // Filled beforehand, so that the last check shows a null node clearing the reference rather
    // than leaving an empty one as it was.
    holder.text.labelData = EncryptLabelData("model_0001", "x");
    holder.VisitFields(visitor);
    EXPECT_FALSE(holder.text.HasLabelData());
}

}  // namespace

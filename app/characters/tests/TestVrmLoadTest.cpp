/*
 * Runs the TestVrmLoad component against the fixture's server, once with a real model and then
 * with a missing and a damaged file. In each case the component starts by itself and the test
 * waits for IsDone before reading results.
 */
#include "CharacterFixture.h"

#include <fstream>

#include "app/characters/TestVrmLoad.h"
#include "engine/core/GameObject.h"
#include "engine/render/SkinnedMeshRenderer.h"

using namespace mirova;
using characters_test::CharacterFixture;

using TestVrmLoadTest = CharacterFixture;
namespace fs = std::filesystem;

TEST_F(TestVrmLoadTest, DownloadsImportsAndLogsTheTime) {
    fs::create_directories(tree / "TestVrm");
    // The loader's url is left at its default here, so the copy must have this name and folder.
    fs::copy_file(characters_test::kSamples / "Characters" / "vrm_0043_01.vrm", tree / "TestVrm" / "test.vrm");
    auto* loader = engine::GameObject::Create("TestVrmLoad")->AddComponent<TestVrmLoad>();
    ASSERT_TRUE(RunUntil([&] { return loader->IsDone(); }));
    ASSERT_NE(loader->GetModel(), nullptr);
    EXPECT_EQ(loader->GetModel()->GetTransform()->Parent(), loader->GetTransform());
    EXPECT_FALSE(loader->GetModel()->GetComponentsInChildren<engine::SkinnedMeshRenderer>().empty());
    EXPECT_GT(loader->GetElapsedMilliseconds(), 0.0);
    EXPECT_TRUE(app->Logs().Contains("TestVrmLoad: "));
}

TEST_F(TestVrmLoadTest, AMissingOrDamagedFileBuildsNothing) {
    fs::create_directories(tree / "TestVrm");
    {
        // The temporary stream closes at the end of the statement, so the file is complete before
        // it is requested.
        std::ofstream(tree / "TestVrm" / "bad.vrm", std::ios::binary) << "not a model";
    }
    for (const char* name : {"missing.vrm", "bad.vrm"}) {
        SCOPED_TRACE(name);
        auto* loader = engine::GameObject::Create("TestVrmLoad")->AddComponent<TestVrmLoad>();
        loader->url = server->BaseUrl() + "/assets/TestVrm/" + name;
        // Failure also counts as done; the null model tells it apart.
        ASSERT_TRUE(RunUntil([&] { return loader->IsDone(); }));
        EXPECT_EQ(loader->GetModel(), nullptr);
    }
    // One error for each of the two names.
    EXPECT_EQ(app->Logs().Count(engine::LogLevel::Error, "TestVrmLoad"), 2);
}

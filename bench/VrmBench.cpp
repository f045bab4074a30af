// Import time of a sample character, and one frame of a three-input clip
// mixer driving that character with its spring bones.
#include <benchmark/benchmark.h>

#include "engine/anim/AnimationClipPlayable.h"
#include "engine/anim/AnimationMixerPlayable.h"
#include "engine/anim/Animator.h"
#include "engine/anim/PlayableGraph.h"
#include "engine/core/GameObject.h"
#include "engine/testing/HeadlessApp.h"
#include "engine/vrm/VrmAnimationImporter.h"
#include "engine/vrm/VrmImporter.h"
#include "tools/samplegen/CharacterModel.h"
#include "tools/samplegen/SampleClips.h"

namespace {

// Builds the model file in memory with just the two names set; everything else about the costume
// keeps its default.
std::vector<std::uint8_t> SampleCharacter() {
    samplegen::CostumeSpec desc;
    desc.assetName = "bench";
    desc.title = "Bench";
    return samplegen::BuildCharacterVrm(desc);
}

void BM_ImportSampleCharacter(benchmark::State& state) {
    engine::testing::HeadlessApp app;
    // Generated once before the loop, so the time covers parsing and building but not making the
    // sample.
    auto bytes = SampleCharacter();
    for (auto _ : state) {
        auto data = engine::VrmParser::Parse(bytes);
        engine::GameObject* root = engine::VrmImporter::Build(data);
        benchmark::DoNotOptimize(root);
        // Removes the character at once so that copies do not pile up in the world from one
        // iteration to the next. This cost is part of the reported time.
        engine::DestroyImmediate(root);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_ImportSampleCharacter)->Unit(benchmark::kMillisecond);

void BM_ThreeInputMixerWithSpringBones(benchmark::State& state) {
    engine::testing::HeadlessApp app;
    engine::GameObject* root = engine::VrmImporter::Build(engine::VrmParser::Parse(SampleCharacter()));
    auto* animator = root->GetComponent<engine::Animator>();
    samplegen::BodyShape shape;
    // The playables below take raw pointers to these clips. The clips are declared before the
    // graph, so they are destroyed after it.
    auto idle = engine::VrmAnimationImporter::Parse(samplegen::BuildVrma(samplegen::IdleClip(false), shape));
    auto pose =
        engine::VrmAnimationImporter::Parse(samplegen::BuildVrma(samplegen::PoseClip(1, "pose"), shape));
    auto motion =
        engine::VrmAnimationImporter::Parse(samplegen::BuildVrma(samplegen::MotionClip(3, "motion"), shape));
    engine::PlayableGraph graph;
    auto* mixer = graph.Create<engine::AnimationMixerPlayable>(3, true);
    // The weights 0.5, 0.3 and 0.2 add up to 1, and as none is zero, all three clips contribute to
    // the pose.
    mixer->ConnectInput(0, graph.Create<engine::AnimationClipPlayable>(idle.get()), 0.5f);
    mixer->ConnectInput(1, graph.Create<engine::AnimationClipPlayable>(pose.get()), 0.3f);
    mixer->ConnectInput(2, graph.Create<engine::AnimationClipPlayable>(motion.get()), 0.2f);
    graph.CreateOutput("output", animator).source = mixer;
    graph.Play();
    // Nothing here evaluates the graph directly: once it is playing, stepping the app is what
    // moves it and the character on.
    for (auto _ : state) app.StepFrames(1);
    engine::DestroyImmediate(root);
}
BENCHMARK(BM_ThreeInputMixerWithSpringBones)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

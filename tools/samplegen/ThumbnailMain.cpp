// samplethumbs: renders thumbnails of the sample content with the engine's
// renderer (headless): each character and costume, and each pose, motion and
// facial expression on the first costume. Without a GL context it says so and
// writes nothing, so a build on a machine without one still succeeds.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimationStream.h"
#include "engine/anim/Animator.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/PngCodec.h"
#include "engine/render/RenderSystem.h"
#include "engine/vrm/ProjectedShadow.h"
#include "engine/vrm/VrmAnimationImporter.h"
#include "engine/vrm/VrmExpressions.h"
#include "engine/vrm/VrmImporter.h"
#include "engine/vrm/VrmInstance.h"
#include "tools/samplegen/Images.h"
#include "tools/samplegen/SampleContent.h"

namespace fs = std::filesystem;
using namespace engine;
using engine::render::DisplayOptions;
using engine::render::RenderSystem;

namespace {
// Used for the headless display and for reading pixels back, which must cover the same area.
constexpr int kSize = 256;

// One picture to take. Paths are relative to the content folder; fullBody chooses between a view
// centred on the hips and a close-up of the head.
struct Shot {
    std::string file;
    std::string model;
    std::string clip;  // "" for the standing pose
    float clipTime = 0;
    std::map<std::string, float> expressions;
    bool fullBody = false;
};

// Loads the model, holds it in one pose for some frames, then saves what was drawn last. The
// camera is shared between shots and placed anew here, while the model and its floor exist for
// this shot alone.
void Render(Application& app, RenderSystem& rs, const fs::path& content, const Shot& shot,
            GameObject* camera) {
    GameObject* root = VrmImporter::Build(VrmParser::ParseFile(content / shot.model));
    auto* animator = root->GetComponent<Animator>();
    std::unique_ptr<AnimationClip> clip;
    if (!shot.clip.empty()) clip = VrmAnimationImporter::ParseFile(content / shot.clip);
    for (auto& [name, w] : shot.expressions)
        root->GetComponent<VrmExpressions>()->SetExpressionWeight(name, w);
    // A soft shadow on the floor under the body.
    GameObject* floor = GameObject::Create("Floor", root->GetTransform());
    auto* shadow = floor->AddComponent<ProjectedShadow>();
    shadow->soft = true;
    shadow->SetTarget(animator->GetBoneTransform(HumanBodyBones::Hips));
    // A few frames so spring bones settle under the pose.
    for (int f = 0; f < 20; ++f) {
        // The same moment is applied again on each frame, so the body holds still while the
        // simulation runs. The min keeps short clips on their last frame.
        if (clip) {
            AnimationStream s;
            clip->Sample(std::min(shot.clipTime, clip->length), s);
            animator->Apply(s);
        }
        // Read after the pose is applied, so that the camera follows where the head or hips really
        // are.
        Transform* head = animator->GetBoneTransform(HumanBodyBones::Head);
        glm::vec3 target = shot.fullBody ? animator->GetBoneTransform(HumanBodyBones::Hips)->Position()
                                         : head->Position() + glm::vec3(0, 0.05f, 0);
        float distance = shot.fullBody ? 3.2f : 0.9f;
        // The body faces +z, so the camera stands on that side and turns 180 degrees to look back.
        // In the full view, 0.35 up at 3.2 away is an angle of about 6 degrees, which the pitch
        // matches to keep the hips centred.
        camera->GetTransform()->SetPosition(target + glm::vec3(0, shot.fullBody ? 0.35f : 0.02f, distance));
        camera->GetTransform()->SetEulerAngles(glm::vec3(shot.fullBody ? 6.0f : 0.0f, 180, 0));
        app.Step();
    }
    // Has to follow the last Step and come before the model is destroyed.
    auto pixels = rs.ReadPixels(nullptr, 0, 0, kSize, kSize, 4);
    samplegen::WriteFile((content / shot.file).string(), PngCodec::Encode(kSize, kSize, 4, pixels));
    // Otherwise this body would still stand in the next shot. The floor was created under root's
    // transform and belongs to it.
    DestroyImmediate(root);
}
}  // namespace

int main(int argc, char** argv) {
    std::string master, contentDir;
    // Arguments are read in pairs. Unknown flags are skipped with their value, and a last flag
    // without a value is ignored.
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string a = argv[i];
        if (a == "--master")
            master = argv[i + 1];
        else if (a == "--content")
            contentDir = argv[i + 1];
    }
    if (contentDir.empty()) {
        std::fprintf(stderr, "usage: samplethumbs --master <content/master dir> --content <generated dir>\n");
        return 2;
    }
    fs::path content = contentDir;
    // Without --master the path is empty and the files are looked for in the current folder. The
    // built-in list names no thumbnails, so it leads to no shots.
    auto data = samplegen::LoadMasterData(master);
    ApplicationOptions options;
    // A fixed step makes results independent of how fast the machine renders; Render's 20 frames
    // amount to about 0.67 s.
    options.clock = std::make_unique<StepClock>(1.0 / 30.0);
    options.contentRoot = content;
    Application app(std::move(options));
    auto& rs = app.GetService<RenderSystem>();
    try {
        DisplayOptions d;
        d.headless = true;
        d.width = kSize;
        d.height = kSize;
        rs.Init(d);
    } catch (const std::exception& e) {
        // Leaves before anything is written, and with success. A failure while rendering a shot
        // returns 1 instead.
        std::fprintf(stderr, "samplethumbs: no renderer here (%s); thumbnails skipped\n", e.what());
        return 0;
    }
    GameObject* camera = GameObject::Create("Camera");
    auto* cam = camera->AddComponent<Camera>();
    cam->SetClearFlags(CameraClearFlags::SolidColor);
    cam->SetBackgroundColor(glm::vec4(0.93f, 0.95f, 1.0f, 1.0f));
    cam->SetFieldOfView(30);
    GameObject* light = GameObject::Create("Light");
    light->AddComponent<Light>()->SetType(LightType::Directional);
    light->GetTransform()->SetEulerAngles(glm::vec3(30, 160, 0));

    std::vector<Shot> shots;
    std::string standing;
    // Takes the smallest pose name, which is also the first one after GenerateAll sorts its list.
    // With no pose listed, the clip stays empty and the model is shown as built.
    for (auto& a : data.assets)
        if (a.category == 2 && (standing.empty() || a.assetName < standing)) standing = a.assetName;
    std::string standClip = standing.empty() ? "" : "Poses/" + standing + ".vrma";
    std::string firstModel;
    for (auto& c : data.characters)
        for (size_t i = 0; i < c.costumes.size(); ++i) {
            std::string model = "Characters/" + c.costumes[i] + ".vrm";
            // Set even if this costume has no thumbnail, since the asset shots below need a model.
            if (firstModel.empty()) firstModel = model;
            // The thumbnail list can be shorter than the costumes, as in the built-in data, hence
            // the size check. Costumes are shown in full; the character's own picture is a
            // close-up of its first costume.
            if (i < c.costumeThumbnails.size() && !c.costumeThumbnails[i].empty())
                shots.push_back(
                    {"Thumbnails/" + c.costumeThumbnails[i] + ".png", model, standClip, 0, {}, true});
            if (i == 0 && !c.thumbnail.empty())
                shots.push_back({"Thumbnails/" + c.thumbnail + ".png", model, standClip, 0, {}, false});
        }
    // Backgrounds have no branch here because GenerateAll writes their thumbnails itself.
    for (auto& a : data.assets) {
        if (a.thumbnail.empty() || firstModel.empty()) continue;
        std::string file = "Thumbnails/" + a.thumbnail + ".png";
        if (a.category == 2)
            shots.push_back({file, firstModel, "Poses/" + a.assetName + ".vrma", 0, {}, true});
        if (a.category == 3)
            shots.push_back({file, firstModel, "Motions/" + a.assetName + ".vrma", 1.0f, {}, true});
        // Repeats GenerateAll's rule for the path, including the fallback for a bad parameter. If
        // the two differ, the clip isn't found and the shot is skipped.
        if (a.category == 4) {
            std::string path = "Special/Performance_" + a.assetName.substr(a.assetName.find('_') + 1);
            auto p = nlohmann::json::parse(a.parameter, nullptr, false);
            if (p.is_object() && p.contains("path") && p["path"].is_string())
                path = p["path"].get<std::string>();
            shots.push_back({file, firstModel, path + "_Dance1.vrma", 1.2f, {{"happy", 0.8f}}, true});
        }
        // Facial expressions: weights are percentages, so 80 becomes 0.8, and entries without a
        // positive weight are dropped. An unreadable parameter still gives a picture, with a
        // neutral face.
        if (a.category == 7) {
            Shot s{file, firstModel, standClip, 0, {}, false};
            auto p = nlohmann::json::parse(a.parameter, nullptr, false);
            if (p.is_object())
                for (auto& b : p.value("blendShapeParameters", nlohmann::json::array()))
                    if (b.contains("blendShapeName") && b["blendShapeName"].is_string() &&
                        b.value("weight", 0.0) > 0)
                        s.expressions[b["blendShapeName"].get<std::string>()] =
                            static_cast<float>(b.value("weight", 0.0) / 100.0);
            shots.push_back(s);
        }
    }
    nlohmann::ordered_json files = nlohmann::ordered_json::array();
    for (auto& s : shots) {
        // Shots whose model or clip was not generated are passed over without a message and don't
        // appear in the manifest.
        if (!fs::exists(content / s.model) || (!s.clip.empty() && !fs::exists(content / s.clip))) continue;
        try {
            Render(app, rs, content, s, camera);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "samplethumbs: %s: %s\n", s.file.c_str(), e.what());
            return 1;
        }
        files.push_back(
            {{"path", s.file}, {"kind", "thumbnail"}, {"bytes", fs::file_size(content / s.file)}});
    }
    std::string text = nlohmann::ordered_json{{"generator", "samplethumbs"}, {"files", files}}.dump(2) + "\n";
    // A manifest of its own, so the one GenerateAll wrote stays untouched. Its paths are still
    // relative to the content folder, not to Thumbnails.
    samplegen::WriteText((content / "Thumbnails/manifest.json").string(), text);
    return 0;
}

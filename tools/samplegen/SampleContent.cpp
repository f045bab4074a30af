/*
 * Turns the master data into a folder of sample content: character models, clips, a prop,
 * performances with music and timelines, backgrounds and event pictures. GenerateAll drives it,
 * asking CostumeFor for each costume's look and handing the built bytes to a Writer, which saves
 * them and notes them in a list. That list becomes manifest.json at the very end. Looks and
 * background colours come from hashes of names and ids instead of random numbers, so the same
 * master data gives the same choices on each run. The thumbnail tool rebuilds several of these
 * paths by itself, so the two must agree.
 */
#include "tools/samplegen/SampleContent.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "tools/samplegen/Images.h"
#include "tools/samplegen/SampleClips.h"
#include "tools/samplegen/VrmaClip.h"

namespace samplegen {
namespace {
using ojson = nlohmann::ordered_json;

// 32-bit FNV-1a. Unlike std::hash its result is fixed by the algorithm, so colours and proportions
// stay the same across platforms and standard libraries.
std::uint32_t Hash(const std::string& s) {
    std::uint32_t h = 2166136261u;
    for (unsigned char c : s) h = (h ^ c) * 16777619u;
    return h;
}
// Cuts five bits out of the hash, starting at bit k * 5, and maps 0..31 to 0..1 with both ends
// included. Different k give independent traits from one hash. Keep k at 5 or below: at 6 just two
// bits are left, and at 7 the shift exceeds the width of the type.
float Unit(std::uint32_t h, int k) {
    return static_cast<float>((h >> (k * 5)) % 32) / 31.0f;
}

// Hue is in turns and wraps through the mod, so 1.2 equals 0.2. For h = 0 the three channels start
// as (0, 4, 2), become (3, 1, 1) after the abs and clamp to (1, 0, 0), which is red.
glm::vec3 Hsv(float h, float s, float v) {
    glm::vec3 k =
        glm::clamp(glm::abs(glm::mod(h * 6.0f + glm::vec3(0, 4, 2), 6.0f) - 3.0f) - 1.0f, 0.0f, 1.0f);
    return v * glm::mix(glm::vec3(1.0f), k, s);
}

// A file that can't be opened reads as empty text, on which parse throws, so callers check that it
// exists first.
nlohmann::json ReadJson(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return nlohmann::json::parse(ss.str());
}

// Saves files under root and collects one manifest entry for each, in the order written. Output
// that bypasses it is absent from the list.
struct Writer {
    std::filesystem::path root;
    ojson files = ojson::array();
    void Bytes(const std::string& rel, const std::string& kind, const std::vector<std::uint8_t>& b,
               const std::string& asset = "") {
        WriteFile((root / rel).string(), b);
        // The path is stored relative to root, which keeps the manifest valid when the output
        // folder moves.
        ojson e = {{"path", rel}, {"kind", kind}, {"bytes", b.size()}};
        // The asset key is left out, not written empty, for files that belong to no master data
        // entry.
        if (!asset.empty()) e["asset"] = asset;
        files.push_back(e);
    }
    void Json(const std::string& rel, const std::string& kind, const ojson& j,
              const std::string& asset = "") {
        // ordered_json keeps keys in insertion order, so the text follows the order in the code
        // below.
        std::string text = j.dump(2) + "\n";
        Bytes(rel, kind, std::vector<std::uint8_t>(text.begin(), text.end()), asset);
    }
};
}  // namespace

// The two files are handled separately: if just one is missing, its built-in list is combined with
// the real data of the other. Neither file sets maleOffices, which keeps its default of office 2.
MasterData LoadMasterData(const std::filesystem::path& dir) {
    MasterData m;
    if (std::filesystem::exists(dir / "characters.json")) {
        auto j = ReadJson(dir / "characters.json");
        // at() throws when the key is missing, whereas the value() calls below fall back to a
        // default for absent fields.
        for (auto& c : j.at("characters")) {
            CharacterEntry e;
            e.id = c.value("id", 0);
            e.office = c.value("office", 0);
            e.name = c.value("name", "");
            e.thumbnail = c.value("thumbnail", "");
            // Both lists grow together, even by empty strings, so index i means the same costume
            // in each. The thumbnail tool relies on this.
            for (auto& v : c.value("vrms", nlohmann::json::array())) {
                e.costumes.push_back(v.value("asset_name", ""));
                e.costumeThumbnails.push_back(v.value("thumbnail", ""));
            }
            m.characters.push_back(e);
        }
    } else {
        // Sample B is in office 2 and so comes out male, which gives the built-in list both
        // variants. The thumbnail names are empty.
        m.characters = {{2, 1, "Sample A", {"vrm_0002_01", "vrm_0002_02"}, "", {}},
                        {43, 2, "Sample B", {"vrm_0043_01", "vrm_0043_02"}, "", {}}};
    }
    if (std::filesystem::exists(dir / "characterAssets.json")) {
        auto j = ReadJson(dir / "characterAssets.json");
        // An object is taken as a wrapper around the list. nlohmann::json sorts its keys, so this
        // picks the alphabetically first one, not the first in the file.
        const auto& list = j.is_object() ? j.begin().value() : j;
        for (auto& a : list)
            m.assets.push_back({a.value("category", 0), a.value("asset_name", ""), a.value("parameter", ""),
                                a.value("thumbnail", "")});
    } else {
        m.assets = {{2, "pose_20001", "", ""},
                    {3, "motion_30001", "", ""},
                    {4, "special_40001", "{\"path\":\"Special/Performance_40001\"}", ""},
                    {5, "background_40004", "", ""}};
    }
    return m;
}

// Traits drawn from hc depend on the character's id and are shared by its costumes; those drawn
// from h depend on the costume name. The costume's index also matters, for height and skirt, so
// reordering a character's costumes changes the models.
CostumeSpec CostumeFor(const CharacterEntry& character, const std::string& costume, bool male,
                       int costumeIndex) {
    std::uint32_t hc = Hash("character" + std::to_string(character.id));
    std::uint32_t h = Hash(costume);
    CostumeSpec s;
    s.assetName = costume;
    s.title = character.name + " " + costume;
    s.shape.male = male;
    // The hash moves the height by up to 3 cm either way and odd costumes add 4 cm. A female
    // character with Unit at 1 and costume 1 gets 1.56 + 0.03 + 0.04 = 1.63 m.
    s.shape.height =
        (male ? 1.72f : 1.56f) + 0.06f * (Unit(hc, 0) - 0.5f) + 0.04f * static_cast<float>(costumeIndex % 2);
    s.shape.shoulderWidth = male ? 0.38f : 0.31f;
    s.shape.hipWidth = male ? 0.18f : 0.17f;
    s.shape.armScale = 0.96f + 0.08f * Unit(h, 1);
    s.shape.legScale = 0.95f + 0.1f * Unit(h, 2);
    s.shape.headScale = male ? 0.95f : 1.05f;
    s.hairColor = Hsv(Unit(hc, 3), 0.5f, 0.35f + 0.4f * Unit(hc, 4));
    s.costumeColor = Hsv(Unit(h, 3), 0.55f, 0.7f);
    // Half a turn away from the costume's hue, wrapped back into 0..1: 0.8 becomes 1.3 and then
    // 0.3.
    s.accentColor = Hsv(std::fmod(Unit(h, 3) + 0.5f, 1.0f), 0.3f, 0.95f);
    s.longHair = !male;
    s.skirt = !male && costumeIndex % 2 == 0;
    return s;
}

void GenerateAll(const MasterData& master, const std::filesystem::path& out) {
    Writer w{out};
    // Sex is decided by office; a set makes the lookup for each costume simple.
    std::set<int> male(master.maleOffices.begin(), master.maleOffices.end());
    for (auto& c : master.characters)
        for (size_t i = 0; i < c.costumes.size(); ++i) {
            auto desc = CostumeFor(c, c.costumes[i], male.count(c.office) > 0, static_cast<int>(i));
            w.Bytes("Characters/" + c.costumes[i] + ".vrm", "vrm", BuildCharacterVrm(desc), c.costumes[i]);
        }
    // Clips are built on two standard bodies, not on each costume's own shape. The female one is
    // BodyShape's defaults.
    BodyShape female, maleShape;
    maleShape.male = true;
    maleShape.height = 1.72f;
    maleShape.shoulderWidth = 0.38f;
    for (bool m : {false, true}) {
        const BodyShape& s = m ? maleShape : female;
        // File names come from the clip specs, so the male and female specs need different names
        // or the second pass would overwrite the first.
        for (auto& desc : {IdleClip(m), FeedInClip(m), TouchClip(m)})
            w.Bytes("Animations/" + desc.name + ".vrma", "clip", BuildVrma(desc, s));
    }
    std::vector<std::string> poses, motions;
    std::vector<AssetEntry> specials, backgrounds;
    // Entries of other categories produce no file here.
    for (auto& a : master.assets) {
        if (a.category == 2) poses.push_back(a.assetName);
        if (a.category == 3) motions.push_back(a.assetName);
        if (a.category == 4) specials.push_back(a);
        if (a.category == 5) backgrounds.push_back(a);
    }
    // Sorting makes a clip's index depend on its name and not on its place in the master data. It
    // has to come before the filling below, which appends.
    std::sort(poses.begin(), poses.end());
    std::sort(motions.begin(), motions.end());
    // At least four of each, numbered on from the listed ones.
    for (int n = 20001; static_cast<int>(poses.size()) < PoseCount(); ++n)
        if (std::find(poses.begin(), poses.end(), "pose_" + std::to_string(n)) == poses.end())
            poses.push_back("pose_" + std::to_string(n));
    // Numbers already listed are skipped, so gaps are filled first. With a count of 4 and just
    // motion_30003 listed, this adds motion_30001, motion_30002 and motion_30004 after it. The
    // list isn't sorted again, and nothing is added when enough are listed.
    for (int n = 30001; static_cast<int>(motions.size()) < MotionCount(); ++n)
        if (std::find(motions.begin(), motions.end(), "motion_" + std::to_string(n)) == motions.end())
            motions.push_back("motion_" + std::to_string(n));
    for (size_t i = 0; i < poses.size(); ++i)
        w.Bytes("Poses/" + poses[i] + ".vrma", "pose",
                BuildVrma(PoseClip(static_cast<int>(i), poses[i]), female), poses[i]);
    for (size_t i = 0; i < motions.size(); ++i)
        w.Bytes("Motions/" + motions[i] + ".vrma", "motion",
                BuildVrma(MotionClip(static_cast<int>(i), motions[i]), female), motions[i]);

    // The prop: a light stick whose light switches on and changes colour.
    ojson controller = {
        {"parameters", ojson::array({{{"name", "Lit"}, {"type", "bool"}, {"default", false}},
                                     {{"name", "Color"}, {"type", "int"}, {"default", 0}}})},
        {"defaultState", "Off"},
        {"states",
         ojson::array(
             {{{"name", "Off"},
               {"clip",
                {{"name", "Off"},
                 {"wrapMode", "loop"},
                 {"curves",
                  ojson::array(
                      {{{"path", "Light"}, {"property", "active"}, {"times", {0}}, {"values", {0}}}})}}}},
              {{"name", "On"},
               {"clip",
                {{"name", "On"},
                 {"wrapMode", "loop"},
                 {"curves",
                  ojson::array({{{"path", "Light"}, {"property", "active"}, {"times", {0}}, {"values", {1}}},
                                {{"path", "Light"},
                                 {"property", "localScale"},
                                 {"times", {0, 0.5, 1}},
                                 {"values", {{1, 1, 1}, {1.2, 1.2, 1.2}, {1, 1, 1}}}}})}}}}})},
        {"transitions",
         ojson::array({{{"from", "Off"},
                        {"to", "On"},
                        {"duration", 0.1},
                        {"conditions", ojson::array({{{"parameter", "Lit"}, {"mode", "if"}}})}},
                       {{"from", "On"},
                        {"to", "Off"},
                        {"duration", 0.1},
                        {"conditions", ojson::array({{{"parameter", "Lit"}, {"mode", "ifNot"}}})}}})}};
    // The Lit parameter drives both transitions, and the On clip swells the light to 1.2 times its
    // size and back. The prop below refers to this file without its .json ending.
    w.Json("Prefabs/Common/Prop/Lightstick.controller.json", "controller", controller);
    ojson prop = {
        {"name", "Lightstick"},
        {"components",
         ojson::array(
             {{{"type", "Animator"},
               {"fields", {{"controller", {{"resource", "Prefabs/Common/Prop/Lightstick.controller"}}}}}},
              {{"type", "PropObject"},
               {"fields", {{"animator", {{"ref", "Lightstick"}, {"component", "Animator"}}}}}}})},
        {"children", ojson::array({{{"name", "Handle"}}, {{"name", "Light"}, {"active", false}}})}};
    // The child named Light is the one the controller's curves address by path, so renaming it
    // means changing both. It starts inactive, in line with the default state Off.
    w.Json("Prefabs/Common/Prop/Lightstick.json", "template", prop);

    for (auto& sp : specials) {
        // special_40001 gives Special/Performance_40001. For a name without an underscore, npos +
        // 1 wraps to 0 and the whole name is used.
        std::string path = "Special/Performance_" + sp.assetName.substr(sp.assetName.find('_') + 1);
        if (!sp.parameter.empty()) {
            // With exceptions turned off, bad JSON yields a discarded value that is not an object,
            // so the default path stays.
            auto pj = nlohmann::json::parse(sp.parameter, nullptr, false);
            if (pj.is_object() && pj.contains("path") && pj["path"].is_string())
                path = pj["path"].get<std::string>();
        }
        for (int part = 0; part < 2; ++part)
            w.Bytes(path + "_Dance" + std::to_string(part + 1) + ".vrma", "clip",
                    BuildVrma(DanceClip(part), female));
        // A tone melody: one note per half second.
        static const double kNotes[] = {523.25, 659.25, 783.99, 659.25, 587.33, 698.46, 880.0, 698.46};
        // Eight seconds hold sixteen notes, so the melody of eight plays twice. kNotes is static,
        // which lets the lambda use it without a capture.
        w.Bytes(path + "_Music.wav", "audio", MakeWav(22050, 8.0, [](double t) {
                    // At t = 1.3 the product is 2.6, so this takes index 2, 783.99 Hz.
                    double f = kNotes[static_cast<int>(t * 2) % 8];
                    // Each note rises from 0 within 0.05 s and then fades towards 0.4 at its end,
                    // so the repeated notes are heard apart.
                    double env = std::min(1.0, std::fmod(t, 0.5) * 20) * (1 - std::fmod(t, 0.5) * 1.2);
                    return 0.4 * env * std::sin(6.283185307179586 * f * t);
                }));
        // ManagementId 1 ties the later prop markers to the one that creates it, so creation at
        // 0.5 must come first. The keys Lit and Color have to match the controller's parameters,
        // and the last marker falls before the timeline ends at 8.0.
        ojson markers = ojson::array(
            {{{"time", 0.5},
              {"type", "CreateProp"},
              {"fields",
               {{"ManagementId", 1},
                {"PropName", "Lightstick"},
                {"FollowBone", 18},
                {"Position", {0.0, 0.0, 0.0}},
                {"Rotate", {0.0, 0.0, 90.0}},
                {"Scale", {1.0, 1.0, 1.0}},
                {"FollowCharacterRoot", false},
                {"Remark", "light stick in the right hand"}}}},
             {{"time", 1.0}, {"type", "SetFacial"}, {"fields", {{"ManagementId", 0}, {"Face", 2}}}},
             {{"time", 2.0},
              {"type", "SetBoolInPropAnimation"},
              {"fields", {{"ManagementId", 1}, {"key", "Lit"}, {"value", true}}}},
             {{"time", 3.0},
              {"type", "SetIntInPropAnimation"},
              {"fields", {{"ManagementId", 1}, {"key", "Color"}, {"value", 2}}}},
             {{"time", 5.0},
              {"type", "SetRandomIntWithRatioInPropAnimation"},
              {"fields",
               {{"ManagementId", 1},
                {"key", "Color"},
                {"values", ojson::array({{{"value", 1}, {"ratio", 1}}, {{"value", 2}, {"ratio", 3}}})}}}},
             {{"time", 6.0}, {"type", "SetFacial"}, {"fields", {{"ManagementId", 0}, {"Face", 6}}}},
             {{"time", 7.5}, {"type", "DeleteProp"}, {"fields", {{"ManagementId", 1}}}}});
        // Two dance clips of 4.0 fill the duration of 8.0, which is also the length of the music
        // generated above. Change these together.
        ojson timeline = {
            {"name", path.substr(path.rfind('/') + 1)},
            {"duration", 8.0},
            {"tracks",
             ojson::array(
                 {{{"type", "animation"},
                   {"name", "Character"},
                   {"clips",
                    ojson::array({{{"clip", path + "_Dance1.vrma"}, {"start", 0.0}, {"duration", 4.0}},
                                  {{"clip", path + "_Dance2.vrma"}, {"start", 4.0}, {"duration", 4.0}}})}},
                  {{"type", "audio"},
                   {"name", "Music"},
                   {"clips", ojson::array({{{"clip", path + "_Music.wav"},
                                            {"start", 0.0},
                                            {"duration", 8.0},
                                            {"volume", 1.0}}})}},
                  {{"type", "marker"}, {"name", "Markers"}, {"markers", markers}}})}};
        w.Json(path + ".timeline.json", "timeline", timeline, sp.assetName);
        ojson tmpl = {{"name", path.substr(path.rfind('/') + 1)},
                      {"components", ojson::array({{{"type", "PlayableDirector"},
                                                    {"fields",
                                                     {{"playableAsset", {{"resource", path + ".timeline"}}},
                                                      {"playOnAwake", false},
                                                      {"extrapolationMode", 2}}}}})}};
        // The template's director names the timeline by its path without .json, so both files must
        // share the same base path.
        w.Json(path + ".json", "template", tmpl, sp.assetName);
    }

    for (size_t i = 0; i < backgrounds.size(); ++i) {
        std::uint32_t h = Hash(backgrounds[i].assetName);
        glm::vec3 top = Hsv(Unit(h, 0), 0.4f, 0.9f), bottom = Hsv(Unit(h, 1), 0.6f, 0.35f);
        // Works in fractions of the picture, not pixels, so that one function serves both sizes
        // written below.
        auto picture = [&](float x, float y) {
            glm::vec3 c = glm::mix(top, bottom, y);
            // The slant comes from adding y. At x = 0.0625, y = 0.75 the sum is 0.5 + 1.5 = 2.0,
            // whose remainder 0 is on a line, and the colour drops to 92 percent.
            float stripe = std::fmod(x * 8.0f + y * 2.0f, 1.0f) < 0.06f ? 0.08f : 0.0f;  // a floor grid
            if (y > 0.7f) c *= 1.0f - stripe;
            return glm::vec4(c, 1.0f);
        };
        w.Bytes("Backgrounds/" + backgrounds[i].assetName + ".png", "background", MakePng(320, 180, picture),
                backgrounds[i].assetName);
        // A background's thumbnail is the same picture, small.
        if (!backgrounds[i].thumbnail.empty())
            w.Bytes("Thumbnails/" + backgrounds[i].thumbnail + ".png", "thumbnail", MakePng(160, 90, picture),
                    backgrounds[i].assetName);
    }
    // The event number sets the hues: event 1 blends from 0.15 to 0.55, event 3 from 0.45 to 0.85.
    for (int e = 1; e <= 3; ++e) {
        glm::vec3 a = Hsv(0.15f * static_cast<float>(e), 0.6f, 0.95f),
                  b = Hsv(0.15f * static_cast<float>(e) + 0.4f, 0.5f, 0.6f);
        w.Bytes("Events/event_" + std::to_string(e) + ".png", "event",
                MakePng(256, 128, [&](float x, float y) {
                    // fmod keeps the sign of its input, so the corner where y exceeds 3x is
                    // negative and takes the bright value.
                    float band = std::fmod(x * 3.0f - y, 1.0f) < 0.5f ? 1.0f : 0.85f;
                    return glm::vec4(glm::mix(a, b, x) * band, 1.0f);
                }));
    }
    // Thumbnails wait for the renderer's offscreen capture; see the report of this tool's README.
    ojson manifest = {{"generator", "samplegen"}, {"files", w.files}};
    std::string text = manifest.dump(2) + "\n";
    // Written directly, as the manifest does not list itself, and last, so that it holds the
    // entries of the whole run.
    WriteFile((out / "manifest.json").string(), std::vector<std::uint8_t>(text.begin(), text.end()));
}

}  // namespace samplegen

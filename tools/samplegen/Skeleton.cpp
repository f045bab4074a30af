/*
 * Lays out the T-pose joints of a sample body from its proportions. MakeSkeleton works up from the
 * hips to the head, then adds an arm, a hand and a leg for each side, with positions absolute in
 * metres. Each joint is added after its parent, so a parent's index is lower than its children's
 * and one forward pass can process the list. FindBone then looks joints up by their VRM name.
 */
#include "tools/samplegen/Skeleton.h"

namespace samplegen {

// Returns the first match, or -1 if there is none, which must be checked before using it as an
// index.
int FindBone(const std::vector<BoneDef>& bones, const std::string& humanBone) {
    for (size_t i = 0; i < bones.size(); ++i)
        if (bones[i].humanBone == humanBone) return static_cast<int>(i);
    return -1;
}

std::vector<BoneDef> MakeSkeleton(const BodyShape& s) {
    std::vector<BoneDef> b;
    // Returns the new joint's index for its children to use as parent. The node name is the bone
    // name with a capital: leftHand becomes LeftHand.
    auto add = [&](const std::string& human, int parent, glm::vec3 pos) {
        std::string name =
            human.empty() ? "J" : std::string(1, static_cast<char>(std::toupper(human[0]))) + human.substr(1);
        b.push_back({name, human, parent, pos});
        return static_cast<int>(b.size() - 1);
    };
    float H = s.height;
    // The divisor damps the leg scale: 1.0 gives 0.5 H, while 1.05 gives about 0.512 H instead of
    // 0.525 H.
    float legTop = 0.50f * H * s.legScale / (0.5f * s.legScale + 0.5f);
    int hips = add("hips", -1, {0, legTop + 0.02f * H, 0});
    int spine = add("spine", hips, {0, legTop + 0.07f * H, 0});
    int chest = add("chest", spine, {0, legTop + 0.14f * H, 0});
    int upperChest = add("upperChest", chest, {0, legTop + 0.21f * H, 0});
    float shoulderY = legTop + 0.27f * H;
    int neck = add("neck", upperChest, {0, shoulderY + 0.02f * H, 0});
    float headY = shoulderY + 0.055f * H;
    int head = add("head", neck, {0, headY, 0});
    float hs = 0.13f * H * s.headScale;  // head height
    // Face offsets are written for a 1.55 m body, where k is 1 at normal head scale.
    float k = H / 1.55f * s.headScale;
    add("leftEye", head, {0.03f * k, headY + 0.45f * hs, 0.06f * k});
    add("rightEye", head, {-0.03f * k, headY + 0.45f * hs, 0.06f * k});
    add("jaw", head, {0, headY + 0.15f * hs, 0.02f * k});
    // The left side is +x, so x mirrors the offsets for the right.
    for (int side = 0; side < 2; ++side) {
        float x = side == 0 ? 1.0f : -1.0f;
        std::string L = side == 0 ? "left" : "right";
        int shoulder = add(L + "Shoulder", upperChest, {x * 0.02f * H, shoulderY, 0});
        float ua = 0.17f * H * s.armScale, la = 0.15f * H * s.armScale;
        // With the default shape the shoulder is at 0.15, the elbow at 0.4135 and the wrist at
        // 0.646.
        float ux = s.shoulderWidth * 0.5f;
        int upper = add(L + "UpperArm", shoulder, {x * ux, shoulderY, 0});
        int lower = add(L + "LowerArm", upper, {x * (ux + ua), shoulderY, 0});
        int hand = add(L + "Hand", lower, {x * (ux + ua + la), shoulderY, 0});
        // Must be a copy: the add calls below grow b, which may move its elements.
        glm::vec3 hp = b[static_cast<size_t>(hand)].position;
        float f = 0.025f * H / 1.55f * s.armScale;
        // Thumb forward and out, fingers along the arm.
        int t1 = add(L + "ThumbMetacarpal", hand, hp + glm::vec3(x * 0.01f, -0.005f, 0.02f));
        int t2 = add(L + "ThumbProximal", t1, hp + glm::vec3(x * (0.01f + f), -0.008f, 0.035f));
        add(L + "ThumbDistal", t2, hp + glm::vec3(x * (0.01f + 1.8f * f), -0.01f, 0.045f));
        const char* fingers[] = {"Index", "Middle", "Ring", "Little"};
        for (int k = 0; k < 4; ++k) {
            // Runs from 0.015 for the index finger to -0.015 for the little one, front to back.
            float z = 0.015f - 0.01f * k;
            glm::vec3 base = hp + glm::vec3(x * 0.07f * s.armScale, 0, z);
            int p1 = add(L + fingers[k] + "Proximal", hand, base);
            int p2 = add(L + fingers[k] + "Intermediate", p1, base + glm::vec3(x * f, 0, 0));
            add(L + fingers[k] + "Distal", p2, base + glm::vec3(x * 1.8f * f, 0, 0));
        }
        float lx = x * s.hipWidth * 0.5f;
        int upLeg = add(L + "UpperLeg", hips, {lx, legTop, 0});
        // The knee sits 5 mm forward, so the leg is not perfectly straight.
        int lowLeg = add(L + "LowerLeg", upLeg, {lx, legTop * 0.52f, 0.005f});
        int foot = add(L + "Foot", lowLeg, {lx, 0.07f * H * 0.5f, 0});
        add(L + "Toes", foot, {lx, 0.012f, 0.1f * H / 1.55f});
    }
    (void)neck;
    return b;
}

}  // namespace samplegen

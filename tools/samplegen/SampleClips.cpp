/*
 * Defines the sample animations as functions of time instead of stored keyframes. Each clip
 * builder returns a ClipSpec whose pose function fills a ClipPose with bone rotations and a hips
 * offset for a time t; some add expression curves. The pose functions usually call ArmsDown first
 * and then overwrite single bones, so the order of assignments matters. They outlive the builder
 * call, which is why parameters are captured by value. Ramp supplies the eased transitions, and
 * products of two ramps make movements that rise, hold and fade.
 */
#include "tools/samplegen/SampleClips.h"

#include <cmath>

namespace samplegen {
namespace {
constexpr float kTau = 6.2831853f;
const glm::vec3 X(1, 0, 0), Y(0, 1, 0), Z(0, 0, 1);

// Arms from the T pose down to the sides; the body's left arm points to +x.
void ArmsDown(ClipPose& p, float degrees, float elbow) {
    // Left and right take opposite signs because the arms mirror each other. At 0 degrees they
    // stay level in the T pose, so a negative value for degrees raises them above the shoulders.
    p.rotations["leftUpperArm"] = Rot(Z, -degrees);
    p.rotations["rightUpperArm"] = Rot(Z, degrees);
    p.rotations["leftLowerArm"] = Rot(Y, elbow);
    p.rotations["rightLowerArm"] = Rot(Y, -elbow);
}
void Fingers(ClipPose& p, float curl) {
    for (const char* side : {"left", "right"}) {
        // The sign matches the one ArmsDown uses for each upper arm, so the fingers curl towards
        // the same side as the lowered arm. The thumbs get no rotation.
        float s = std::string(side) == "left" ? -1.0f : 1.0f;
        for (const char* f : {"Index", "Middle", "Ring", "Little"})
            for (const char* j : {"Proximal", "Intermediate", "Distal"})
                p.rotations[std::string(side) + f + j] = Rot(Z, s * curl);
    }
}
// Eases with zero slope at 0 and 1, so movements start and stop without a jerk: 0.25 gives about
// 0.16, 0.5 gives 0.5.
float Smooth(float t) {
    return t * t * (3 - 2 * t);
}
float Ramp(float t, float a, float b) {
    // The two early results keep Smooth's input within 0 to 1 and avoid dividing by zero when a
    // equals b. Ramp(0.3, 0, 0.6) is 0.5.
    return t <= a ? 0.0f : t >= b ? 1.0f : Smooth((t - a) / (b - a));
}
}  // namespace

ClipSpec IdleClip(bool male) {
    ClipSpec c;
    c.name = male ? "IdleMale" : "Idle";
    c.length = 4;
    c.loop = true;
    c.pose = [male](float t, ClipPose& p) {
        // One full sine over the clip's length of 4, so the breathing values at the end meet those
        // at the start when the clip loops.
        float b = std::sin(t / 4 * kTau);
        ArmsDown(p, male ? 78.0f : 72.0f, male ? 8.0f : 12.0f);
        Fingers(p, 15);
        p.rotations["spine"] = Rot(X, 1.5f * b);
        p.rotations["chest"] = Rot(X, 1.0f * b);
        // At half the rate the sine covers half a wave: the head turns 3 degrees to one side by t
        // = 2 and is back at 0 at t = 4.
        p.rotations["head"] = Rot(Y, 3.0f * std::sin(t / 4 * kTau * 0.5f));
        p.rotations["hips"] = Rot(Y, male ? 0.0f : 2.0f * b);
        p.hipsOffset = {0, 0.005f * b, 0};
    };
    return c;
}

ClipSpec FeedInClip(bool male) {
    ClipSpec c;
    c.name = male ? "FeedInMale" : "FeedIn";
    c.length = 2.0f;
    c.pose = [male](float t, ClipPose& p) {
        float u = Ramp(t, 0, 0.6f);
        ArmsDown(p, 72.0f, 10.0f);
        // The right arm rises and waves.
        float wave = std::sin(t * kTau * 1.5f) * u;
        // Replaces the right arm that ArmsDown set. It starts at the same 72 degrees and ends at
        // -58, or -38 for the male clip, which is above level.
        p.rotations["rightUpperArm"] = Rot(Z, 72.0f - (male ? 110.0f : 130.0f) * u);
        // wave is scaled by u, so the waving grows in as the arm rises. At 1.5 swings per unit of
        // t it also passes through 0 at the end, t = 2.
        p.rotations["rightLowerArm"] = Rot(Y, -10.0f - 30.0f * u) * Rot(Z, 20.0f * wave);
        p.rotations["head"] = Rot(Z, -6.0f * u);
        p.hipsOffset = {0, 0, 0.05f * (1 - u)};
    };
    c.expressions["happy"] = [](float t) { return Ramp(t, 0.2f, 0.8f); };
    return c;
}

ClipSpec TouchClip(bool male) {
    ClipSpec c;
    c.name = male ? "TouchMale" : "Touch";
    c.length = 2.5f;
    c.pose = [male](float t, ClipPose& p) {
        // Rises until 0.5, holds at 1 until 2.0 and falls back to 0 at 2.5, the clip's length, so
        // the pose ends where it began.
        float u = Ramp(t, 0, 0.5f) * (1 - Ramp(t, 2.0f, 2.5f));
        ArmsDown(p, 72.0f - 20.0f * u, 10.0f + (male ? 40.0f : 80.0f) * u);
        p.rotations["spine"] = Rot(X, 6.0f * u);
        p.rotations["head"] = Rot(Z, (male ? 4.0f : 10.0f) * u) * Rot(X, 8.0f * u);
        // The absolute value makes the hips dip twice per unit of t and never rise above their
        // rest height.
        p.hipsOffset = {0, -0.02f * u * std::fabs(std::sin(t * kTau)), 0};
    };
    c.expressions["happy"] = [](float t) { return Ramp(t, 0.1f, 0.5f) * (1 - Ramp(t, 2.0f, 2.5f)); };
    return c;
}

// Equals the modulus in PoseClip; adding a pose means changing both, or the new index wraps to an
// old pose. MotionCount and MotionClip are tied in the same way.
int PoseCount() {
    return 4;
}
int MotionCount() {
    return 4;
}

ClipSpec PoseClip(int index, const std::string& name) {
    ClipSpec c;
    c.name = name;
    c.length = 1;
    // Ignores the time, so the pose holds still for the whole clip. Indices wrap: 5 gives the same
    // pose as 1.
    c.pose = [index](float, ClipPose& p) {
        switch (index % 4) {
            case 0:  // standing
                ArmsDown(p, 75, 5);
                break;
            case 1:  // waving the right hand
                ArmsDown(p, 75, 5);
                p.rotations["rightUpperArm"] = Rot(Z, -55);
                p.rotations["rightLowerArm"] = Rot(Y, -20) * Rot(Z, -40);
                break;
            case 2:  // peace sign by the face
                ArmsDown(p, 75, 5);
                p.rotations["rightUpperArm"] = Rot(Z, 40) * Rot(Y, -50);
                p.rotations["rightLowerArm"] = Rot(Y, -120);
                // Folds just the ring and little fingers; the index and middle fingers get no
                // rotation and so stay extended.
                p.rotations["rightRingProximal"] = Rot(Z, 80);
                p.rotations["rightLittleProximal"] = Rot(Z, 80);
                p.rotations["head"] = Rot(Z, -8);
                break;
            default:  // hands on the hips
                // Sets all four arm bones itself, so ArmsDown isn't needed here.
                p.rotations["leftUpperArm"] = Rot(Z, -55) * Rot(Y, 30);
                p.rotations["rightUpperArm"] = Rot(Z, 55) * Rot(Y, -30);
                p.rotations["leftLowerArm"] = Rot(Y, 80);
                p.rotations["rightLowerArm"] = Rot(Y, -80);
                p.rotations["hips"] = Rot(Z, 4);
                break;
        }
    };
    if (index % 4 == 2) c.expressions["happy"] = [](float) { return 1.0f; };
    return c;
}

ClipSpec MotionClip(int index, const std::string& name) {
    ClipSpec c;
    c.name = name;
    switch (index % 4) {
        case 0:  // a bow
            c.length = 3;
            c.pose = [](float t, ClipPose& p) {
                // Bent fully from 1.2 to 1.8 and upright again by 2.7, leaving a short rest before
                // the end at 3.
                float u = Ramp(t, 0.3f, 1.2f) * (1 - Ramp(t, 1.8f, 2.7f));
                ArmsDown(p, 78, 5);
                p.rotations["spine"] = Rot(X, 25 * u);
                p.rotations["chest"] = Rot(X, 15 * u);
                p.rotations["head"] = Rot(X, 10 * u);
            };
            break;
        case 1:  // a jump
            c.length = 2;
            c.pose = [](float t, ClipPose& p) {
                // Two separate pulses: the take-off crouch peaks at 0.4 and the landing crouch at
                // 1.4. Both are 0 between 0.6 and 1.2, exactly when air is active, so the two
                // never mix.
                float crouch = Ramp(t, 0, 0.4f) * (1 - Ramp(t, 0.4f, 0.6f)) +
                               Ramp(t, 1.2f, 1.4f) * (1 - Ramp(t, 1.4f, 1.8f));
                // Half a sine wave, 0 at both ends and 1 at t = 0.9, where the hips are 0.25 up
                // and the arms reach 75 - 100 = -25 degrees, above level.
                float air = t > 0.6f && t < 1.2f ? std::sin((t - 0.6f) / 0.6f * 3.14159f) : 0.0f;
                ArmsDown(p, 75 - 100 * air, 5);
                p.rotations["leftUpperLeg"] = Rot(X, -40 * crouch);
                p.rotations["rightUpperLeg"] = Rot(X, -40 * crouch);
                p.rotations["leftLowerLeg"] = Rot(X, 70 * crouch);
                p.rotations["rightLowerLeg"] = Rot(X, 70 * crouch);
                p.hipsOffset = {0, -0.12f * crouch + 0.25f * air, 0};
            };
            c.expressions["surprised"] = [](float t) {
                return Ramp(t, 0.5f, 0.7f) * (1 - Ramp(t, 1.2f, 1.5f));
            };
            break;
        case 2:  // walking forward four steps (root motion)
            c.length = 3;
            c.pose = [](float t, ClipPose& p) {
                // One cycle takes 1.5, so the length of 3 holds two cycles, with a step in each
                // half cycle.
                float s = std::sin(t / 1.5f * kTau);
                ArmsDown(p, 78, 5);
                p.rotations["leftUpperArm"] = Rot(Z, -78) * Rot(X, -20 * s);
                p.rotations["rightUpperArm"] = Rot(Z, 78) * Rot(X, 20 * s);
                p.rotations["leftUpperLeg"] = Rot(X, -25 * s);
                p.rotations["rightUpperLeg"] = Rot(X, 25 * s);
                // Clamping at 0 bends one knee at a time, in the half cycle when its own thigh has
                // a negative X angle, and keeps the knee from bending backwards.
                p.rotations["leftLowerLeg"] = Rot(X, 20 * std::max(0.0f, s));
                p.rotations["rightLowerLeg"] = Rot(X, 20 * std::max(0.0f, -s));
                // The forward offset grows steadily and isn't reset, ending at 0.4 * 3 = 1.2.
                p.hipsOffset = {0, 0.01f * std::fabs(s), 0.4f * t};
            };
            break;
        default:  // a turn on the spot with the arms out
            c.length = 4;
            c.pose = [](float t, ClipPose& p) {
                // The turn runs inside the span in which the arms open and close, and ends at 360
                // degrees, the facing it started from.
                float u = Ramp(t, 0.2f, 3.8f);
                float open = Ramp(t, 0, 0.5f) * (1 - Ramp(t, 3.5f, 4.0f));
                ArmsDown(p, 75 - 60 * open, 5);
                p.rotations["hips"] = Rot(Y, 360 * u);
            };
            c.expressions["happy"] = [](float t) { return Ramp(t, 0, 0.5f) * (1 - Ramp(t, 3.5f, 4.0f)); };
            break;
    }
    return c;
}

ClipSpec DanceClip(int part) {
    ClipSpec c;
    c.name = "Dance" + std::to_string(part + 1);
    c.length = 4;
    c.pose = [part](float t, ClipPose& p) {
        // beat makes four full waves in the clip and sway two, so both are 0 at the start and at
        // the end. Part 0 moves the arms on the beat, from 20 to 100 degrees; other parts follow
        // the slower sway, from -10 to 50.
        float beat = std::sin(t * kTau);
        float sway = std::sin(t * kTau * 0.5f);
        ArmsDown(p, part == 0 ? 60 - 40 * beat : 20 + 30 * sway, 20);
        p.rotations["hips"] = Rot(Y, 15 * sway);
        p.rotations["spine"] = Rot(Z, 5 * beat);
        p.rotations["head"] = Rot(Z, -6 * beat);
        // Lifts the left leg in part 1 alone, and just on the positive half of each beat.
        p.rotations["leftUpperLeg"] = Rot(X, part == 1 ? -15 * std::max(0.0f, beat) : 0.0f);
        p.hipsOffset = {0.03f * sway, -0.02f * std::fabs(beat), 0};
    };
    c.expressions["happy"] = [](float) { return 0.8f; };
    return c;
}

}  // namespace samplegen

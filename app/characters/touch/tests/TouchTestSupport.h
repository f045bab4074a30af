#pragma once

#include <cmath>
#include <vector>

#include "app/characters/CharacterVrm.h"
#include "app/characters/CharacterVrmDisplayBase.h"
#include "app/characters/touch/DoubleTapGesture.h"
#include "app/characters/touch/GestureHost.h"
#include "app/characters/touch/GestureRecognizer.h"
#include "app/characters/touch/PanGesture.h"
#include "app/characters/touch/ScaleGesture.h"
#include "app/characters/touch/ScaleGestureRecognizer.h"
#include "app/characters/touch/TapGesture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace touchtest {

// A recognizer held in a chosen state, so the records the detector would
// forward can be made through their own factories.
class HeldRecognizer : public mirova::GestureRecognizer {
public:
    void Hold(mirova::GestureRecognizerState state, glm::vec2 delta, glm::vec2 focus = glm::vec2(0.0f)) {
        SetDelta(delta);
        SetFocus(focus);
        SetState(state);
    }

protected:
    void ProcessTouches(const std::vector<engine::Touch>&) override {}
};

inline mirova::PanGesture Pan(float deltaX) {
    HeldRecognizer r;
    r.Hold(mirova::GestureRecognizerState::Executing, {deltaX, 0.0f});
    return mirova::PanGesture::InstanceByGestureRecognizer(r);
}
// A pinch record with this multiplier, from a real pinch recognizer fed two
// fingers that spread (or close) by that factor.
inline mirova::ScaleGesture Scale(float multiplier) {
    mirova::ScaleGestureRecognizer r;
    if (multiplier != 1.0f) {
        mirova::GestureHost host;
        auto finger = [](int id, engine::TouchPhase phase, float x) {
            engine::Touch t;
            t.fingerId = id;
            t.phase = phase;
            t.position = t.startPosition = {x, 0.0f};
            return t;
        };
        const float d = 10000.0f;
        r.Process({finger(1, engine::TouchPhase::Began, 0.0f), finger(2, engine::TouchPhase::Began, d)},
                  host);
        r.Process({finger(1, engine::TouchPhase::Moved, 0.0f),
                   finger(2, engine::TouchPhase::Moved, d * multiplier)},
                  host);
    }
    return mirova::ScaleGesture::InstanceByGestureRecognizer(r);
}
inline mirova::TapGesture Tap(glm::vec2 focus) {
    HeldRecognizer r;
    r.Hold(mirova::GestureRecognizerState::Ended, {0.0f, 0.0f}, focus);
    return mirova::TapGesture::InstanceByGestureRecognizer(r);
}
inline mirova::DoubleTapGesture TwoFinger(mirova::GestureRecognizerState state, glm::vec2 focus) {
    HeldRecognizer r;
    r.Hold(state, {0.0f, 0.0f}, focus);
    return mirova::DoubleTapGesture::InstanceByGestureRecognizer(r);
}

// A scene viewport built on the real base: the camera rig is the base's own,
// set the way a scene file sets it.
class TestViewport : public mirova::CharacterVrmDisplayBase {
public:
    // node (translation) -> rotate -> pitch -> yaw -> camera at local z = `distance`.
    // The pitch pivot sits above the yaw pivot, so a reset that levels the
    // pitch in world space and then zeroes the yaw brings the view home.
    void BuildRig(float distance) {
        auto* node = engine::GameObject::Create("CameraPositionMover", GetTransform());
        auto* rotate = engine::GameObject::Create("CameraRotate", node->GetTransform());
        auto* pitch = engine::GameObject::Create("CameraRotateX", rotate->GetTransform());
        auto* yaw = engine::GameObject::Create("CameraRotateY", pitch->GetTransform());
        auto* cam = engine::GameObject::Create("Camera", yaw->GetTransform());
        cam->GetTransform()->SetLocalPosition({0.0f, 0.0f, distance});
        cameraPositionMover = engine::Ref<engine::Transform>(node->GetTransform());
        cameraRotate = engine::Ref<engine::Transform>(rotate->GetTransform());
        cameraRotateY = engine::Ref<engine::Transform>(yaw->GetTransform());
        cameraRotateX = engine::Ref<engine::Transform>(pitch->GetTransform());
        camera = engine::Ref<engine::Camera>(cam->AddComponent<engine::Camera>());
    }
    // An AR viewport: the AR camera stands outside the viewport.
    void UseCamera(engine::Camera* arCamera) { camera = engine::Ref<engine::Camera>(arCamera); }
    mirova::CharacterVrm* ShowCharacter() {
        auto* go = engine::GameObject::Create("CharacterVrm", GetTransform());
        auto* character = go->AddComponent<mirova::CharacterVrm>();
        SetDisplayCharacterVrm(character);
        return character;
    }
};

// The turn of `q` about world up, in degrees (-180..180].
inline float YawDegrees(const glm::quat& q) {
    glm::vec3 f = q * glm::vec3(0, 0, 1);
    return glm::degrees(std::atan2(f.x, f.z));
}

}  // namespace touchtest

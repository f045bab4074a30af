/*
 * Marks the root of the camera's hierarchy, not just the camera's own object, to survive scene
 * loads, then publishes the component through CommonDataProvider.
 */
#include "app/ui/MainCamera.h"

#include "app/frame/CommonDataProvider.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace mirova {

void MainCamera::Start() {
    engine::DontDestroyOnLoad(GetTransform()->Root()->GetGameObject());
    CommonDataProvider::Instance().MainCamera = engine::Ref<MainCamera>(this);
}

void MainCamera::VisitFields(engine::FieldVisitor& v) {
    v.Field("camera", camera);
}

}  // namespace mirova

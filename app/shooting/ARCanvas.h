#pragma once

#include "app/shooting/ARPlaneDetection.h"
#include "app/shooting/BaseCameraCanvas.h"

namespace mirova {

// The AR scene's canvas, with the plane-detection panel besides the shared views.
class ARCanvas : public BaseCameraCanvas<ARCanvas> {
public:
    engine::Ref<ARPlaneDetection> arPlaneDetection;

    ARPlaneDetection* GetARPlaneDetection() { return arPlaneDetection.Get(); }

    void VisitFields(engine::FieldVisitor& v) override {
        BaseCameraCanvas<ARCanvas>::VisitFields(v);
        v.Field("arPlaneDetection", arPlaneDetection);
    }
};

}  // namespace mirova

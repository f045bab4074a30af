/*
 * Wraps one ECameraDrawerMenuType value so that callers can make, change and test a drawer tab
 * without naming the enum. The InstanceFor methods return fresh values, the SetTo methods change
 * one in place, and the Is methods test it. Objects share nothing, so changing one leaves its
 * copies alone.
 */
#pragma once

#include "app/shooting/ECameraDrawerMenuType.h"

namespace mirova {

// A drawer tab as a value; compare with IsSame.
class CameraDrawerMenuType {
public:
    // ARDataProvider and CameraDataProvider both take their first tab from this through
    // InstanceForDefault(), so a change here affects both.
    static constexpr ECameraDrawerMenuType DEFAULT_SELECTED_CAMERA_DRAWER_MENU_TYPE =
        ECameraDrawerMenuType::Pose;

    // Explicit, so a bare enum value does not silently become a tab. There is no default
    // constructor, so a tab must be chosen.
    explicit CameraDrawerMenuType(ECameraDrawerMenuType type) : type(type) {}

    static CameraDrawerMenuType InstanceForDefault() {
        return CameraDrawerMenuType(DEFAULT_SELECTED_CAMERA_DRAWER_MENU_TYPE);
    }
    static CameraDrawerMenuType InstanceForFacial() {
        return CameraDrawerMenuType(ECameraDrawerMenuType::Facial);
    }
    static CameraDrawerMenuType InstanceForPose() {
        return CameraDrawerMenuType(ECameraDrawerMenuType::Pose);
    }
    static CameraDrawerMenuType InstanceForMotion() {
        return CameraDrawerMenuType(ECameraDrawerMenuType::Motion);
    }
    static CameraDrawerMenuType InstanceForSpecial() {
        return CameraDrawerMenuType(ECameraDrawerMenuType::Special);
    }
    static CameraDrawerMenuType InstanceForBackGround() {
        return CameraDrawerMenuType(ECameraDrawerMenuType::BackGround);
    }

    ECameraDrawerMenuType ToEnum() const { return type; }
    void SetType(const CameraDrawerMenuType& other) { type = other.type; }
    void SetToFacial() { type = ECameraDrawerMenuType::Facial; }
    void SetToPose() { type = ECameraDrawerMenuType::Pose; }
    void SetToMotion() { type = ECameraDrawerMenuType::Motion; }
    void SetToSpecial() { type = ECameraDrawerMenuType::Special; }
    void SetToBackGround() { type = ECameraDrawerMenuType::BackGround; }

    bool IsFacial() const { return type == ECameraDrawerMenuType::Facial; }
    bool IsPose() const { return type == ECameraDrawerMenuType::Pose; }
    bool IsMotion() const { return type == ECameraDrawerMenuType::Motion; }
    bool IsSpecial() const { return type == ECameraDrawerMenuType::Special; }
    bool IsBackGround() const { return type == ECameraDrawerMenuType::BackGround; }
    // Compares the enum values, so two separate InstanceForPose() results are the same.
    bool IsSame(const CameraDrawerMenuType& other) const { return type == other.type; }

private:
    ECameraDrawerMenuType type;
};

}  // namespace mirova

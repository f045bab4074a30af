#pragma once

#include "app/home/EHomeMenuType.h"

namespace mirova {

// The current home menu as a value. It has no equality of its own: callers
// compare kinds with IsSame, and an observable property holding it notifies
// on every store, even of the same kind.
class HomeMenuType {
public:
    static constexpr EHomeMenuType DEFAULT_SELECTED_HOME_MENU_TYPE = EHomeMenuType::Home;

    explicit HomeMenuType(EHomeMenuType type) : type(type) {}

    static HomeMenuType InstanceForDefault() { return HomeMenuType(DEFAULT_SELECTED_HOME_MENU_TYPE); }
    static HomeMenuType InstanceForHome() { return HomeMenuType(EHomeMenuType::Home); }
    static HomeMenuType InstanceForCharacter() { return HomeMenuType(EHomeMenuType::Character); }
    static HomeMenuType InstanceForVideo() { return HomeMenuType(EHomeMenuType::Video); }
    static HomeMenuType InstanceForShop() { return HomeMenuType(EHomeMenuType::Shop); }
    static HomeMenuType InstanceForMenu() { return HomeMenuType(EHomeMenuType::Menu); }
    static HomeMenuType InstanceForArScene() { return HomeMenuType(EHomeMenuType::ArScene); }
    static HomeMenuType InstanceForCameraScene() { return HomeMenuType(EHomeMenuType::CameraScene); }

    EHomeMenuType ToEnum() const { return type; }

    bool IsHome() const { return type == EHomeMenuType::Home; }
    bool IsCharacter() const { return type == EHomeMenuType::Character; }
    bool IsVideo() const { return type == EHomeMenuType::Video; }
    bool IsShop() const { return type == EHomeMenuType::Shop; }
    bool IsMenu() const { return type == EHomeMenuType::Menu; }
    bool IsArScene() const { return type == EHomeMenuType::ArScene; }
    bool IsCameraScene() const { return type == EHomeMenuType::CameraScene; }
    bool IsSame(const HomeMenuType& other) const { return type == other.type; }

private:
    EHomeMenuType type;
};

}  // namespace mirova

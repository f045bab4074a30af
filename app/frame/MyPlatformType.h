#pragma once

#include <cstdint>

namespace mirova {

enum class PlatformType : std::int32_t { IPhonePlayer = 1, Android = 2, PcAndOther = 3 };

// The device's platform as the server and the asset folders know it. Made
// from the device profile: iOS gives IPhonePlayer, every other platform
// Android, so PcAndOther never comes from the constructor.
class MyPlatformType {
public:
    MyPlatformType();
    explicit MyPlatformType(PlatformType platformType) : platformType(platformType) {}

    int ToInt() const { return static_cast<int>(platformType); }
    int GetValue() const { return ToInt(); }
    bool IsIphone() const { return platformType == PlatformType::IPhonePlayer; }
    bool IsAndroid() const { return platformType == PlatformType::Android; }
    bool IsPcAndOther() const { return platformType == PlatformType::PcAndOther; }

private:
    PlatformType platformType;
};

}  // namespace mirova

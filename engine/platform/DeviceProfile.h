#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The numbers follow the app's own platform type (1 iPhone, 2 Android, anything else other).
enum class PlatformKind { Other = 0, IOS = 1, Android = 2 };

// What the simulated device says about one permission.
enum class PermissionAnswer {
    Granted,             // already granted; a request returns at once
    Ask,                 // not granted yet; the request dialogue grants it
    Denied,              // the request dialogue refuses it (and will ask again next time)
    DeniedDontAskAgain,  // refused for good: requests answer at once, no dialogue
};

struct ScreenSize {
    int width = 0;
    int height = 0;
    bool operator==(const ScreenSize&) const = default;
};

// In screen pixels, origin at the bottom-left corner, y upwards.
struct SafeArea {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const SafeArea&) const = default;
};

// The device the app believes it runs on. The Linux desktop is kind Other; a profile made
// from a settings file or launch options lets the Android and iOS branches run here. One
// profile is current for the process (thread-safe); tests replace it with
// ScopedDeviceProfile.
struct DeviceProfile {
    PlatformKind platform = PlatformKind::Other;
    int androidSdkLevel = 0;  // 0 unless Android
    std::string appVersion = "1.0.0";
    std::string packageId = "org.mirova.app";
    std::string language = "en";        // ISO 639 code
    std::string cultureName = "en-US";  // language-REGION
    ScreenSize screen{1080, 1920};
    SafeArea safeArea{0, 0, 1080, 1920};
    PermissionAnswer defaultPermissionAnswer = PermissionAnswer::Ask;
    std::map<std::string, PermissionAnswer> permissions;  // keyed by PermissionKey()

    bool operator==(const DeviceProfile&) const = default;

    PermissionAnswer AnswerFor(std::string_view permission) const;

    // The desktop this process runs on: kind Other, language and culture from the locale
    // environment (LC_ALL, LC_MESSAGES, LANG), the rest at the defaults above.
    static DeviceProfile DesktopDefault();

    // Reads the settings file's JSON over `base` (fields the file leaves out keep base's
    // values). nullopt and the reason in *error when the text is not a valid profile.
    static std::optional<DeviceProfile> FromJson(std::string_view jsonText, const DeviceProfile& base,
                                                 std::string* error = nullptr);
    // Reads a settings file (at most 64 KiB).
    static std::optional<DeviceProfile> Load(const std::string& path, const DeviceProfile& base,
                                             std::string* error = nullptr);
    std::string ToJson() const;

    // Why this profile cannot describe a device, or nullopt when it can.
    std::optional<std::string> Validate() const;

    // The process-wide current profile (a copy). Starts as DesktopDefault().
    static DeviceProfile Current();
    static void SetCurrent(DeviceProfile profile);
    // Changes the current profile in place, under its lock (the permission stand-in records a
    // granted request this way, as the device would remember it).
    static void UpdateCurrent(const std::function<void(DeviceProfile&)>& change);
};

// Puts `profile` in place for the scope and the previous one back afterwards.
class ScopedDeviceProfile {
public:
    explicit ScopedDeviceProfile(DeviceProfile profile);
    ~ScopedDeviceProfile();
    ScopedDeviceProfile(const ScopedDeviceProfile&) = delete;
    ScopedDeviceProfile& operator=(const ScopedDeviceProfile&) = delete;

private:
    DeviceProfile previous_;
};

const char* ToString(PlatformKind kind);
const char* ToString(PermissionAnswer answer);
std::optional<PlatformKind> ParsePlatformKind(std::string_view text);
std::optional<PermissionAnswer> ParsePermissionAnswer(std::string_view text);

// The short key a permission is known by in a profile: "android.permission.CAMERA" and
// "camera" are both "camera"; "android.permission.POST_NOTIFICATIONS" is "notifications".
// Empty when the name is not a permission name (letters, digits, '_' and '.', at most 128).
std::string PermissionKey(std::string_view permission);

}  // namespace engine

/*
 * Builds, checks and stores the description of the simulated device. Settings text goes from Load
 * to FromJson, which gathers the given fields in a DeviceProfileChanges, applies them to a copy of
 * the base and returns the result only if Validate finds no fault. The current profile is one
 * process-wide object behind one mutex, handed out as copies, so a caller's copy does not follow
 * later changes. Permission names pass through PermissionKey both when stored from JSON and when
 * looked up, so the two sides agree on the spelling.
 */
#include "engine/platform/DeviceProfile.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/platform/DeviceProfileChanges.h"

namespace engine {

namespace {

using nlohmann::json;

// A function-local static is built on first use, so the lock works even for callers that run
// during static initialisation.
std::mutex& ProfileMutex() {
    static std::mutex m;
    return m;
}
// Callers hold ProfileMutex while they touch the returned reference. The locale environment is
// read once, at the first call; changing LANG later has no effect on the stored profile.
DeviceProfile& ProfileStorage() {
    static DeviceProfile profile = DeviceProfile::DesktopDefault();
    return profile;
}

std::string Lower(std::string_view s) {
    std::string out(s);
    // The unsigned char parameter matters: tolower is undefined for negative values, which bytes
    // above 127 have where char is signed.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}
std::string Upper(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::toupper(c); });
    return out;
}
// ASCII only and independent of the C locale, unlike std::isalpha, so the same profile is accepted
// on each machine. It also takes negative char values without harm.
bool IsAlpha(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsAlnum(char c) {
    return IsAlpha(c) || (c >= '0' && c <= '9');
}

// "ja_JP.UTF-8" -> ("ja", "ja-JP"); nullopt for C, POSIX and anything unreadable.
std::optional<std::pair<std::string, std::string>> FromLocale(std::string_view locale) {
    // The cut comes before the comparison with C, so "C.UTF-8" is recognised as C. "de_DE@euro"
    // becomes "de_DE".
    if (auto cut = locale.find_first_of(".@"); cut != std::string_view::npos) locale = locale.substr(0, cut);
    if (locale.empty() || locale == "C" || locale == "POSIX") return std::nullopt;
    // Without an underscore find gives npos and the whole text is the language: "ja" yields ("ja",
    // "ja").
    std::string_view lang = locale.substr(0, locale.find('_'));
    if (lang.size() < 2 || lang.size() > 3 || !std::all_of(lang.begin(), lang.end(), IsAlpha))
        return std::nullopt;
    std::string language = Lower(lang);
    std::string culture = language;
    if (auto u = locale.find('_'); u != std::string_view::npos) {
        std::string_view region = locale.substr(u + 1);
        // Digits are allowed because a region may be a three-digit area code: "es_419" gives
        // "es-419". A bad region rejects the whole locale instead of falling back to the language
        // alone.
        if (region.size() < 2 || region.size() > 3 || !std::all_of(region.begin(), region.end(), IsAlnum))
            return std::nullopt;
        culture += "-" + Upper(region);
    }
    return std::make_pair(language, culture);
}

// Accepts JSON integers only: 34.0 and "34" are both refused. On failure `out` keeps its value and
// the reason goes to *error if the caller gave one.
bool ReadInt(const json& j, const char* what, int& out, std::string* error) {
    if (!j.is_number_integer()) {
        if (error) *error = std::string("\"") + what + "\" must be an integer";
        return false;
    }
    // Read as a wide type so that the range test comes before the narrowing: 5000000000 is
    // reported as out of range instead of wrapping into some int. The bound also keeps sums such
    // as x + width in Validate far from the int limit.
    auto v = j.get<long long>();
    if (v < -1000000 || v > 1000000) {
        if (error) *error = std::string("\"") + what + "\" is out of range";
        return false;
    }
    out = static_cast<int>(v);
    return true;
}
bool ReadString(const json& j, const char* what, std::string& out, std::string* error) {
    if (!j.is_string()) {
        if (error) *error = std::string("\"") + what + "\" must be a string";
        return false;
    }
    out = j.get<std::string>();
    return true;
}
bool ReadAnswer(const json& j, const std::string& what, PermissionAnswer& out, std::string* error) {
    // The type test must come first, since get<std::string>() throws on a value that is not a
    // string.
    if (!j.is_string() || !ParsePermissionAnswer(j.get<std::string>())) {
        if (error) *error = "\"" + what + "\" must be one of granted, ask, denied, never";
        return false;
    }
    out = *ParsePermissionAnswer(j.get<std::string>());
    return true;
}
// Reads an object with exactly the given integer members.
template <std::size_t N>
bool ReadIntObject(const json& j, const char* what, const char* const (&names)[N], int* (&&outs)[N],
                   std::string* error) {
    // Two passes make the member set exact: the first refuses names that are not listed, the
    // second demands each listed one. On failure some of the outputs may already be written, so
    // callers pass a local object and drop it.
    if (!j.is_object()) {
        if (error) *error = std::string("\"") + what + "\" must be an object";
        return false;
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (std::find_if(std::begin(names), std::end(names), [&](const char* n) { return it.key() == n; }) ==
            std::end(names)) {
            if (error) *error = std::string("unknown field \"") + what + "." + it.key() + "\"";
            return false;
        }
    }
    for (std::size_t i = 0; i < N; ++i) {
        auto it = j.find(names[i]);
        if (it == j.end()) {
            if (error) *error = std::string("\"") + what + "." + names[i] + "\" is missing";
            return false;
        }
        if (!ReadInt(*it, names[i], *outs[i], error)) return false;
    }
    return true;
}

}  // namespace

// The words are those ParsePlatformKind reads back. A value outside the enum also comes out as
// "other".
const char* ToString(PlatformKind kind) {
    switch (kind) {
        case PlatformKind::IOS:
            return "ios";
        case PlatformKind::Android:
            return "android";
        case PlatformKind::Other:
            break;
    }
    return "other";
}

// These words are part of the settings format: ParsePermissionAnswer must accept each of them, or
// ToJson would write files that FromJson refuses.
const char* ToString(PermissionAnswer answer) {
    switch (answer) {
        case PermissionAnswer::Granted:
            return "granted";
        case PermissionAnswer::Ask:
            return "ask";
        case PermissionAnswer::Denied:
            return "denied";
        case PermissionAnswer::DeniedDontAskAgain:
            return "never";
    }
    return "ask";
}

std::optional<PlatformKind> ParsePlatformKind(std::string_view text) {
    std::string t = Lower(text);
    if (t == "ios") return PlatformKind::IOS;
    if (t == "android") return PlatformKind::Android;
    if (t == "other") return PlatformKind::Other;
    return std::nullopt;
}

// Case is ignored. The long form "denied-dont-ask-again" is only an accepted alias; ToString
// writes "never".
std::optional<PermissionAnswer> ParsePermissionAnswer(std::string_view text) {
    std::string t = Lower(text);
    if (t == "granted") return PermissionAnswer::Granted;
    if (t == "ask") return PermissionAnswer::Ask;
    if (t == "denied") return PermissionAnswer::Denied;
    if (t == "never" || t == "denied-dont-ask-again") return PermissionAnswer::DeniedDontAskAgain;
    return std::nullopt;
}

std::string PermissionKey(std::string_view permission) {
    constexpr std::string_view prefix = "android.permission.";
    if (permission.empty() || permission.size() > 128) return {};
    if (!std::all_of(permission.begin(), permission.end(),
                     [](char c) { return IsAlnum(c) || c == '_' || c == '.'; }))
        return {};
    // The prefix is compared with case, before lowering: "android.permission.CAMERA" loses its
    // first 19 characters and becomes "camera". Names with another prefix keep it, in lower case.
    std::string key = permission.substr(0, prefix.size()) == prefix ? Lower(permission.substr(prefix.size()))
                                                                    : Lower(permission);
    // The bare prefix leaves nothing behind and counts as no permission name.
    if (key.empty()) return {};
    // Several spellings share one entry, so a profile that sets "notifications" also answers for
    // "post_notifications".
    if (key == "post_notifications" || key == "notification") key = "notifications";
    return key;
}

// A name that is not in the map, or is not a valid permission name, normally gets the default
// answer. Nothing is reported.
PermissionAnswer DeviceProfile::AnswerFor(std::string_view permission) const {
    auto it = permissions.find(PermissionKey(permission));
    return it == permissions.end() ? defaultPermissionAnswer : it->second;
}

DeviceProfile DeviceProfile::DesktopDefault() {
    DeviceProfile p;
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        // A variable that is set but empty counts as unset, and the next one is tried.
        if (!v || !*v) continue;
        // The first variable that is set decides, as it does for the C library.
        if (auto lc = FromLocale(v)) {
            p.language = lc->first;
            p.cultureName = lc->second;
        }
        // Leaves the loop even when the locale was not usable: with LC_ALL=C and LANG=ja_JP.UTF-8
        // the language stays "en" and LANG is not consulted.
        break;
    }
    return p;
}

// Reports the first fault found, not all of them. The culture test relies on the language tested
// before it, and the safe area test on the screen size.
std::optional<std::string> DeviceProfile::Validate() const {
    // Android needs a level from 1 to 99. Other kinds may also have 0, the value ApplyTo gives
    // them when no level is named.
    if (platform == PlatformKind::Android ? (androidSdkLevel < 1 || androidSdkLevel > 99)
                                          : (androidSdkLevel < 0 || androidSdkLevel > 99))
        return "the Android SDK level " + std::to_string(androidSdkLevel) + " is out of range";
    if (appVersion.empty() || appVersion.size() > 64 ||
        !std::all_of(appVersion.begin(), appVersion.end(),
                     [](char c) { return IsAlnum(c) || c == '.' || c == '-' || c == '+' || c == '_'; }))
        return "the app version \"" + appVersion + "\" is not a version";
    {
        // Reverse-domain: at least two segments, each a letter followed by letters, digits or '_'.
        bool ok = !packageId.empty() && packageId.size() <= 255;
        int segments = 0;
        std::size_t start = 0;
        // The comparison is <= so that a trailing dot is caught: for "org.app." the last round
        // starts at 8, the length, sees an empty segment and fails. "app" passes the segment test
        // but counts only one segment.
        while (ok && start <= packageId.size()) {
            std::size_t dot = packageId.find('.', start);
            std::string_view seg = std::string_view(packageId).substr(
                start, dot == std::string::npos ? std::string::npos : dot - start);
            ok = !seg.empty() && IsAlpha(seg[0]) &&
                 std::all_of(seg.begin(), seg.end(), [](char c) { return IsAlnum(c) || c == '_'; });
            ++segments;
            if (dot == std::string::npos) break;
            start = dot + 1;
        }
        if (!ok || segments < 2) return "the package id \"" + packageId + "\" is not a reverse-domain name";
    }
    if (language.size() < 2 || language.size() > 8 || !std::all_of(language.begin(), language.end(), IsAlpha))
        return "the language \"" + language + "\" is not a language code";
    {
        // The culture's first part must be the language itself, without regard to case: "ja-JP"
        // fits "ja", while "en-US" does not. A culture without a dash is compared whole.
        bool ok = cultureName.size() <= 64 &&
                  Lower(cultureName.substr(0, cultureName.find('-'))) == Lower(language);
        std::size_t start = 0;
        // Each part between dashes needs one to eight letters or digits, as in "zh-Hant-TW". A
        // trailing dash leaves an empty last part and fails.
        while (ok) {
            std::size_t dash = cultureName.find('-', start);
            std::string_view tag =
                std::string_view(cultureName)
                    .substr(start, dash == std::string::npos ? std::string::npos : dash - start);
            ok = !tag.empty() && tag.size() <= 8 && std::all_of(tag.begin(), tag.end(), IsAlnum);
            if (dash == std::string::npos) break;
            start = dash + 1;
        }
        if (!ok)
            return "the culture name \"" + cultureName + "\" does not name a culture of \"" + language + "\"";
    }
    if (screen.width < 1 || screen.height < 1 || screen.width > 16384 || screen.height > 16384)
        return "the screen size " + std::to_string(screen.width) + "x" + std::to_string(screen.height) +
               " is out of range";
    // The edges may touch: 0 + 1080 on a screen 1080 wide passes. An area of zero width or height
    // passes too.
    if (safeArea.x < 0 || safeArea.y < 0 || safeArea.width < 0 || safeArea.height < 0 ||
        safeArea.x + safeArea.width > screen.width || safeArea.y + safeArea.height > screen.height)
        return "the safe area does not lie inside the screen";
    for (const auto& [key, answer] : permissions) {
        (void)answer;
        // AnswerFor looks up the normalised key, so an entry stored as "CAMERA" would never be
        // found; it is refused here instead of being silently ineffective.
        if (PermissionKey(key) != key) return "\"" + key + "\" is not a permission key";
    }
    return std::nullopt;
}

std::optional<DeviceProfile> DeviceProfile::FromJson(std::string_view jsonText, const DeviceProfile& base,
                                                     std::string* error) {
    // The last argument turns exceptions off; a syntax error then yields a discarded value, which
    // is tested next.
    json doc = json::parse(jsonText.begin(), jsonText.end(), nullptr, false);
    if (doc.is_discarded()) {
        if (error) *error = "the profile is not valid JSON";
        return std::nullopt;
    }
    if (!doc.is_object()) {
        if (error) *error = "the profile must be a JSON object";
        return std::nullopt;
    }
    // Collected apart from the base so that ApplyTo can tell a field that was given from one left
    // out. With only "platform": "android" over the desktop profile, the missing SDK level becomes
    // 34.
    DeviceProfileChanges c;
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const std::string& key = it.key();
        const json& v = it.value();
        if (key == "platform") {
            if (!v.is_string() || !ParsePlatformKind(v.get<std::string>())) {
                if (error) *error = "\"platform\" must be one of ios, android, other";
                return std::nullopt;
            }
            c.platform = ParsePlatformKind(v.get<std::string>());
        } else if (key == "android_sdk") {
            int n = 0;
            if (!ReadInt(v, "android_sdk", n, error)) return std::nullopt;
            c.androidSdkLevel = n;
        } else if (key == "app_version" || key == "package_id" || key == "language" ||
                   key == "culture_name") {
            std::string s;
            if (!ReadString(v, key.c_str(), s, error)) return std::nullopt;
            if (key == "app_version") c.appVersion = s;
            if (key == "package_id") c.packageId = s;
            if (key == "language") c.language = s;
            if (key == "culture_name") c.cultureName = s;
        } else if (key == "screen") {
            ScreenSize s;
            if (!ReadIntObject(v, "screen", {"width", "height"}, {&s.width, &s.height}, error))
                return std::nullopt;
            c.screen = s;
        } else if (key == "safe_area") {
            SafeArea a;
            if (!ReadIntObject(v, "safe_area", {"x", "y", "width", "height"},
                               {&a.x, &a.y, &a.width, &a.height}, error))
                return std::nullopt;
            c.safeArea = a;
        } else if (key == "default_permission") {
            PermissionAnswer a{};
            if (!ReadAnswer(v, "default_permission", a, error)) return std::nullopt;
            c.defaultPermissionAnswer = a;
        } else if (key == "permissions") {
            if (!v.is_object()) {
                if (error) *error = "\"permissions\" must be an object";
                return std::nullopt;
            }
            for (auto p = v.begin(); p != v.end(); ++p) {
                std::string pk = PermissionKey(p.key());
                if (pk.empty()) {
                    if (error) *error = "\"" + p.key() + "\" is not a permission name";
                    return std::nullopt;
                }
                PermissionAnswer a{};
                if (!ReadAnswer(p.value(), "permissions." + p.key(), a, error)) return std::nullopt;
                // Two spellings of one permission land on the same key and the later one wins.
                // JSON objects are iterated in key order here, not file order, so "camera"
                // overrides "android.permission.CAMERA".
                c.permissions[pk] = a;
            }
        } else {
            // A misspelt field would otherwise be ignored without a word.
            if (error) *error = "unknown field \"" + key + "\"";
            return std::nullopt;
        }
    }
    // The merged profile is checked as a whole, because fields that are fine alone may clash with
    // the base, such as a culture given without its language.
    DeviceProfile result = c.ApplyTo(base);
    if (auto why = result.Validate()) {
        if (error) *error = *why;
        return std::nullopt;
    }
    return result;
}

std::optional<DeviceProfile> DeviceProfile::Load(const std::string& path, const DeviceProfile& base,
                                                 std::string* error) {
    constexpr std::streamsize limit = 64 * 1024;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot open the device profile " + path;
        return std::nullopt;
    }
    // One byte more than the limit is requested, so a file of exactly 65536 bytes passes and a
    // longer one shows itself by filling the extra byte, without being read to its end.
    std::string text(static_cast<std::size_t>(limit) + 1, '\0');
    in.read(text.data(), limit + 1);
    // Only bad() signals an error here. A file shorter than the buffer sets the eof and fail bits,
    // which is the normal case.
    if (in.bad()) {
        if (error) *error = "cannot read the device profile " + path;
        return std::nullopt;
    }
    if (in.gcount() > limit) {
        if (error) *error = "the device profile " + path + " is larger than 64 KiB";
        return std::nullopt;
    }
    text.resize(static_cast<std::size_t>(in.gcount()));
    std::string why;
    // The reason is taken into a local first so that the path can be put before it.
    auto profile = FromJson(text, base, &why);
    if (!profile && error) *error = path + ": " + why;
    return profile;
}

std::string DeviceProfile::ToJson() const {
    // Made an object up front: with no permissions a default json value would be written as null,
    // which FromJson refuses.
    json perms = json::object();
    for (const auto& [k, v] : permissions) perms[k] = ToString(v);
    json doc = {
        {"platform", ToString(platform)},
        {"android_sdk", androidSdkLevel},
        {"app_version", appVersion},
        {"package_id", packageId},
        {"language", language},
        {"culture_name", cultureName},
        {"screen", {{"width", screen.width}, {"height", screen.height}}},
        {"safe_area",
         {{"x", safeArea.x}, {"y", safeArea.y}, {"width", safeArea.width}, {"height", safeArea.height}}},
        {"default_permission", ToString(defaultPermissionAnswer)},
        {"permissions", perms},
    };
    // dump throws on text that is not valid UTF-8. A profile that passed Validate holds only ASCII
    // strings, so this concerns unchecked ones.
    return doc.dump(2);
}

DeviceProfile DeviceProfile::Current() {
    std::lock_guard lock(ProfileMutex());
    return ProfileStorage();
}

// The profile is stored without a call to Validate; that is up to the caller. To alter single
// fields use UpdateCurrent, since Current followed by SetCurrent can overwrite a change another
// thread made in between.
void DeviceProfile::SetCurrent(DeviceProfile profile) {
    std::lock_guard lock(ProfileMutex());
    ProfileStorage() = std::move(profile);
}

// `change` runs with the mutex held, and the mutex is not recursive: calling Current, SetCurrent
// or UpdateCurrent from inside it would deadlock. The reference must not be kept after it returns.
void DeviceProfile::UpdateCurrent(const std::function<void(DeviceProfile&)>& change) {
    std::lock_guard lock(ProfileMutex());
    change(ProfileStorage());
}

DeviceProfile DeviceProfileChanges::ApplyTo(DeviceProfile p) const {
    if (platform) {
        p.platform = *platform;
        // An explicit level is kept even for a platform other than Android.
        if (*platform != PlatformKind::Android && !androidSdkLevel) p.androidSdkLevel = 0;
    }
    if (androidSdkLevel) p.androidSdkLevel = *androidSdkLevel;
    // Tests the merged platform, so it also covers a base that is already Android with level 0. An
    // explicit 0 is left alone and Validate then refuses it.
    if (p.platform == PlatformKind::Android && p.androidSdkLevel == 0 && !androidSdkLevel)
        p.androidSdkLevel = DefaultAndroidSdk;
    if (appVersion) p.appVersion = *appVersion;
    if (packageId) p.packageId = *packageId;
    if (language) {
        p.language = Lower(*language);
        // Keeping the base's culture would break the profile: "ja" over "en-US" fails Validate,
        // whereas the neutral culture "ja" passes. The reverse is not derived: a culture alone
        // leaves the language unchanged.
        if (!cultureName) p.cultureName = p.language;
    }
    if (cultureName) p.cultureName = *cultureName;
    if (screen) {
        p.screen = *screen;
        // The old area may not fit: 1080x1920 does not lie inside a new 720x1280 screen, so it
        // becomes 0,0,720,1280.
        if (!safeArea) p.safeArea = SafeArea{0, 0, screen->width, screen->height};
    }
    if (safeArea) p.safeArea = *safeArea;
    if (defaultPermissionAnswer) p.defaultPermissionAnswer = *defaultPermissionAnswer;
    for (const auto& [k, v] : permissions) p.permissions[k] = v;
    return p;
}

// The old profile is saved in the initialiser, before the body replaces it. The replacement is
// visible to all threads, not only to the one that owns the scope.
ScopedDeviceProfile::ScopedDeviceProfile(DeviceProfile profile) : previous_(DeviceProfile::Current()) {
    DeviceProfile::SetCurrent(std::move(profile));
}

// Also discards what UpdateCurrent changed during the scope. Nested scopes must end in reverse
// order, or an outer profile is put back too early.
ScopedDeviceProfile::~ScopedDeviceProfile() {
    DeviceProfile::SetCurrent(std::move(previous_));
}

}  // namespace engine

/*
 * Turns command line arguments into a device profile, a launch link and a development flag. Parse
 * first splits the arguments into name and value pairs, then loads the settings file, then
 * collects the other options as changes, and finally applies and validates them. Mistakes do not
 * stop it: they gather in `errors`, and arguments it does not know go to `unrecognized`, so the
 * caller must look at `errors` before relying on the profile.
 */
#include "engine/platform/LaunchOptions.h"

#include <charconv>

#include "engine/platform/DeviceProfileChanges.h"

namespace engine {

namespace {

// The whole text must be a number: "34a" fails because parsing stops at the 'a'. A leading '+' or
// space and values beyond int fail too, while "-5" is accepted and left to Validate. Callers
// ignore `out` on failure.
bool ParseInt(std::string_view text, int& out) {
    if (text.empty()) return false;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && ptr == text.data() + text.size();
}

// "a<sep>b<sep>..." into exactly `count` integers.
bool ParseInts(std::string_view text, char sep, std::size_t count, std::vector<int>& out) {
    // "1080x1920" gives 1080, then 1920 from position 5. "1080x" fails on its empty last part, and
    // "1x2x3" on the final count. After a failure `out` may hold some of the numbers.
    out.clear();
    std::size_t start = 0;
    while (true) {
        std::size_t at = text.find(sep, start);
        int v = 0;
        if (!ParseInt(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start),
                      v))
            return false;
        out.push_back(v);
        if (at == std::string_view::npos) break;
        start = at + 1;
    }
    return out.size() == count;
}

// The options that take a value. A name added here also needs a branch in Parse, or its value
// would be swallowed without effect.
const std::vector<std::string_view>& ValueOptions() {
    static const std::vector<std::string_view> names = {
        "--device-profile",     "--platform", "--android-sdk", "--app-version", "--package-id",
        "--language",           "--culture",  "--screen",      "--safe-area",   "--permission",
        "--default-permission", "--deeplink"};
    return names;
}

// One option as given, with the name still carrying its dashes.
struct Option {
    std::string name;
    std::string value;
};

}  // namespace

LaunchOptions LaunchOptions::Parse(int argc, const char* const* argv, const DeviceProfile& base) {
    std::vector<std::string> args;
    // Starts at 1 because argv[0] is the program name.
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return Parse(args, base);
}

LaunchOptions LaunchOptions::Parse(const std::vector<std::string>& args, const DeviceProfile& base) {
    LaunchOptions result;
    std::vector<Option> options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Matched exactly, as it takes no value: "--development=1" ends up in `unrecognized`.
        if (arg == "--development") {
            result.development = true;
            continue;
        }
        // Cut at the first '=' only, so "--permission=camera=ask" splits into "--permission" and
        // "camera=ask". Without an '=' the name is the whole argument.
        std::string name = arg.substr(0, arg.find('='));
        bool ours = false;
        for (auto n : ValueOptions()) ours = ours || name == n;
        if (!ours) {
            result.unrecognized.push_back(arg);
            continue;
        }
        // A shorter name means there was an '='. Its value may be empty, as in "--language=", and
        // is judged later.
        if (name.size() < arg.size()) {
            options.push_back({name, arg.substr(name.size() + 1)});
        } else if (i + 1 < args.size()) {
            // The next argument is consumed as the value whatever it looks like, even if it begins
            // with dashes.
            options.push_back({name, args[++i]});
        } else {
            result.errors.push_back(name + " needs a value");
        }
    }

    // The settings file first, wherever it stands, so that the other options override it.
    DeviceProfile start = base;
    int profileFiles = 0;
    for (const auto& o : options) {
        if (o.name != "--device-profile") continue;
        // Only the first file is loaded. If that fails, `start` stays at the base, so the
        // remaining options are still checked and their errors reported in the same run.
        if (++profileFiles > 1) {
            result.errors.push_back("--device-profile given more than once");
            continue;
        }
        std::string error;
        if (auto loaded = DeviceProfile::Load(o.value, base, &error)) {
            start = *loaded;
        } else {
            result.errors.push_back(error);
        }
    }

    // Each option overwrites its field, so the last of several wins; for --permission this holds
    // per key.
    DeviceProfileChanges c;
    std::vector<int> numbers;
    for (const auto& o : options) {
        const std::string& v = o.value;
        // Already handled in the pass above; the empty branch only keeps it out of the others.
        if (o.name == "--device-profile") {
        } else if (o.name == "--platform") {
            if (auto k = ParsePlatformKind(v)) {
                c.platform = k;
            } else {
                result.errors.push_back("--platform must be ios, android or other, not \"" + v + "\"");
            }
        } else if (o.name == "--android-sdk") {
            int n = 0;
            if (ParseInt(v, n)) {
                c.androidSdkLevel = n;
            } else {
                result.errors.push_back("--android-sdk must be a number, not \"" + v + "\"");
            }
        } else if (o.name == "--app-version") {
            c.appVersion = v;
        } else if (o.name == "--package-id") {
            c.packageId = v;
        } else if (o.name == "--language") {
            c.language = v;
        } else if (o.name == "--culture") {
            c.cultureName = v;
        } else if (o.name == "--screen") {
            // A capital X is accepted as separator too; the error message still shows the text as
            // typed.
            std::string lower = v;
            for (auto& ch : lower)
                if (ch == 'X') ch = 'x';
            if (ParseInts(lower, 'x', 2, numbers)) {
                c.screen = ScreenSize{numbers[0], numbers[1]};
            } else {
                result.errors.push_back("--screen must be WIDTHxHEIGHT, not \"" + v + "\"");
            }
        } else if (o.name == "--safe-area") {
            if (ParseInts(v, ',', 4, numbers)) {
                c.safeArea = SafeArea{numbers[0], numbers[1], numbers[2], numbers[3]};
            } else {
                result.errors.push_back("--safe-area must be x,y,width,height, not \"" + v + "\"");
            }
        } else if (o.name == "--permission") {
            auto eq = v.find('=');
            std::string key = PermissionKey(v.substr(0, eq));
            // The npos test is needed: npos + 1 wraps to 0, and a value without '=' would be read
            // whole as the answer, so "ask" alone would pass as both name and answer.
            auto answer = eq == std::string::npos ? std::nullopt : ParsePermissionAnswer(v.substr(eq + 1));
            if (key.empty() || !answer) {
                result.errors.push_back("--permission must be NAME=granted|ask|denied|never, not \"" + v +
                                        "\"");
            } else {
                c.permissions[key] = *answer;
            }
        } else if (o.name == "--default-permission") {
            if (auto a = ParsePermissionAnswer(v)) {
                c.defaultPermissionAnswer = a;
            } else {
                result.errors.push_back("--default-permission must be granted, ask, denied or never");
            }
        } else if (o.name == "--deeplink") {
            // A repeat is an error, yet the later link is the one kept. The link is stored as
            // given; its form is not tested here.
            if (result.deepLink) result.errors.push_back("--deeplink given more than once");
            result.deepLink = v;
        }
    }
    // The changes are applied together, so the order of the options does not matter: --screen
    // 720x1280 with --safe-area keeps the given area either way. Validate adds at most one
    // message, for the first fault it finds.
    result.profile = c.ApplyTo(start);
    if (auto why = result.profile.Validate()) result.errors.push_back("device profile: " + *why);
    return result;
}

// Written by hand, so it must be kept in step with ValueOptions and the branches in Parse.
std::string LaunchOptions::Usage() {
    return "Platform options:\n"
           "  --device-profile FILE        read the device profile from a JSON settings file\n"
           "  --platform ios|android|other the platform kind (default other)\n"
           "  --android-sdk N              the Android SDK level\n"
           "  --app-version V              the app's version\n"
           "  --package-id ID              the app's package id\n"
           "  --language CODE              the device language, e.g. ja\n"
           "  --culture NAME               the culture name, e.g. ja-JP\n"
           "  --screen WxH                 the screen size in pixels\n"
           "  --safe-area x,y,w,h          the safe area in pixels (origin bottom-left)\n"
           "  --permission NAME=ANSWER     what the permission dialogue answers: granted, ask, denied, "
           "never\n"
           "  --default-permission ANSWER  the answer for permissions not named\n"
           "  --deeplink URL               open the app with this link\n"
           "  --development                enable the development tools (debug console)\n";
}

}  // namespace engine

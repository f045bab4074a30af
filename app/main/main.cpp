// The Mirova executable: reads the launch options, starts the engine (a window when a display
// is present, headless otherwise), loads the start-up scene and runs frames until asked to
// stop, optionally driven by a script.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/frame/DebugOptions.h"
#include "app/assets/AssetLoader.h"
#include "app/assets/encrypter/EncrypterStarter.h"
#include "app/main/RegisterAppComponents.h"
#include "app/main/ScriptDriver.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/BuildInfo.h"
#include "engine/platform/DeepLinkListener.h"
#include "engine/platform/DeepLinks.h"
#include "engine/platform/DeviceProfile.h"
#include "engine/platform/LaunchOptions.h"
#include "engine/render/RenderError.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Screen.h"

namespace {

constexpr const char* kDeepLinkScheme = "mirova";

struct Options {
    bool headless = false;
    // Below zero means no limit was given; Parse() refuses negative numbers, so -1 comes only from
    // this default.
    long long frames = -1;
    std::string scene = "Startup";
    // Left empty, the engine's own default content root stays in force.
    std::string content;
    std::optional<std::string> scriptFile;
    std::vector<std::string> steps;
    bool stay = false;
};

void Usage() {
    std::printf(
        "usage: mirova [--headless] [--frames N] [--scene NAME] [--content DIR]\n"
        "              [--script FILE] [--step STEP]... [--stay] [device options]\n"
        "  --headless     run without a window (also when no display is present)\n"
        "  --frames N     stop after N frames\n"
        "  --scene NAME   the first scene (default Startup)\n"
        "  --content DIR  the content folder (default: the installed content)\n"
        "  --script FILE  play a script (JSON) against the app; it ends the app when done\n"
        "  --step STEP    one script step, e.g. press=AgreeButton, waitScene=Home, frames=300\n"
        "  --stay         keep running after the script's last step\n"
        "device options:\n%s",
        engine::LaunchOptions::Usage().c_str());
}

// Sees only the arguments that the engine's launch options did not recognise. A repeated option
// overwrites its earlier value, except --step, which adds to the list in order.
bool Parse(const std::vector<std::string>& args, Options& o) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](const char* what) -> const std::string* {
            if (i + 1 >= args.size()) {
                std::fprintf(stderr, "mirova: %s needs a value\n", what);
                return nullptr;
            }
            // Moving i on keeps the loop from reading the value as an option. The value is taken
            // as it stands, so "--scene --stay" asks for a scene called "--stay".
            return &args[++i];
        };
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--stay") {
            o.stay = true;
        } else if (a == "--frames") {
            const std::string* v = value("--frames");
            if (!v) return false;
            char* end = nullptr;
            o.frames = std::strtoll(v->c_str(), &end, 10);
            // "10x" leaves end at the 'x' and is refused. An empty value needs its own test,
            // because end then points at the terminator just as it does after a good number. Zero
            // is accepted.
            if (v->empty() || *end || o.frames < 0) {
                std::fprintf(stderr, "mirova: --frames takes a whole number, not \"%s\"\n", v->c_str());
                return false;
            }
        } else if (a == "--scene" || a == "--content" || a == "--script" || a == "--step") {
            const std::string* v = value(a.c_str());
            if (!v) return false;
            if (a == "--scene") o.scene = *v;
            if (a == "--content") o.content = *v;
            if (a == "--script") o.scriptFile = *v;
            if (a == "--step") o.steps.push_back(*v);
        } else if (a == "--help" || a == "-h") {
            Usage();
            // Leaves before any part of the engine has been started.
            std::exit(0);
        } else {
            std::fprintf(stderr, "mirova: unknown option \"%s\"\n", a.c_str());
            Usage();
            return false;
        }
    }
    return true;
}

// Returns nullopt when the script cannot be used, and an empty list when no steps were given;
// main() treats the two differently.
std::optional<std::vector<mirova::ScriptDriver::Step>> ReadScript(Options& o) {
    std::vector<mirova::ScriptDriver::Step> steps;
    try {
        if (o.scriptFile) {
            std::ifstream in(*o.scriptFile);
            if (!in) throw std::runtime_error("cannot open " + *o.scriptFile);
            const auto script = nlohmann::json::parse(in);
            steps = mirova::ScriptDriver::Parse(script);
            // The file can switch staying on but cannot undo --stay, since false changes nothing.
            if (script.value("stay", false)) o.stay = true;
        }
        // These follow the file's steps, so a first "--step frames=300" sets the limit of the last
        // step in the file.
        for (const auto& step : o.steps) mirova::ScriptDriver::AppendCommandLineStep(steps, step);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "mirova: the script cannot be used: %s\n", e.what());
        return std::nullopt;
    }
    return steps;
}

void StartRenderer(bool headless, const engine::DeviceProfile& profile) {
    engine::render::DisplayOptions display;
    // Headless is also chosen when no display is present. The size is then taken from the device
    // profile, while a window keeps the default size of DisplayOptions.
    display.headless = headless || !engine::render::Display::DisplayPresent();
    if (display.headless) {
        display.width = profile.screen.width;
        display.height = profile.screen.height;
    }
    // The safe area is given in the profile's pixels, so the profile's screen size goes with it
    // even when the window has another size.
    display.safeArea = engine::render::PixelRect{profile.safeArea.x, profile.safeArea.y,
                                                 profile.safeArea.width, profile.safeArea.height};
    display.safeAreaScreenWidth = profile.screen.width;
    display.safeAreaScreenHeight = profile.screen.height;
    try {
        // Needs the Application to exist already, as the render system is one of its services.
        engine::Application::Current().GetService<engine::render::RenderSystem>().Init(display);
    } catch (const std::exception& e) {
        // The app runs on without pictures; the UI still lays out on the profile's screen.
        engine::Log::Error("mirova: no renderer: {}", e.what());
        engine::Screen::SetSize(profile.screen.width, profile.screen.height);
    }
}

}  // namespace

// Returns 2 for unusable options or script, 1 when the first scene cannot be loaded, and otherwise
// 0 or the driver's exit code.
int main(int argc, char** argv) {
    const engine::LaunchOptions launch = engine::LaunchOptions::Parse(argc, argv);
    if (!launch.Ok()) {
        for (const auto& error : launch.errors) std::fprintf(stderr, "mirova: %s\n", error.c_str());
        return 2;
    }
    Options options;
    if (!Parse(launch.unrecognized, options)) return 2;
    // Read before the engine starts, so that a mistake in the script ends the run without opening
    // a window.
    const auto steps = ReadScript(options);
    if (!steps) return 2;

    engine::DeviceProfile::SetCurrent(launch.profile);
    if (launch.development) engine::BuildInfo::SetDevelopmentBuild(true);
    engine::DeepLinks::Configure(kDeepLinkScheme);
    if (launch.deepLink) engine::DeepLinks::SetLaunchUrl(*launch.deepLink);

    // One instance per user: a second start hands its link to the running one and ends.
    auto single =
        engine::DeepLinkListener::Start(engine::DeepLinkListener::DefaultSocketPath(), launch.deepLink);
    // This comes before the Application is built, so a second start never gets as far as a window
    // or a scene.
    if (single.handedOff) {
        std::printf("mirova: already running; the link was handed over\n");
        return 0;
    }
    // Failing to listen is not fatal: the app runs on and only loses links from later starts.
    if (!single.listener && !single.error.empty())
        std::fprintf(stderr, "mirova: links from later starts will not arrive: %s\n", single.error.c_str());

    engine::ApplicationOptions appOptions;
    if (!options.content.empty()) appOptions.contentRoot = options.content;
    engine::Application app(std::move(appOptions));
    // Has to come before the scene is loaded, and before the encrypter's Init() below, whose
    // components are registered here.
    mirova::RegisterAppComponents();
    mirova::DebugOptions::Register();
    // The store's cache folder is set once, before any loader runs; then its resident object.
    mirova::AssetLoader::SetupStorePath();
    Tumbra::Encrypter::EncrypterStarter::Init();
    StartRenderer(options.headless, launch.profile);

    // Declared after app so that it is destroyed first: its destructor removes its hook from app.
    std::unique_ptr<mirova::ScriptDriver> driver;
    // A script file without steps still gets a driver, so its exit code applies. The driver is
    // made before the scene loads, which lets waitLog find lines written during loading.
    if (!steps->empty() || options.scriptFile)
        driver = std::make_unique<mirova::ScriptDriver>(app, *steps, options.stay);

    if (!engine::SceneManager::LoadSceneNow(options.scene)) {
        std::fprintf(stderr, "mirova: cannot load the scene \"%s\"\n", options.scene.c_str());
        return 1;
    }
    // There is no renderer if starting it failed, and that counts as headless in the message.
    auto* renderer = engine::render::RenderSystem::CurrentOrNull();
    std::printf("mirova: scene \"%s\" loaded%s\n", engine::SceneManager::ActiveSceneName().c_str(),
                !renderer || renderer->IsHeadless() ? " (headless)" : "");
    std::fflush(stdout);
    const auto frames = app.Run(options.frames);
    std::printf("mirova: ran %lld frames, scene \"%s\"\n", static_cast<long long>(frames),
                engine::SceneManager::ActiveSceneName().c_str());
    // If --frames runs out while a step is still waiting, the driver has neither finished nor
    // failed and the process returns 4, so a cut-off script does not pass for a success.
    return driver ? driver->ExitCode() : 0;
}

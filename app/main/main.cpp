// The Mirova executable: starts the engine, loads the first scene and runs
// frames until asked to stop.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"

namespace {
struct Options {
    bool headless = false;
    long long frames = -1;
    std::string scene = "Startup";
    std::string content;
};

void Usage() {
    std::printf(
        "usage: mirova [--headless] [--frames N] [--scene NAME] [--content DIR]\n"
        "  --headless    run without a window\n"
        "  --frames N    stop after N frames\n"
        "  --scene NAME  the first scene (default Startup)\n"
        "  --content DIR the content folder (default: the installed content)\n");
}

bool Parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](const char* what) -> const char* {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "mirova: %s needs a value\n", what);
                return nullptr;
            }
            return argv[++i];
        };
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--frames") {
            const char* v = value("--frames");
            if (!v) return false;
            char* end = nullptr;
            o.frames = std::strtoll(v, &end, 10);
            if (*end || o.frames < 0) {
                std::fprintf(stderr, "mirova: --frames takes a whole number, not \"%s\"\n", v);
                return false;
            }
        } else if (a == "--scene") {
            const char* v = value("--scene");
            if (!v) return false;
            o.scene = v;
        } else if (a == "--content") {
            const char* v = value("--content");
            if (!v) return false;
            o.content = v;
        } else if (a == "--help" || a == "-h") {
            Usage();
            std::exit(0);
        } else {
            std::fprintf(stderr, "mirova: unknown option \"%s\"\n", a.c_str());
            Usage();
            return false;
        }
    }
    return true;
}
}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!Parse(argc, argv, options)) return 2;
    engine::ApplicationOptions appOptions;
    if (!options.content.empty()) appOptions.contentRoot = options.content;
    engine::Application app(std::move(appOptions));
    if (!engine::SceneManager::LoadSceneNow(options.scene)) {
        std::fprintf(stderr, "mirova: cannot load the scene \"%s\"\n", options.scene.c_str());
        return 1;
    }
    std::printf("mirova: scene \"%s\" loaded%s\n", engine::SceneManager::ActiveSceneName().c_str(),
                options.headless ? " (headless)" : "");
    auto frames = app.Run(options.frames);
    std::printf("mirova: ran %lld frames, scene \"%s\"\n", static_cast<long long>(frames),
                engine::SceneManager::ActiveSceneName().c_str());
    return 0;
}

#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include "app/frame/SingletonComponent.h"
#include "engine/core/Object.h"
#include "engine/tasks/Task.h"

namespace engine {
class Texture;
}

namespace mirova {

// Saves a photo texture into the gallery through a temporary PNG in the
// app's temporary cache folder. Resident: made on first use, kept across
// scene loads.
class SaveImageToCamerarole : public SingletonComponent<SaveImageToCamerarole> {
public:
    // Stores both and starts the save; resultAction gets whether the gallery took the picture.
    void Invoke(engine::Texture* targetTexture, std::function<void(bool)> resultAction);
    engine::Task<> InvokeAsync();

    // "<ticks>.png": the local time in 100-nanosecond steps since 1 January of year 1.
    static std::string TemporaryFileName(std::chrono::system_clock::time_point when);

private:
    engine::Task<std::filesystem::path> SaveImageAsync(engine::Texture* texture);

    engine::Ref<engine::Texture> targetTexture;
    std::function<void(bool)> resultAction;
};

}  // namespace mirova

/*
 * Makes the audio components known by name and installs a loader that reads a whole .wav file into
 * memory and decodes it. Every failure in the loader that throws a std::exception is logged with
 * the resource path and turned into a null result, so one bad file does not throw into the caller.
 */
#include "engine/audio/RegisterAudio.h"

#include <exception>
#include <fstream>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace engine {

void RegisterAudioComponents() {
    ComponentRegistry::Register<AudioSource>("AudioSource");
    ComponentRegistry::Register<AudioListener>("AudioListener");
    Resources::RegisterLoader<AudioClip>(
        {".wav"}, [](const std::filesystem::path& file, std::string_view path) -> std::unique_ptr<Object> {
            try {
                std::ifstream in(file, std::ios::binary);
                if (!in) throw WavError("the file cannot be opened");
                in.seekg(0, std::ios::end);
                const auto size = static_cast<std::size_t>(in.tellg());
                // Checked before the buffer is allocated. A failed tellg gives -1, which becomes a
                // huge size and is stopped here too.
                if (size > WavFile::kMaxBytes) throw WavError("the file is larger than 256 MiB");
                in.seekg(0);
                std::vector<std::uint8_t> bytes(size);
                in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size));
                // A read that comes up short sets the stream's fail state.
                if (!in) throw WavError("the file cannot be read");
                return AudioClip::FromWav(bytes, file.stem().string());
            } catch (const std::exception& e) {
                Log::Error("audio: cannot read \"{}\": {}", std::string(path), e.what());
                return nullptr;
            }
        });
}

}  // namespace engine

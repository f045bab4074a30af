#include "app/assets/encrypter/EncrypterStarter.h"

#include "app/assets/encrypter/EncrypterCore.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace Tumbra::Encrypter {

bool EncrypterStarter::Init() {
    auto* tmpl = engine::Resources::Load<engine::Template>(EncrypterCore::kTemplatePath);
    if (!tmpl) {
        engine::Log::Warning("[Encrypter] the store template {} is missing", EncrypterCore::kTemplatePath);
        return false;
    }
    engine::GameObject* go = engine::Instantiate(*tmpl);
    go->SetName("Encrypter");
    // Made before the first scene loads: it must outlive that load even though
    // its own start step, which also keeps it, runs only in the next frame.
    engine::DontDestroyOnLoad(go);
    return true;
}

}  // namespace Tumbra::Encrypter

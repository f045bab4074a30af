#pragma once

namespace Tumbra::Encrypter {

// Brings the store up before the first scene: makes the resident object from
// its template (which carries the EncrypterCore settings and the key data).
class EncrypterStarter {
public:
    // false (with a warning) when the template is not among the resources.
    static bool Init();
};

}  // namespace Tumbra::Encrypter

#include "engine/render/DriverPin.h"

#include <dlfcn.h>
#include <link.h>

namespace engine::render {

void PinLoadedLibraries() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            if (info->dlpi_name && info->dlpi_name[0]) {
                // RTLD_NOLOAD: only objects already loaded; RTLD_NODELETE: never unloaded.
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            }
            return 0;
        },
        nullptr);
}

}  // namespace engine::render

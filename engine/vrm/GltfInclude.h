#pragma once

// tinygltf with our settings: images are kept encoded (the renderer decodes
// them), nothing is read from outside the file, JSON through nlohmann.
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#define TINYGLTF_USE_CPP14
#include <tiny_gltf.h>

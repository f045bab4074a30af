/*
 * Gives the platform tests byte-exact helpers for reading and writing whole files, and brings the
 * shared scoped test helpers into their namespace.
 */
#pragma once

#include "engine/testing/ScopedEnv.h"
#include "engine/testing/TempDir.h"

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>

namespace engine::platformtest {

using engine::testing::TempDir;

using engine::testing::ScopedEnv;

// A file that can't be opened yields an empty string, like an empty file.
inline std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void WriteText(const std::filesystem::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
}

}  // namespace engine::platformtest

#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Tumbra::Encrypter {

// The 32-bit string hash that names manifest, bundle and cache files. It runs
// over the text's UTF-16 code units, two at a time, and stops at a NUL.
// Malformed UTF-8 counts as U+FFFD per bad sequence.
std::int32_t GetNameHash(std::string_view utf8);
// The hash as signed decimal text ("-" when negative): the file name.
std::string GetNameHashText(std::string_view utf8);

}  // namespace Tumbra::Encrypter

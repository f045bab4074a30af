#pragma once

#include <string>
#include <string_view>

#include "engine/crypto/Bytes.h"

namespace engine::crypto {

// RFC 4648 base64 (with padding) and base64url (without padding, as JWKs use).
std::string Base64Encode(ByteView bytes);
std::string Base64UrlEncode(ByteView bytes);

// Decoders accept input with or without trailing '=' padding and throw
// CryptoError for any character outside their alphabet or an impossible length.
Bytes Base64Decode(std::string_view text);
Bytes Base64UrlDecode(std::string_view text);

}  // namespace engine::crypto

/*
 * Turns a modulus and an exponent into an OpenSSL public key and checks SHA-256 signatures with
 * it. FromJwk decodes the text and hands the bytes to FromComponents, which checks the numbers,
 * packs them into a parameter list and has OpenSSL build the key. The EVP_PKEY is owned by the
 * private Key struct, which keeps OpenSSL types out of the header.
 */
#include "engine/crypto/RsaPublicKey.h"

#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/param_build.h>

#include "engine/crypto/Base64.h"
#include "engine/crypto/CryptoError.h"

namespace engine::crypto {

// pkey stays null until EVP_PKEY_fromdata fills it; EVP_PKEY_free accepts null, so a Key can be
// dropped after a failed build.
struct RsaPublicKey::Key {
    EVP_PKEY* pkey = nullptr;
    ~Key() { EVP_PKEY_free(pkey); }
};

namespace {

// These deleters let unique_ptr release the OpenSSL objects on every way out, including the
// throws.
struct BnDeleter {
    void operator()(BIGNUM* b) const { BN_free(b); }
};
struct ParamBldDeleter {
    void operator()(OSSL_PARAM_BLD* b) const { OSSL_PARAM_BLD_free(b); }
};
struct ParamDeleter {
    void operator()(OSSL_PARAM* p) const { OSSL_PARAM_free(p); }
};
struct PkeyCtxDeleter {
    void operator()(EVP_PKEY_CTX* c) const { EVP_PKEY_CTX_free(c); }
};
struct MdCtxDeleter {
    void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
};

constexpr int kMinBits = 1024;
constexpr std::size_t kMaxModulusBytes = 2048;  // 16384 bits

}  // namespace

RsaPublicKey::RsaPublicKey(std::unique_ptr<Key> key) : key_(std::move(key)) {}
// Defaulted here rather than in the header because unique_ptr can only delete Key where it is a
// complete type.
RsaPublicKey::~RsaPublicKey() = default;
RsaPublicKey::RsaPublicKey(RsaPublicKey&&) noexcept = default;
RsaPublicKey& RsaPublicKey::operator=(RsaPublicKey&&) noexcept = default;

RsaPublicKey RsaPublicKey::FromJwk(std::string_view n, std::string_view e) {
    return FromComponents(Base64UrlDecode(n), Base64UrlDecode(e));
}

RsaPublicKey RsaPublicKey::FromComponents(ByteView modulus, ByteView exponent) {
    if (modulus.empty() || exponent.empty()) throw CryptoError("RSA key needs a modulus and an exponent");
    if (modulus.size() > kMaxModulusBytes || exponent.size() > 64) throw CryptoError("RSA key component too long");
    std::unique_ptr<BIGNUM, BnDeleter> bnN(BN_bin2bn(modulus.data(), static_cast<int>(modulus.size()), nullptr));
    std::unique_ptr<BIGNUM, BnDeleter> bnE(BN_bin2bn(exponent.data(), static_cast<int>(exponent.size()), nullptr));
    if (!bnN || !bnE) throw CryptoError("cannot read RSA key components");
    // Counts significant bits, so leading zero bytes do not help a short modulus pass.
    if (BN_num_bits(bnN.get()) < kMinBits) throw CryptoError("RSA modulus too short");
    // An even exponent has no matching private exponent, and with 1 the signature would simply
    // equal the padded hash.
    if (!BN_is_odd(bnE.get()) || BN_is_one(bnE.get())) throw CryptoError("RSA exponent is not usable");

    std::unique_ptr<OSSL_PARAM_BLD, ParamBldDeleter> bld(OSSL_PARAM_BLD_new());
    // The builder only refers to the numbers until OSSL_PARAM_BLD_to_param copies them, so bnN and
    // bnE must live until then.
    if (!bld || OSSL_PARAM_BLD_push_BN(bld.get(), OSSL_PKEY_PARAM_RSA_N, bnN.get()) != 1 ||
        OSSL_PARAM_BLD_push_BN(bld.get(), OSSL_PKEY_PARAM_RSA_E, bnE.get()) != 1) {
        throw CryptoError("cannot build RSA key parameters");
    }
    std::unique_ptr<OSSL_PARAM, ParamDeleter> params(OSSL_PARAM_BLD_to_param(bld.get()));
    std::unique_ptr<EVP_PKEY_CTX, PkeyCtxDeleter> ctx(EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr));
    auto key = std::make_unique<Key>();
    if (!params || !ctx || EVP_PKEY_fromdata_init(ctx.get()) != 1 ||
        EVP_PKEY_fromdata(ctx.get(), &key->pkey, EVP_PKEY_PUBLIC_KEY, params.get()) != 1) {
        throw CryptoError("cannot make RSA public key");
    }
    return RsaPublicKey(std::move(key));
}

bool RsaPublicKey::VerifySha256(ByteView message, ByteView signature) const {
    // key_ is null after a move; such an object verifies nothing.
    if (!key_ || signature.empty()) return false;
    // An RSA signature is as long as the modulus, for example 256 bytes for 2048 bits.
    if (signature.size() != static_cast<std::size_t>(EVP_PKEY_get_size(key_->pkey))) return false;
    std::unique_ptr<EVP_MD_CTX, MdCtxDeleter> md(EVP_MD_CTX_new());
    if (!md || EVP_DigestVerifyInit(md.get(), nullptr, EVP_sha256(), nullptr, key_->pkey) != 1) {
        throw CryptoError("cannot start RSA verification");
    }
    // PKCS#1 v1.5 is the default padding of an RSA verification context.
    static const std::uint8_t kEmpty = 0;
    const int rc = EVP_DigestVerify(md.get(), signature.data(), signature.size(),
                                    message.empty() ? &kEmpty : message.data(), message.size());
    // A mismatch and an error inside OpenSSL both count as not verified; only a failed setup
    // throws.
    return rc == 1;
}

int RsaPublicKey::Bits() const { return key_ ? EVP_PKEY_get_bits(key_->pkey) : 0; }

}  // namespace engine::crypto

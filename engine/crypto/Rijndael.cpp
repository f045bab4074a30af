/*
 * Builds the substitution tables at compile time, expands the key once in the constructor, and
 * then runs blocks through the rounds. Encryption and decryption read the same round keys in
 * opposite order. The block width in nb_ sets the row shifts, the wrap-around of columns and the
 * length of the key schedule, so these must change together. The whole-buffer methods check the
 * size and call the block methods once per block, carrying nothing from one block to the next.
 */
#include "engine/crypto/Rijndael.h"

#include <algorithm>

#include "engine/crypto/CryptoError.h"

namespace engine::crypto {

namespace {

// Doubles x in GF(2^8). A bit shifted out at the top is folded back in with 0x1B, so 0x57 gives
// 0xAE and 0x80 gives 0x1B.
constexpr std::uint8_t XTime(std::uint8_t x) {
    return static_cast<std::uint8_t>((x << 1) ^ ((x & 0x80) ? 0x1B : 0x00));
}

// Shift-and-add multiplication: for b = 9 (binary 1001) the result is a XOR a doubled three times.
constexpr std::uint8_t GfMul(std::uint8_t a, std::uint8_t b) {
    std::uint8_t r = 0;
    while (b != 0) {
        if (b & 1) r ^= a;
        a = XTime(a);
        b >>= 1;
    }
    return r;
}

constexpr std::uint8_t Rotl8(std::uint8_t x, int n) {
    return static_cast<std::uint8_t>((x << n) | (x >> (8 - n)));
}

struct Tables {
    std::array<std::uint8_t, 256> sbox{};
    std::array<std::uint8_t, 256> inverse{};
};

// Built from the field inverse and the affine map rather than typed in, so a
// mistyped table entry cannot hide here.
constexpr Tables MakeTables() {
    Tables t{};
    for (int x = 0; x < 256; ++x) {
        // x^254 is the multiplicative inverse in GF(2^8) (and maps 0 to 0).
        std::uint8_t inv = 1;
        std::uint8_t base = static_cast<std::uint8_t>(x);
        // Square-and-multiply: 254 is binary 11111110, so the loop skips x itself and multiplies
        // x^2, x^4 and so on up to x^128.
        for (int e = 254; e > 0; e >>= 1) {
            if (e & 1) inv = GfMul(inv, base);
            base = GfMul(base, base);
        }
        if (x == 0) inv = 0;
        // For x = 1 the inverse is 1, the rotations XOR to 0x1F, and 0x1F ^ 0x63 gives 0x7C.
        const std::uint8_t s = static_cast<std::uint8_t>(inv ^ Rotl8(inv, 1) ^ Rotl8(inv, 2) ^ Rotl8(inv, 3) ^
                                                         Rotl8(inv, 4) ^ 0x63);
        t.sbox[static_cast<std::size_t>(x)] = s;
        // The S-box is one to one, so by the end each slot of the inverse table has been filled
        // once.
        t.inverse[s] = static_cast<std::uint8_t>(x);
    }
    return t;
}

constexpr Tables kTables = MakeTables();
static_assert(kTables.sbox[0x00] == 0x63 && kTables.sbox[0x01] == 0x7C && kTables.sbox[0x53] == 0xED);

std::uint32_t SubWord(std::uint32_t w) {
    return static_cast<std::uint32_t>(kTables.sbox[w >> 24]) << 24 |
           static_cast<std::uint32_t>(kTables.sbox[(w >> 16) & 0xFF]) << 16 |
           static_cast<std::uint32_t>(kTables.sbox[(w >> 8) & 0xFF]) << 8 | kTables.sbox[w & 0xFF];
}

// Row r moves left by this many columns; it depends on the block width.
std::size_t ShiftOf(std::size_t nb, std::size_t row) {
    if (row == 0) return 0;
    // Eight columns need the offsets 1, 3 and 4; with four or six columns the offset is the row
    // number.
    if (nb == 8) return row == 1 ? 1 : row == 2 ? 3 : 4;
    return row;
}

bool ValidSize(std::size_t bytes) { return bytes == 16 || bytes == 24 || bytes == 32; }

}  // namespace

Rijndael::Rijndael(ByteView key, std::size_t blockSize) {
    if (!ValidSize(key.size())) throw CryptoError("Rijndael key must be 16, 24 or 32 bytes");
    if (!ValidSize(blockSize)) throw CryptoError("Rijndael block must be 16, 24 or 32 bytes");
    nb_ = blockSize / 4;
    const std::size_t nk = key.size() / 4;
    // The longer of key and block decides: a 16-byte key with a 32-byte block gives max(4, 8) + 6
    // = 14 rounds.
    rounds_ = std::max(nk, nb_) + 6;
    // One round key goes in before the first round and one after each round, so the largest case
    // is 8 * 15 = 120 words.
    const std::size_t total = nb_ * (rounds_ + 1);

    for (std::size_t i = 0; i < nk; ++i) {
        roundKeys_[i] = static_cast<std::uint32_t>(key[4 * i]) << 24 | static_cast<std::uint32_t>(key[4 * i + 1]) << 16 |
                        static_cast<std::uint32_t>(key[4 * i + 2]) << 8 | key[4 * i + 3];
    }
    std::uint8_t rcon = 1;
    for (std::size_t i = nk; i < total; ++i) {
        std::uint32_t temp = roundKeys_[i - 1];
        // A 16-byte key with a 32-byte block passes here 29 times, so rcon has to go on past 0x80
        // by field doubling, to 0x1B and beyond.
        if (i % nk == 0) {
            temp = SubWord((temp << 8) | (temp >> 24)) ^ (static_cast<std::uint32_t>(rcon) << 24);
            rcon = XTime(rcon);
        } else if (nk > 6 && i % nk == 4) {
            // Reached only with a 32-byte key (nk = 8), halfway through each group of eight words.
            temp = SubWord(temp);
        }
        roundKeys_[i] = roundKeys_[i - nk] ^ temp;
    }
}

void Rijndael::AddRoundKey(State& s, std::size_t round) const {
    for (std::size_t c = 0; c < nb_; ++c) {
        // The high byte belongs to row 0, matching how the constructor packs the key bytes.
        const std::uint32_t w = roundKeys_[round * nb_ + c];
        s[4 * c] ^= static_cast<std::uint8_t>(w >> 24);
        s[4 * c + 1] ^= static_cast<std::uint8_t>(w >> 16);
        s[4 * c + 2] ^= static_cast<std::uint8_t>(w >> 8);
        s[4 * c + 3] ^= static_cast<std::uint8_t>(w);
    }
}

// The state is column-major: byte 4*c + r is row r of column c.
void Rijndael::EncryptBlock(const std::uint8_t* in, std::uint8_t* out) const {
    // All work happens on this copy, which is why in and out may be the same buffer.
    State s{};
    const std::size_t n = BlockSize();
    std::copy(in, in + n, s.begin());
    AddRoundKey(s, 0);
    for (std::size_t round = 1; round <= rounds_; ++round) {
        for (std::size_t i = 0; i < n; ++i) s[i] = kTables.sbox[s[i]];
        State t{};
        for (std::size_t c = 0; c < nb_; ++c) {
            // Reads from s and writes to t, since shifting in place would overwrite bytes still to
            // be read. With nb_ = 8, row 2 of column 7 comes from column (7 + 3) % 8 = 2.
            for (std::size_t r = 0; r < 4; ++r) t[4 * c + r] = s[4 * ((c + ShiftOf(nb_, r)) % nb_) + r];
        }
        s = t;
        // The last round does not mix columns; DecryptBlock mirrors this by not unmixing after
        // round key 0.
        if (round != rounds_) {
            for (std::size_t c = 0; c < nb_; ++c) {
                std::uint8_t* col = &s[4 * c];
                const std::uint8_t a0 = col[0], a1 = col[1], a2 = col[2], a3 = col[3];
                // XTime(a) ^ a is 3 times a in the field, so this row has the factors 2, 3, 1, 1
                // and the next rows rotate them.
                col[0] = static_cast<std::uint8_t>(XTime(a0) ^ (XTime(a1) ^ a1) ^ a2 ^ a3);
                col[1] = static_cast<std::uint8_t>(a0 ^ XTime(a1) ^ (XTime(a2) ^ a2) ^ a3);
                col[2] = static_cast<std::uint8_t>(a0 ^ a1 ^ XTime(a2) ^ (XTime(a3) ^ a3));
                col[3] = static_cast<std::uint8_t>((XTime(a0) ^ a0) ^ a1 ^ a2 ^ XTime(a3));
            }
        }
        AddRoundKey(s, round);
    }
    std::copy(s.begin(), s.begin() + static_cast<std::ptrdiff_t>(n), out);
}

void Rijndael::DecryptBlock(const std::uint8_t* in, std::uint8_t* out) const {
    State s{};
    const std::size_t n = BlockSize();
    std::copy(in, in + n, s.begin());
    AddRoundKey(s, rounds_);
    // The test decrements first, so the body sees rounds_ - 1 down to 0; the last round key was
    // already removed above.
    for (std::size_t round = rounds_; round-- > 0;) {
        State t{};
        for (std::size_t c = 0; c < nb_; ++c) {
            // Writes to the column that EncryptBlock reads from, which undoes the shift.
            for (std::size_t r = 0; r < 4; ++r) t[4 * ((c + ShiftOf(nb_, r)) % nb_) + r] = s[4 * c + r];
        }
        for (std::size_t i = 0; i < n; ++i) s[i] = kTables.inverse[t[i]];
        AddRoundKey(s, round);
        if (round != 0) {
            for (std::size_t c = 0; c < nb_; ++c) {
                std::uint8_t* col = &s[4 * c];
                const std::uint8_t a0 = col[0], a1 = col[1], a2 = col[2], a3 = col[3];
                // The factors 14, 11, 13, 9 invert the 2, 3, 1, 1 mixing. The round key must come
                // off before this, because encryption adds it after mixing.
                col[0] = static_cast<std::uint8_t>(GfMul(a0, 14) ^ GfMul(a1, 11) ^ GfMul(a2, 13) ^ GfMul(a3, 9));
                col[1] = static_cast<std::uint8_t>(GfMul(a0, 9) ^ GfMul(a1, 14) ^ GfMul(a2, 11) ^ GfMul(a3, 13));
                col[2] = static_cast<std::uint8_t>(GfMul(a0, 13) ^ GfMul(a1, 9) ^ GfMul(a2, 14) ^ GfMul(a3, 11));
                col[3] = static_cast<std::uint8_t>(GfMul(a0, 11) ^ GfMul(a1, 13) ^ GfMul(a2, 9) ^ GfMul(a3, 14));
            }
        }
    }
    std::copy(s.begin(), s.begin() + static_cast<std::ptrdiff_t>(n), out);
}

Bytes Rijndael::Encrypt(ByteView plain) const {
    // Empty input passes this check and gives an empty result.
    if (plain.size() % BlockSize() != 0) throw CryptoError("Rijndael input is not a whole number of blocks");
    Bytes out(plain.size());
    for (std::size_t i = 0; i < plain.size(); i += BlockSize()) EncryptBlock(plain.data() + i, out.data() + i);
    return out;
}

Bytes Rijndael::Decrypt(ByteView cipher) const {
    if (cipher.size() % BlockSize() != 0) throw CryptoError("Rijndael input is not a whole number of blocks");
    Bytes out(cipher.size());
    for (std::size_t i = 0; i < cipher.size(); i += BlockSize()) DecryptBlock(cipher.data() + i, out.data() + i);
    return out;
}

}  // namespace engine::crypto

/*
 * Makes the Rijndael known-answer vectors in rijndael_vectors.txt with an
 * independent implementation (libmcrypt), so our cipher is never checked only
 * against itself. Not part of the build. Made with:
 *
 *   cc -O2 -o /tmp/make_rijndael_vectors make_rijndael_vectors.c -lmcrypt
 *   /tmp/make_rijndael_vectors > rijndael_vectors.txt
 *
 * (Debian packages mcrypt and libmcrypt-dev.) Each output line is
 *   <block bits> <key hex> <plaintext hex> <ciphertext hex>
 * for one block in ECB mode.
 */
#include <mcrypt.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static void print_hex(const unsigned char* p, int n) {
    for (int i = 0; i < n; ++i) printf("%02x", p[i]);
}

/* A fixed, easily reproduced filler: a small linear congruential sequence. */
static void fill(unsigned char* p, int n, unsigned seed) {
    for (int i = 0; i < n; ++i) {
        seed = seed * 1103515245u + 12345u;
        p[i] = (unsigned char)(seed >> 16);
    }
}

static void vector(const char* algo, int block, const unsigned char* key, int keylen, const unsigned char* plain) {
    MCRYPT td = mcrypt_module_open((char*)algo, NULL, (char*)"ecb", NULL);
    if (td == MCRYPT_FAILED) { fprintf(stderr, "cannot open %s\n", algo); exit(1); }
    if (mcrypt_enc_get_block_size(td) != block) { fprintf(stderr, "unexpected block size\n"); exit(1); }
    if (mcrypt_generic_init(td, (void*)key, keylen, NULL) < 0) { fprintf(stderr, "init failed\n"); exit(1); }
    unsigned char buf[32];
    memcpy(buf, plain, block);
    mcrypt_generic(td, buf, block);
    printf("%d ", block * 8);
    print_hex(key, keylen);
    printf(" ");
    print_hex(plain, block);
    printf(" ");
    print_hex(buf, block);
    printf("\n");
    mcrypt_generic_deinit(td);
    mcrypt_module_close(td);
}

int main(void) {
    unsigned char key[32], plain[32];
    static const struct { const char* algo; int block; } algos[] = {
        {"rijndael-256", 32}, {"rijndael-192", 24}, {"rijndael-128", 16}};
    for (unsigned a = 0; a < sizeof algos / sizeof algos[0]; ++a) {
        const int block = algos[a].block;
        /* all-zero key and block */
        memset(key, 0, sizeof key);
        memset(plain, 0, sizeof plain);
        vector(algos[a].algo, block, key, 32, plain);
        /* counting key and block */
        for (int i = 0; i < 32; ++i) { key[i] = (unsigned char)i; plain[i] = (unsigned char)(i * 0x11); }
        vector(algos[a].algo, block, key, 32, plain);
        /* a few pseudo-random keys and blocks, 256-bit keys only for the wide blocks */
        for (unsigned s = 1; s <= (block == 32 ? 6u : 2u); ++s) {
            fill(key, 32, s);
            fill(plain, 32, s + 1000);
            vector(algos[a].algo, block, key, 32, plain);
        }
        /* shorter keys */
        fill(key, 32, 77);
        fill(plain, 32, 78);
        vector(algos[a].algo, block, key, 16, plain);
        vector(algos[a].algo, block, key, 24, plain);
    }
    return 0;
}

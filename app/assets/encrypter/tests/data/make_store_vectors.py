#!/usr/bin/env python3
"""Makes store_vectors.json: known answers for the encrypted store, computed
without any of our code — Python's hashlib for PBKDF2 and SHA-1, and the
OpenSSL command line (`openssl enc -aes-256-ecb`) for the AES keystream.

Run from this folder:  python3 make_store_vectors.py > store_vectors.json
(needs python3 and the openssl command line)
"""
import hashlib
import json
import struct
import subprocess


def name_hash(text):
    units = []
    raw = text.encode("utf-16-le")
    for i in range(0, len(raw), 2):
        units.append(raw[i] | raw[i + 1] << 8)
    h1 = h2 = 5381
    i = 0
    while True:
        if i >= len(units) or units[i] == 0:
            break
        h1 = ((h1 * 33) & 0xFFFFFFFF) ^ units[i]
        if i + 1 >= len(units) or units[i + 1] == 0:
            break
        h2 = ((h2 * 33) & 0xFFFFFFFF) ^ units[i + 1]
        i += 2
    r = (h1 + h2 * 1566083941) & 0xFFFFFFFF
    return r - (1 << 32) if r >= 1 << 31 else r


def salt_text(h):
    t = str(h)
    return t + "0" * max(0, 8 - len(t))


def aes_ecb(key, data):
    out = subprocess.run(["openssl", "enc", "-aes-256-ecb", "-nopad", "-K", key.hex()], input=data,
                         stdout=subprocess.PIPE, check=True).stdout
    assert len(out) == len(data)
    return out


def keystream(key, start, length):
    first = start // 16 + 1
    last = (start + length - 1) // 16 + 1
    counters = b"".join(struct.pack("<q", n) + bytes(8) for n in range(first, last + 1))
    ks = aes_ecb(key, counters)
    off = start % 16
    return ks[off:off + length]


def main():
    names = ["abc", "", "Model", "Pose", "Emotion", "Special", "BackGround", "Thumbnail", "model_0001",
             "\u30e2\u30c7\u30eb", "\U0001F600a", "a\u0000b"]
    hashes = {n: name_hash(n) for n in names}
    salts = {str(h): salt_text(h) for h in [12345, -42, 0, -1234567, 7, 1234567890, -2147483648]}

    password = "  Secret-Pass1 "  # the store trims white space before deriving
    label = "model_0001"
    salt = salt_text(name_hash(label)).encode()
    key = hashlib.pbkdf2_hmac("sha1", password.strip().encode(), salt, 1000, 32)
    plain = b"Hello, encrypted bundle store!\n" + bytes(range(40))
    ks = keystream(key, 0, len(plain))
    cipher = bytes(a ^ b for a, b in zip(plain, ks))
    json.dump({
        "nameHashes": hashes,
        "salts": salts,
        "password": password,
        "label": label,
        "salt": salt.decode(),
        "key": key.hex(),
        "keystream0": keystream(key, 0, 64).hex(),
        "keystream37": keystream(key, 37, 4).hex(),
        "plain": plain.hex(),
        "cipher": cipher.hex(),
        "cipherSha1": hashlib.sha1(cipher).hexdigest().upper(),
    }, fp=__import__("sys").stdout, indent=2, ensure_ascii=True)
    print()


main()

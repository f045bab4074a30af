#!/usr/bin/env python3
"""Writes golden_bundle.hex: a bundle container built from docs/formats/bundle.md
alone (Python's struct and zlib), so the reader is checked against a file our
own writer did not make, and the writer must reproduce it byte for byte.

Run from this folder:  python3 make_golden_bundle.py > golden_bundle.hex
"""
import struct
import zlib

MAGIC = b"MRVBNDL\x1a"

# (path, type, data, [(sub name, sub type, sub data)])
ENTRIES = [
    ("Texts/Hello.txt", "text", "Hello, bundle!\n".encode(), []),
    ("data/blob.bin", "bytes", bytes(range(16)), []),
    ("Atlas.atlas", "text", b"atlas", [("Sprite_A", "text", b"a"), ("sprite_b", "bytes", b"bb")]),
    ("\u30c6\u30ad\u30b9\u30c8/\u6328\u62f6.txt", "text", "\u3053\u3093\u306b\u3061\u306f".encode(), []),
]


def fold(path):
    return "".join(c.lower() if "A" <= c <= "Z" else c for c in path).encode()


def string(s):
    b = s.encode()
    return struct.pack("<H", len(b)) + b


def main():
    entries = sorted(ENTRIES, key=lambda e: fold(e[0]))
    toc_size = 0
    for path, typ, data, subs in entries:
        toc_size += 26 + len(path.encode()) + len(typ.encode())
        for name, st, sd in subs:
            toc_size += 2 + len(name.encode()) + 2 + len(st.encode()) + 20
    offset = 36 + toc_size
    toc = b""
    payload = b""
    for path, typ, data, subs in entries:
        toc += string(path) + string(typ) + struct.pack("<QQI", offset, len(data), zlib.crc32(data))
        offset += len(data)
        payload += data
        toc += struct.pack("<H", len(subs))
        for name, st, sd in subs:
            toc += string(name) + string(st) + struct.pack("<QQI", offset, len(sd), zlib.crc32(sd))
            offset += len(sd)
            payload += sd
    assert len(toc) == toc_size
    head = MAGIC + struct.pack("<HHIIIQ", 1, 0, len(entries), len(toc), zlib.crc32(toc), offset)
    head += struct.pack("<I", zlib.crc32(head))
    blob = head + toc + payload
    hexed = blob.hex()
    for i in range(0, len(hexed), 64):
        print(hexed[i:i + 64])


main()

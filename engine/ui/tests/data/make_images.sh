#!/bin/sh
# Makes the test pictures without our decoder: PNGs written byte by byte with
# Python's zlib, the JPEG by libjpeg's cjpeg (package libjpeg-turbo-progs)
# from a plain PPM. Run from this folder; the outputs are committed.
set -eu
python3 - <<'PY'
import struct, zlib

def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xffffffff)

def png(path, width, height, color_type, rows):
    raw = b"".join(b"\x00" + bytes(r) for r in rows)
    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, color_type, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(raw))
    data += chunk(b"IEND", b"")
    open(path, "wb").write(data)

# 2 x 2 RGBA: red, half-transparent green / transparent blue, white.
png("rgba_2x2.png", 2, 2, 6, [[255, 0, 0, 255, 0, 255, 0, 128], [0, 0, 255, 0, 255, 255, 255, 255]])
# 3 x 2 RGB: a row of 10,20,30 / 40,50,60 / 70,80,90 and a row of 255s, 0s, 128s.
png("rgb_3x2.png", 3, 2, 2, [[10, 20, 30, 40, 50, 60, 70, 80, 90], [255, 255, 255, 0, 0, 0, 128, 128, 128]])
# A header that claims 20000 x 20000 pixels followed by a few bytes of data.
png("huge_header.png", 20000, 20000, 6, [[0] * 16])
# A 30 x 30 button picture for the sprite loader: opaque grey.
png("content/UI/Button.png", 30, 30, 6, [[128, 128, 128, 255] * 30 for _ in range(30)])
# A 16 x 8 plain picture: white left half, black right half.
png("content/UI/Half.png", 16, 8, 2, [[255] * 24 + [0] * 24 for _ in range(8)])

# 16 x 16 solid orange for the JPEG encoder.
with open("orange_16x16.ppm", "wb") as f:
    f.write(b"P6\n16 16\n255\n" + bytes([200, 100, 50]) * 256)
PY
cjpeg -quality 100 -outfile orange_16x16.jpg orange_16x16.ppm
rm orange_16x16.ppm

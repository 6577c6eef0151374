#!/usr/bin/python3
"""Draws the home-screen icon (a tank on a hill under the sky) as a square PNG of the given size."""
import struct
import sys
import zlib

size, out = int(sys.argv[1]), sys.argv[2]


def colour(x, y):
    u, v = x / size, y / size
    hill = 0.72 - 0.08 * (1 - (2 * u - 1) ** 2)
    if v > hill:
        return (70, 120, 50)
    # The tank: tracks, hull, turret and barrel, centred on the hill.
    if 0.25 < u < 0.75 and hill - 0.1 < v < hill:
        return (40, 40, 40) if v > hill - 0.04 else (90, 110, 60)
    if (u - 0.5) ** 2 + (v - (hill - 0.12)) ** 2 < 0.1 ** 2 and v < hill - 0.1:
        return (100, 125, 70)
    if 0.55 < u < 0.85 and hill - 0.2 < v < hill - 0.165:
        return (60, 70, 45)
    return (110 + int(80 * v), 170 + int(50 * v), 235)


rows = b"".join(b"\0" + bytes(c for x in range(size) for c in colour(x, y)) for y in range(size))


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)


with open(out, "wb") as f:
    f.write(b"\x89PNG\r\n\x1a\n")
    f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0)))
    f.write(chunk(b"IDAT", zlib.compress(rows, 9)))
    f.write(chunk(b"IEND", b""))

#!/usr/bin/env python3
"""Writes the home-screen icon as PNG files of the given sizes: a road running up into the
distance with a red car on it, on the game's evening blue. Usage: make_icon.py DIR SIZE..."""
import struct
import sys
import zlib

SKY = (42, 61, 82)
ROAD = (70, 74, 82)
LINE = (240, 236, 220)
CAR = (222, 58, 48)
ROOF = (250, 214, 92)


def pixel(u, v):
    """Colour at (u, v), both 0..1 from the top left."""
    # The road narrows towards the horizon at v = 0.18.
    if v > 0.18:
        t = (v - 0.18) / 0.82
        half = 0.06 + 0.38 * t
        if abs(u - 0.5) < half:
            lane = (u - 0.5) / half
            dash = int(t * 9) % 2 == 0
            if 0.56 < v < 0.86 and abs(u - 0.5) < 0.15:
                return ROOF if v < 0.66 and abs(u - 0.5) < 0.1 else CAR
            if dash and any(abs(lane - m) < 0.035 for m in (-1 / 3, 1 / 3)):
                return LINE
            return ROAD
    return SKY


def png(size):
    rows = bytearray()
    for y in range(size):
        rows.append(0)
        for x in range(size):
            rows.extend(pixel((x + 0.5) / size, (y + 0.5) / size))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b""))


def main():
    folder, sizes = sys.argv[1], [int(s) for s in sys.argv[2:]]
    for size in sizes:
        with open(f"{folder}/icon-{size}.png", "wb") as out:
            out.write(png(size))


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Says whether a kiosk screenshot (a PNG written by scripts/xwd2png.py) shows a product card's price: the card
draws its price and the "FİYAT" tag in one green that no other screen uses. Exit 0 when enough of it is there.

price_shown.py <screenshot.png>
"""
import struct
import sys
import zlib

PRICE_GREEN = (0x05, 0x96, 0x69)
ENOUGH = 400  # pixels: the tag and the price digits together have thousands


def pixels(path):
    data = open(path, "rb").read()
    offset, compressed, width = 8, b"", 0
    while offset < len(data):
        length = struct.unpack(">I", data[offset:offset + 4])[0]
        kind, body = data[offset + 4:offset + 8], data[offset + 8:offset + 8 + length]
        if kind == b"IHDR":
            width = struct.unpack(">I", body[:4])[0]
        elif kind == b"IDAT":
            compressed += body
        offset += 12 + length
    raw = zlib.decompress(compressed)
    stride = 1 + 3 * width  # xwd2png writes every row unfiltered
    for start in range(0, len(raw), stride):
        row = raw[start + 1:start + stride]
        for x in range(0, len(row), 3):
            yield tuple(row[x:x + 3])


green = sum(1 for p in pixels(sys.argv[1]) if p == PRICE_GREEN)
print(f"price-green pixels: {green}")
sys.exit(0 if green >= ENOUGH else 1)

#!/usr/bin/env python3
"""Writes quorbit.ico: icon 130 of the launcher, a printer with a sheet of paper, drawn from
the character maps below in 32 x 32 and 16 x 16 with the 16 colours every Windows can show.

Run it from this folder after changing a map: python3 make_icon.py
"""
import struct
import sys

# The 16-colour palette (index: red, green, blue) and the character of each colour.
PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128),
    (0, 128, 128), (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
COLOUR = {"k": 0, "n": 4, "t": 6, "s": 7, "g": 8, "l": 10, "b": 12, "w": 15}  # "." is transparent

ICON32 = """
................................
................................
.........kkkkkkkkkkkkkkk........
.........kwwwwwwwwwwwwwk........
.........kwbbbbbbbbbbbwk........
.........kwwwwwwwwwwwwwk........
.........kwbbbbbbbbwwwwk........
.........kwwwwwwwwwwwwwk........
.........kwbbbbbbbbbbbwk........
.........kwwwwwwwwwwwwwk........
.........kwbbbbbbwwwwwwk........
....kkkkkkkkkkkkkkkkkkkkkkkk....
...kwwwwwwwwwwwwwwwwwwwwwwwgk...
..kwssssssssssssssssssssssssgk..
..kwssssssssssssssssssssssssgk..
..kwsssssssssssssssssssllsssgk..
..kwsssssssssssssssssssllsssgk..
..kwssssssssssssssssssssssssgk..
..kwssssssssssssssssssssssssgk..
..kwgggggggggggggggggggggggggk..
..kwgkkkkkkkkkkkkkkkkkkkkkkkgk..
..kwssssssssssssssssssssssssgk..
..kwssssssssssssssssssssssssgk..
..kggggggggggggggggggggggggggk..
...kkkkkwwwwwwwwwwwwwwwwkkkkk...
.......kwwwwwwwwwwwwwwwwk.......
.......kwnnnnnnnnnnnnnnwk.......
.......kwwwwwwwwwwwwwwwwk.......
.......kwnnnnnnnnnnwwwwwk.......
.......kkkkkkkkkkkkkkkkkk.......
................................
................................
"""

ICON16 = """
................
....kkkkkkkkk...
....kwwwwwwwk...
....kwbbbbbwk...
....kwwwwwwwk...
..kkkkkkkkkkkkk.
.kwwwwwwwwwwwwgk
.kwssssssssslsgk
.kwssssssssssggk
.kgkkkkkkkkkkkgk
.kwssssssssssggk
.kgggggggggggggk
..kkkwwwwwwwkkk.
....kwnnnnnwk...
....kkkkkkkkk...
................
"""


def rows_of(art, size):
    rows = [line.ljust(size, ".")[:size] for line in art.strip("\n").split("\n")]
    if len(rows) != size:
        sys.exit(f"the {size} x {size} map has {len(rows)} rows")
    return rows


def image(art, size):
    rows = rows_of(art, size)
    header = struct.pack("<IiiHHIIiiII", 40, size, 2 * size, 1, 4, 0, 0, 0, 0, 16, 0)
    palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in PALETTE)
    xor = bytearray()
    mask = bytearray()
    for row in reversed(rows):  # bottom-up
        nibbles = [COLOUR.get(c, 0) for c in row]
        line = bytes((nibbles[i] << 4) | nibbles[i + 1] for i in range(0, size, 2))
        xor += line + b"\0" * (-len(line) % 4)
        bits = "".join("1" if c not in COLOUR else "0" for c in row)
        line = bytes(int(bits[i:i + 8], 2) for i in range(0, size, 8))
        mask += line + b"\0" * (-len(line) % 4)
    return header + palette + bytes(xor) + bytes(mask)


def main():
    images = [(32, image(ICON32, 32)), (16, image(ICON16, 16))]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, data in images:
        out += struct.pack("<BBBBHHII", size, size, 16, 0, 1, 4, len(data), offset)
        offset += len(data)
    out += b"".join(data for _, data in images)
    with open("quorbit.ico", "wb") as f:
        f.write(out)


if __name__ == "__main__":
    main()

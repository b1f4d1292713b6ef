#!/usr/bin/python3
"""Finds the pixels of one colour in a PNG, decoded with zlib alone.

Usage: png_probe.py FILE RRGGBB [columns]. Prints 'box LEFT TOP RIGHT BOTTOM'
of the pixels that lean towards the colour (antialiased edges included), and
'top_x X', the mean column of the topmost of them; 'none' when there is none.
With 'columns', then 'column X TOP BOTTOM' for each pixel column that holds
any of them.
"""
import struct
import sys
import zlib


def decode(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit("not a PNG")
    pos, idat, width = 8, b"", 0
    while pos < len(data):
        n, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + n]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or colour not in (2, 6) or interlace:
                sys.exit("PNG of another kind: depth %d colour %d interlace %d" % (depth, colour, interlace))
            bpp = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
        pos += 12 + n
    raw = zlib.decompress(idat)
    stride = width * bpp
    rows, prev, at = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[at], bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    return width, height, bpp, rows


def main():
    width, height, bpp, rows = decode(sys.argv[1])
    want = [int(sys.argv[2][i:i + 2], 16) for i in (0, 2, 4)]
    hits = []
    for y, line in enumerate(rows):
        for x in range(width):
            r, g, b = line[x * bpp:x * bpp + 3]
            alpha = line[x * bpp + 3] if bpp == 4 else 255
            if alpha < 64:
                continue
            # On white paper a stroke's edge is a mix of its colour and white:
            # the pixel is darker than white and its channels lean as the colour's do.
            lean = [(255 - v) for v in (r, g, b)]
            need = [(255 - v) for v in want]
            if max(lean) < 24:
                continue
            scale = max(lean) / max(need)
            # Greys (text, axes) lean equally in every channel: no match.
            if all(abs(l - n * scale) <= 6 + 0.08 * max(lean) for l, n in zip(lean, need)):
                hits.append((x, y))
    if not hits:
        print("none")
        return
    xs = [x for x, _ in hits]
    ys = [y for _, y in hits]
    top = min(ys)
    print("box", min(xs), top, max(xs), max(ys))
    tops = [x for x, y in hits if y == top]
    print("top_x", sum(tops) / len(tops))
    if sys.argv[3:] == ["columns"]:
        rows = {}
        for x, y in hits:
            lo, hi = rows.get(x, (y, y))
            rows[x] = (min(lo, y), max(hi, y))
        for x in sorted(rows):
            print("column", x, rows[x][0], rows[x][1])


main()

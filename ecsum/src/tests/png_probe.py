#!/usr/bin/env python3
"""Reads an 8-bit RGB or RGBA PNG and answers questions about its pixels.

Usage: png_probe.py FILE < points
Prints "size W H" and "white F" (the fraction of near-white pixels); then for
each input line "x y r" the largest blueness (b - r) and redness (r - b) and
the number of non-white pixels within r pixels of (x, y).
"""
import struct
import sys
import zlib


def read_png(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise SystemExit("not a PNG")
    pos, idat, width = 8, b"", 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height, depth, ctype, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or ctype not in (2, 6) or interlace:
                raise SystemExit("unsupported PNG form")
            bpp = 3 if ctype == 2 else 4
        elif kind == b"IDAT":
            idat += body
    raw = zlib.decompress(idat)
    stride = width * bpp
    rows, prev, i = [], bytearray(stride), 0
    for _ in range(height):
        f, line = raw[i], bytearray(raw[i + 1:i + 1 + stride])
        i += 1 + stride
        for x in range(stride):
            a = line[x - bpp] if x >= bpp else 0
            b = prev[x]
            c = prev[x - bpp] if x >= bpp else 0
            if f == 1:
                line[x] = (line[x] + a) & 255
            elif f == 2:
                line[x] = (line[x] + b) & 255
            elif f == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                pred = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                line[x] = (line[x] + pred) & 255
        rows.append(line)
        prev = line
    return width, height, bpp, rows


def main():
    w, h, bpp, rows = read_png(sys.argv[1])
    px = lambda x, y: rows[y][x * bpp:x * bpp + 3]
    white = sum(1 for y in range(h) for x in range(w) if min(px(x, y)) >= 245)
    print("size", w, h)
    print("white %.4f" % (white / (w * h)))
    for line in sys.stdin:
        x0, y0, r = (int(round(float(t))) for t in line.split())
        blue = red = dark = 0
        for y in range(max(0, y0 - r), min(h, y0 + r + 1)):
            for x in range(max(0, x0 - r), min(w, x0 + r + 1)):
                cr, cg, cb = px(x, y)
                blue, red = max(blue, cb - cr), max(red, cr - cb)
                dark += min(cr, cg, cb) < 245
        print(blue, red, dark)


main()

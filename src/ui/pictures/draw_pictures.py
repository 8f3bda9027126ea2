#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""Draws Kestrova's pictures into this folder: the application icon in three sizes and the
16 x 15 folder picture of the browse buttons. The Qt program compiles in the PNG files; the
Windows program takes the icon file (all three sizes in one) and the folder picture as a
bitmap. Run it after changing a drawing."""

import struct
import zlib
from pathlib import Path

HERE = Path(__file__).resolve().parent


def write_png(path, width, height, pixels):
    """pixels: rows of (r, g, b, a) tuples."""
    raw = b"".join(b"\0" + bytes(c for px in row for c in px) for row in pixels)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    path.write_bytes(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
                     chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def write_ico(path, images):
    """images: (size, rows of (r, g, b, a)) pairs; each becomes a 32-bit entry with its mask."""
    entries, blobs = [], []
    offset = 6 + 16 * len(images)
    for size, pixels in images:
        header = struct.pack("<IiiHHIIiiII", 40, size, 2 * size, 1, 32, 0, 0, 0, 0, 0, 0)
        colours = b"".join(bytes((b, g, r, a)) for row in reversed(pixels) for r, g, b, a in row)
        mask_row = (size + 31) // 32 * 4
        mask = b""
        for row in reversed(pixels):
            bits = bytearray(mask_row)
            for x, (_, _, _, a) in enumerate(row):
                if a == 0:
                    bits[x // 8] |= 0x80 >> (x % 8)
            mask += bytes(bits)
        blob = header + colours + mask
        entries.append(struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(blob),
                                   offset))
        blobs.append(blob)
        offset += len(blob)
    path.write_bytes(struct.pack("<HHH", 0, 1, len(images)) + b"".join(entries) + b"".join(blobs))


def write_bmp(path, palette, rows):
    """An 8-bit bitmap over palette, a list of (r, g, b); rows hold palette indices. Windows
    maps its light grey to the button face when it loads the picture for a button."""
    width, height = len(rows[0]), len(rows)
    stride = (width + 3) // 4 * 4
    bits = b"".join(bytes(row) + bytes(stride - width) for row in reversed(rows))
    colours = b"".join(bytes((b, g, r, 0)) for r, g, b in palette)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 8, 0, len(bits), 2835, 2835,
                       len(palette), 0)
    offset = 14 + len(info) + len(colours)
    path.write_bytes(struct.pack("<2sIHHI", b"BM", offset + len(bits), 0, 0, offset) + info +
                     colours + bits)


# The folder picture, pixel by pixel: an open yellow folder with a curved arrow above it on
# the light grey of a button face.
FOLDER = [
    "................",
    "........kkkk....",
    ".......k....k...",
    "......k...kkkkk.",
    "...........kkk..",
    ".kkkk.......k...",
    "kBwBBk..........",
    "kBBBBBkkkkkkk...",
    "kBBBBBBBBBBBk...",
    "kBBBkkkkkkkkkkkk",
    "kBBkFFFFFFFFFFk.",
    "kBkFFFFFFFFFFk..",
    "kkFFFFFFFFFFk...",
    "kkkkkkkkkkkk....",
    "................",
]
FOLDER_COLOURS = {
    ".": (192, 192, 192, 255),
    "k": (0, 0, 0, 255),
    "B": (208, 160, 0, 255),
    "F": (255, 224, 64, 255),
    "w": (255, 255, 208, 255),
}


def inside_circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def inside_rect(x0, y0, x1, y1):
    return lambda x, y: x0 <= x <= x1 and y0 <= y <= y1


def inside_arrow(x, y):
    # A right-pointing arrow: a shaft and a triangular head.
    shaft = 0.56 <= x <= 0.76 and 0.25 <= y <= 0.37
    head = 0.74 <= x <= 0.97 and abs(y - 0.31) <= (0.97 - x) * 0.75
    return shaft or head


# The icon, back to front: a silver disc and a strip of film, with an orange arrow between.
ICON_SHAPES = [
    (inside_circle(0.37, 0.40, 0.35), (96, 102, 120, 255)),
    (inside_circle(0.37, 0.40, 0.32), (214, 218, 228, 255)),
    (inside_circle(0.37, 0.40, 0.20), (184, 192, 210, 255)),
    (inside_circle(0.37, 0.40, 0.10), (120, 126, 140, 255)),
    (inside_circle(0.37, 0.40, 0.06), (0, 0, 0, 0)),
    (inside_rect(0.48, 0.54, 0.97, 0.95), (36, 36, 44, 255)),
    (inside_rect(0.55, 0.63, 0.90, 0.86), (92, 156, 224, 255)),
    (inside_arrow, (240, 136, 40, 255)),
]
for i in range(4):
    left = 0.53 + i * 0.115
    ICON_SHAPES.append((inside_rect(left, 0.565, left + 0.05, 0.60), (230, 230, 230, 255)))
    ICON_SHAPES.append((inside_rect(left, 0.89, left + 0.05, 0.925), (230, 230, 230, 255)))


def draw_icon(size, samples=6):
    rows = []
    for py in range(size):
        row = []
        for px in range(size):
            total = [0.0, 0.0, 0.0, 0.0]
            for sy in range(samples):
                for sx in range(samples):
                    x = (px + (sx + 0.5) / samples) / size
                    y = (py + (sy + 0.5) / samples) / size
                    colour = (0, 0, 0, 0)
                    for inside, fill in ICON_SHAPES:
                        if inside(x, y):
                            colour = fill
                    alpha = colour[3] / 255
                    for c in range(3):
                        total[c] += colour[c] * alpha
                    total[3] += alpha
            n = samples * samples
            a = total[3] / n
            rgb = [round(total[c] / total[3]) if total[3] else 0 for c in range(3)]
            row.append((*rgb, round(a * 255)))
        rows.append(row)
    return rows


def main():
    write_png(HERE / "folder.png", 16, 15, [[FOLDER_COLOURS[c] for c in row] for row in FOLDER])
    keys = list(FOLDER_COLOURS)
    write_bmp(HERE / "folder.bmp", [FOLDER_COLOURS[k][:3] for k in keys],
              [[keys.index(c) for c in row] for row in FOLDER])
    icons = [(size, draw_icon(size)) for size in (16, 32, 48)]
    for size, pixels in icons:
        write_png(HERE / f"kestrova-{size}.png", size, size, pixels)
    write_ico(HERE / "kestrova.ico", icons)


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Checks the committed pictures under assets/ by reading their bytes (no imaging library).

Run from anywhere: python3 tests/test_assets.py
"""

import struct
import unittest
import zlib
from pathlib import Path

ASSETS = Path(__file__).resolve().parent.parent / "assets"


# ---------------------------------------------------------------------------------------------
# Minimal readers


def read_png(data):
    """Returns (header fields, rows of RGBA tuples) of an 8-bit RGBA PNG, checking every CRC."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG")
    pos, chunks = 8, []
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        (crc,) = struct.unpack(">I", data[pos + 8 + length:pos + 12 + length])
        if zlib.crc32(kind + body) != crc:
            raise ValueError(f"bad CRC in {kind!r}")
        chunks.append((kind, body))
        pos += 12 + length
    if chunks[0][0] != b"IHDR" or chunks[-1][0] != b"IEND":
        raise ValueError("IHDR must come first and IEND last")
    width, height, depth, colour_type, _, _, interlace = struct.unpack(">IIBBBBB", chunks[0][1])
    header = {"width": width, "height": height, "depth": depth, "colour_type": colour_type,
              "interlace": interlace}
    if (depth, colour_type, interlace) != (8, 6, 0):
        return header, None
    raw = zlib.decompress(b"".join(body for kind, body in chunks if kind == b"IDAT"))
    stride, bpp = width * 4, 4
    rows, previous, pos = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[pos], bytearray(raw[pos + 1:pos + 1 + stride])
        pos += 1 + stride
        for i in range(stride):
            left = line[i - bpp] if i >= bpp else 0
            up = previous[i]
            upper_left = previous[i - bpp] if i >= bpp else 0
            if kind == 1:
                line[i] = (line[i] + left) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + up) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 0xFF
            elif kind == 4:
                p = left + up - upper_left
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - upper_left)
                pred = left if pa <= pb and pa <= pc else up if pb <= pc else upper_left
                line[i] = (line[i] + pred) & 0xFF
            elif kind != 0:
                raise ValueError(f"unknown PNG filter {kind}")
        rows.append([tuple(line[x * 4:x * 4 + 4]) for x in range(width)])
        previous = line
    return header, rows


def lzw_decode(data, min_code_size, count):
    clear, end = 1 << min_code_size, (1 << min_code_size) + 1
    width = min_code_size + 1
    table = [bytes([i]) for i in range(clear)] + [b"", b""]
    out = bytearray()
    previous = None
    bits = nbits = pos = 0
    while True:
        while nbits < width:
            if pos >= len(data):
                raise ValueError("image data ended without an end code")
            bits |= data[pos] << nbits
            nbits += 8
            pos += 1
        code = bits & ((1 << width) - 1)
        bits >>= width
        nbits -= width
        if code == clear:
            table = table[:clear + 2]
            width, previous = min_code_size + 1, None
            continue
        if code == end:
            break
        if code < len(table):
            entry = table[code]
        elif code == len(table) and previous is not None:
            entry = previous + previous[:1]
        else:
            raise ValueError(f"invalid LZW code {code}")
        out += entry
        if previous is not None and len(table) < 4096:
            table.append(previous + entry[:1])
            if len(table) == (1 << width) and width < 12:
                width += 1
        previous = entry
    if len(out) != count:
        raise ValueError(f"{len(out)} pixels decoded, {count} expected")
    return bytes(out)


def read_gif(data):
    """Walks every block of a GIF; returns its structure and the first frame's RGB pixels."""
    info = {"version": data[:6], "extensions": [], "images": 0, "transparent_gce": False}
    width, height, flags, _, _ = struct.unpack("<HHBBB", data[6:13])
    info.update(width=width, height=height, has_global_table=bool(flags & 0x80),
                global_entries=2 << (flags & 7))
    pos = 13
    palette = []
    if flags & 0x80:
        table = data[pos:pos + 3 * info["global_entries"]]
        palette = [tuple(table[i:i + 3]) for i in range(0, len(table), 3)]
        pos += len(table)

    def sub_blocks(pos):
        body = bytearray()
        while data[pos]:
            body += data[pos + 1:pos + 1 + data[pos]]
            pos += 1 + data[pos]
        return bytes(body), pos + 1

    pixels = None
    while True:
        marker = data[pos]
        if marker == 0x3B:
            info["trailing_bytes"] = len(data) - pos - 1
            break
        if marker == 0x21:
            label = data[pos + 1]
            body, pos = sub_blocks(pos + 2)
            info["extensions"].append((label, body))
            if label == 0xF9 and body[0] & 1:
                info["transparent_gce"] = True
        elif marker == 0x2C:
            _, _, w, h, image_flags = struct.unpack("<HHHHB", data[pos + 1:pos + 10])
            pos += 10
            if image_flags & 0x80:
                pos += 3 * (2 << (image_flags & 7))
            min_code_size = data[pos]
            body, pos = sub_blocks(pos + 1)
            if info["images"] == 0:
                indices = lzw_decode(body, min_code_size, w * h)
                pixels = [palette[i] for i in indices]
            info["images"] += 1
        else:
            raise ValueError(f"unexpected block 0x{marker:02X} at {pos}")
    return info, pixels


def is_red(rgb):
    r, g, b = rgb
    return r >= 180 and g <= 60 and b <= 60


def is_white(rgb):
    return min(rgb) >= 245


# ---------------------------------------------------------------------------------------------


class BannerTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.data = (ASSETS / "banner.gif").read_bytes()
        cls.info, cls.pixels = read_gif(cls.data)

    def pixel(self, x, y):
        return self.pixels[y * self.info["width"] + x]

    def test_container(self):
        info = self.info
        self.assertEqual(info["version"], b"GIF89a")
        self.assertEqual((info["width"], info["height"]), (177, 55))
        self.assertTrue(info["has_global_table"])
        self.assertEqual(info["global_entries"], 256)
        self.assertEqual(info["images"], 1)
        self.assertFalse(info["transparent_gce"])
        labels = [label for label, _ in info["extensions"]]
        self.assertNotIn(0xFF, labels, "an application extension (animation loop) is present")
        self.assertEqual(info["trailing_bytes"], 0)
        self.assertLess(len(self.data), 10_000)

    def test_red_lettering_on_white_in_a_red_frame(self):
        w, h = self.info["width"], self.info["height"]
        self.assertTrue(all(r >= max(g, b) and abs(g - b) <= 12 for r, g, b in self.pixels),
                        "only white, red and blends of the two belong in the banner")
        whites = sum(map(is_white, self.pixels))
        self.assertGreater(whites, len(self.pixels) // 2, "the ground is white")
        # The stamp frame: the band 2 to 4 pixels in from the edges is mostly red ink.
        band = [(x, y) for x in range(w) for y in range(h)
                if 2 <= min(x, y, w - 1 - x, h - 1 - y) <= 4]
        red_band = sum(is_red(self.pixel(x, y)) for x, y in band)
        self.assertGreater(red_band, len(band) // 2)
        # Inside the frame: lettering in both the upper and the lower line, clear of the frame.
        inside = range(8, w - 8)
        upper = sum(is_red(self.pixel(x, y)) for x in inside for y in range(8, h // 2))
        lower = sum(is_red(self.pixel(x, y)) for x in inside for y in range(h // 2, h - 8))
        self.assertGreater(upper, 200)
        self.assertGreater(lower, 200)
        # A clear white line runs between the frame and the lettering, above and below.
        for y in (7, h - 8):
            row_whites = sum(is_white(self.pixel(x, y)) for x in inside)
            self.assertGreater(row_whites, len(inside) * 9 // 10, f"row {y}")


class IconTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.header, cls.rows = read_png((ASSETS / "icon.png").read_bytes())

    def test_png_is_32_by_32_rgba(self):
        self.assertEqual((self.header["width"], self.header["height"]), (32, 32))
        self.assertEqual((self.header["depth"], self.header["colour_type"]), (8, 6))

    def test_rounded_transparent_corners_and_opaque_body(self):
        rows = self.rows
        for x, y in ((0, 0), (31, 0), (0, 31), (31, 31)):
            self.assertEqual(rows[y][x][3], 0, f"corner {x},{y}")
        for x, y in ((16, 16), (16, 0), (0, 16), (31, 16), (16, 31)):
            self.assertEqual(rows[y][x][3], 255, f"pixel {x},{y}")
        alphas = {p[3] for row in rows for p in row}
        self.assertTrue(alphas - {0, 255}, "corners should be softened by partial alpha")

    def test_yellow_mark_on_magenta(self):
        opaque = [p[:3] for row in self.rows for p in row if p[3] == 255]
        magenta = sum(r >= 150 and g <= 80 and b >= 120 for r, g, b in opaque)
        yellow = sum(r >= 220 and g >= 180 and b <= 60 for r, g, b in opaque)
        self.assertGreater(magenta, len(opaque) // 3)
        self.assertGreater(yellow, 100, "a large mark, not a dot")
        self.assertTrue(all(p[3] == 255 for p in self.rows[16][4:28]))

    def test_ico_holds_the_same_32_bit_image(self):
        data = (ASSETS / "icon.ico").read_bytes()
        reserved, kind, count = struct.unpack("<HHH", data[:6])
        self.assertEqual((reserved, kind, count), (0, 1, 1))
        w, h, colours, _, planes, bpp, size, offset = struct.unpack("<BBBBHHII", data[6:22])
        self.assertEqual((w, h, colours, planes, bpp), (32, 32, 0, 1, 32))
        self.assertEqual(offset + size, len(data))
        image = data[offset:offset + size]
        if image[:8] == b"\x89PNG\r\n\x1a\n":
            header, rows = read_png(image)
            self.assertEqual((header["width"], header["height"]), (32, 32))
        else:
            header_size, dib_w, dib_h, _, dib_bpp, compression = struct.unpack(
                "<IiiHHI", image[:20])
            self.assertEqual((header_size, dib_w, dib_h, dib_bpp, compression),
                             (40, 32, 64, 32, 0))
            self.assertEqual(size, 40 + 32 * 32 * 4 + 32 * 4)  # colour data and AND mask
            pixels = image[40:40 + 32 * 32 * 4]
            rows = [[(pixels[i + 2], pixels[i + 1], pixels[i], pixels[i + 3])
                     for i in range((31 - y) * 128, (32 - y) * 128, 4)] for y in range(32)]
        self.assertEqual(rows, self.rows)


class ThemeIconTest(unittest.TestCase):
    """The icon at the desktop theme's sizes: the same drawing, scaled, at every size."""

    SIZES = (16, 32, 48, 64, 128, 256)

    def test_every_size_is_the_mark_on_a_rounded_square(self):
        for size in self.SIZES:
            with self.subTest(size=size):
                header, rows = read_png((ASSETS / "hicolor" / f"icon-{size}.png").read_bytes())
                self.assertEqual((header["width"], header["height"]), (size, size))
                self.assertEqual((header["depth"], header["colour_type"]), (8, 6))
                last = size - 1
                # At 16 pixels the rounding is less than a pixel deep: the corner is nearly clear.
                for x, y in ((0, 0), (last, 0), (0, last), (last, last)):
                    self.assertLess(rows[y][x][3], 16, f"corner {x},{y}")
                for x, y in ((size // 2, 0), (0, size // 2), (last, size // 2)):
                    self.assertEqual(rows[y][x][3], 255, f"edge {x},{y}")
                opaque = [p[:3] for row in rows for p in row if p[3] == 255]
                magenta = sum(r >= 150 and g <= 80 and b >= 120 for r, g, b in opaque)
                yellow = sum(r >= 220 and g >= 180 and b <= 60 for r, g, b in opaque)
                # The mark covers about the same share of the square at every size.
                self.assertGreater(magenta, len(opaque) // 3)
                self.assertGreater(yellow / (size * size), 0.08)
                self.assertLess(yellow / (size * size), 0.35)

    def test_the_32_pixel_theme_icon_is_the_window_icon(self):
        self.assertEqual((ASSETS / "hicolor" / "icon-32.png").read_bytes(),
                         (ASSETS / "icon.png").read_bytes())


if __name__ == "__main__":
    unittest.main()

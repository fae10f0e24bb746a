#!/usr/bin/python3
"""Draws the window icon and the banner picture from the maker's identity.

Writes assets/icon.png and assets/icon.ico (32 x 32 RGBA: the maker's mark in yellow on a
magenta square with rounded corners), the same drawing at the sizes of the desktop's icon theme
as assets/hicolor/icon-<size>.png (16 to 256 pixels, for the Linux package) and assets/banner.gif (177 x 55 GIF89a, one frame, a
256-colour global palette, no transparency: the maker's credit and website in red on white
inside a ragged stamp frame). The maker's name and domain come from app/maker.json.

The output is deterministic: no timestamps, no metadata, a fixed seed for the stamp's
raggedness, and GIF and ICO containers written byte by byte here.

    tools/make_assets.py           regenerate the files under assets/
    tools/make_assets.py --check   regenerate into a temporary folder and fail when the
                                   committed files differ
"""

import argparse
import filecmp
import io
import json
import math
import os
import random
import struct
import sys
import tempfile
from pathlib import Path

try:
    from PIL import Image, ImageDraw, ImageFont
except ImportError:
    # A python3 from pyenv or a virtual environment may lack Pillow; Debian's has it.
    if sys.executable != "/usr/bin/python3" and os.path.exists("/usr/bin/python3"):
        os.execv("/usr/bin/python3", ["/usr/bin/python3", *sys.argv])
    sys.exit("make_assets.py needs Pillow: apt-get install python3-pil")

ROOT = Path(__file__).resolve().parent.parent
MAKER_FILE = ROOT / "app" / "maker.json"
THEME_ICON_SIZES = (16, 32, 48, 64, 128, 256)
ASSET_NAMES = ("icon.png", "icon.ico", "banner.gif",
               *(f"hicolor/icon-{size}.png" for size in THEME_ICON_SIZES))

FONT_DIRS = ("/usr/share/fonts/truetype",)
LATIN_BOLD = ("dejavu/DejaVuSans-Bold.ttf", "Debian package fonts-dejavu-core")
LATIN_CONDENSED_BOLD = ("dejavu/DejaVuSansCondensed-Bold.ttf", "Debian package fonts-dejavu-extra")
CJK = ("wqy/wqy-zenhei.ttc", "Debian package fonts-wqy-zenhei")

ICON_SIZE = 32
ICON_SUPERSAMPLE = 8
ICON_CORNER_RADIUS = 6.0
MAGENTA_TOP = (236, 28, 212)
MAGENTA_BOTTOM = (186, 0, 160)
MARK_SHADOW = (110, 0, 96)
YELLOW = (255, 224, 0)

BANNER_WIDTH = 177
BANNER_HEIGHT = 55
BANNER_SUPERSAMPLE = 4
STAMP_RED = (212, 16, 24)
WHITE = (255, 255, 255)
STAMP_SEED = 0x5E1
CREDIT = "出品"


def font_path(entry):
    relative, package = entry
    for folder in FONT_DIRS:
        path = Path(folder) / relative
        if path.is_file():
            return str(path)
    sys.exit(f"make_assets.py: font {relative} not found; install {package}")


def read_maker():
    with open(MAKER_FILE, encoding="utf-8") as f:
        maker = json.load(f)
    name = maker.get("name", "")
    domain = maker.get("domain", "")
    if not name or not name[0].isalnum():
        sys.exit(f"{MAKER_FILE}: name must start with a letter or digit")
    if not domain or any(not (c.isascii() and (c.isalnum() or c in ".-")) for c in domain):
        sys.exit(f"{MAKER_FILE}: domain may hold only letters, digits, dots and hyphens")
    return name, domain


# ---------------------------------------------------------------------------------------------
# Icon


def draw_icon(name, size=ICON_SIZE):
    """The maker's mark, bold and yellow, on a magenta square with soft corners (RGBA).

    Every length is drawn for 32 pixels and scaled to `size`, so that each size shows the same
    picture."""
    big = size * ICON_SUPERSAMPLE
    ss = ICON_SUPERSAMPLE * size / ICON_SIZE  # large-drawing pixels per 32-pixel-icon pixel

    shape = Image.new("L", (big, big), 0)
    ImageDraw.Draw(shape).rounded_rectangle(
        (0, 0, big - 1, big - 1), radius=round(ICON_CORNER_RADIUS * ss), fill=255)

    # A gentle top-to-bottom shade of magenta.
    colour = Image.new("RGB", (big, big))
    draw = ImageDraw.Draw(colour)
    for y in range(big):
        t = y / (big - 1)
        draw.line((0, y, big - 1, y), fill=tuple(
            round(a + (b - a) * t) for a, b in zip(MAGENTA_TOP, MAGENTA_BOTTOM)))

    mark = name[0].upper()
    font = ImageFont.truetype(font_path(LATIN_BOLD), round(30 * ss))
    left, top, right, bottom = font.getbbox(mark)
    x = (big - (right - left)) / 2 - left
    y = (big - (bottom - top)) / 2 - top
    draw.text((x + ss, y + ss), mark, font=font, fill=MARK_SHADOW)
    draw.text((x, y), mark, font=font, fill=YELLOW)

    # Area averaging turns the sharp large drawing into anti-aliased pixels; the colour of a
    # partly covered corner pixel stays magenta and its coverage goes into alpha.
    icon = colour.resize((size, size), Image.BOX)
    icon.putalpha(shape.resize((size, size), Image.BOX))
    return icon


def png_bytes(image):
    out = io.BytesIO()
    image.save(out, "PNG", optimize=True)
    return out.getvalue()


def ico_bytes(image):
    """An .ico with one 32 x 32 entry holding the icon's PNG, 32-bit RGBA.

    Windows reads PNG entries since Vista; the entry is a quarter of the classic form's bytes
    (bottom-up BGRA plus an AND mask), which keeps the program file small.
    """
    width, height = image.size
    data = png_bytes(image)
    directory = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", width % 256, height % 256, 0, 0, 1, 32, len(data), 6 + 16)
    return directory + entry + data


# ---------------------------------------------------------------------------------------------
# Banner


def ragged_edge(rng, count, low, high, step):
    """A wandering sequence of offsets in [low, high]: a stamp's edge, not a saw blade."""
    values = []
    value = (low + high) / 2
    for _ in range(count):
        value += (rng.random() - 0.5) * step
        if rng.random() < 0.08:  # now and then a deeper bite
            value = low + (high - low) * rng.random()
        value = min(high, max(low, value))
        values.append(value)
    return values


def rectangle_outline(left, top, right, bottom, spacing, offsets):
    """Points every `spacing` along a rectangle, pushed outward by `offsets` (cyclic)."""
    points = []
    sides = (((left, top), (right, top), (0, -1)),
             ((right, top), (right, bottom), (1, 0)),
             ((right, bottom), (left, bottom), (0, 1)),
             ((left, bottom), (left, top), (-1, 0)))
    for (x0, y0), (x1, y1), (nx, ny) in sides:
        steps = max(1, round(math.hypot(x1 - x0, y1 - y0) / spacing))
        for i in range(steps):
            t = i / steps
            points.append((x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, nx, ny))
    offsets = (offsets * (len(points) // len(offsets) + 1))[:len(points)]
    return [(x + nx * d, y + ny * d) for (x, y, nx, ny), d in zip(points, offsets)]


def draw_stamp_frame(ink, scale):
    """A red band around the picture with irregular outer and inner edges and a few worn spots."""
    rng = random.Random(STAMP_SEED)
    spacing = 1.6
    perimeter = 2 * (BANNER_WIDTH + BANNER_HEIGHT)
    count = int(perimeter / spacing) + 8

    # Centre line of the band, 3.5 pixels in from the edge; the band is about 3.4 pixels wide.
    left, top = 3.5, 3.5
    right, bottom = BANNER_WIDTH - 3.5, BANNER_HEIGHT - 3.5
    outer = ragged_edge(rng, count, 0.4, 2.8, 1.4)
    inner = ragged_edge(rng, count, 0.8, 2.3, 1.1)

    def scaled(points):
        return [(x * scale, y * scale) for x, y in points]

    draw = ImageDraw.Draw(ink)
    draw.polygon(scaled(rectangle_outline(left, top, right, bottom, spacing, outer)), fill=255)
    draw.polygon(scaled(rectangle_outline(left, top, right, bottom, spacing,
                                          [-d for d in inner])), fill=0)

    # Worn spots: small pale nicks in the band, as where the ink did not take.
    band = [(x, top) for x in range(8, BANNER_WIDTH - 8, 1)] + \
           [(x, bottom) for x in range(8, BANNER_WIDTH - 8, 1)] + \
           [(left, y) for y in range(8, BANNER_HEIGHT - 8, 1)] + \
           [(right, y) for y in range(8, BANNER_HEIGHT - 8, 1)]
    for _ in range(24):
        cx, cy = band[int(rng.random() * len(band))]
        cx += (rng.random() - 0.5) * 2.0
        cy += (rng.random() - 0.5) * 2.0
        r = 0.5 + rng.random() * 0.8
        draw.ellipse(((cx - r) * scale, (cy - r) * scale, (cx + r) * scale, (cy + r) * scale),
                     fill=0)


def text_runs(text):
    """Splits text into runs of CJK and other characters, which take different fonts."""
    runs = []
    for ch in text:
        cjk = ord(ch) >= 0x2E80
        if runs and runs[-1][0] == cjk:
            runs[-1][1] += ch
        else:
            runs.append([cjk, ch])
    return [(cjk, run) for cjk, run in runs]


class Line:
    """One line of lettering: runs of text in their fonts, sharing one baseline."""

    def __init__(self, text, latin_font, cjk_font, size, cjk_embolden):
        self.runs = []
        for cjk, run in text_runs(text):
            font = ImageFont.truetype(font_path(cjk_font if cjk else latin_font), size)
            self.runs.append((run, font, cjk_embolden if cjk else 0))

    def ink_box(self):
        """(left, top, right, bottom) of the drawn pixels, relative to pen start and baseline."""
        x = 0
        boxes = []
        for run, font, stroke in self.runs:
            l, t, r, b = font.getbbox(run, anchor="ls", stroke_width=stroke)
            boxes.append((x + l, t, x + r, b))
            x += font.getlength(run)
        return (min(b[0] for b in boxes), min(b[1] for b in boxes),
                max(b[2] for b in boxes), max(b[3] for b in boxes))

    def draw(self, draw, x, baseline):
        for run, font, stroke in self.runs:
            draw.text((x, baseline), run, font=font, fill=255, anchor="ls",
                      stroke_width=stroke, stroke_fill=255)
            x += font.getlength(run)


def fitted_line(text, latin_font, size, max_width, scale):
    """The largest size up to `size` at which the line fits in `max_width` pixels."""
    while True:
        line = Line(text, latin_font, CJK, round(size * scale), round(0.04 * size * scale))
        left, _, right, _ = line.ink_box()
        if (right - left) <= max_width * scale or size <= 8:
            return line
        size -= 0.5


def draw_banner(name, domain):
    """Palette indices of the banner: 0 is white, 255 full stamp red, between them the blend."""
    scale = BANNER_SUPERSAMPLE
    ink = Image.new("L", (BANNER_WIDTH * scale, BANNER_HEIGHT * scale), 0)
    draw_stamp_frame(ink, scale)

    inner_left, inner_right = 9, BANNER_WIDTH - 9
    inner_top, inner_bottom = 8, BANNER_HEIGHT - 8
    width = inner_right - inner_left
    lines = [fitted_line(f"{name} {CREDIT}", LATIN_BOLD, 18, width, scale),
             fitted_line(f"www.{domain}", LATIN_CONDENSED_BOLD, 14, width, scale)]
    gap = 4.5 * scale

    boxes = [line.ink_box() for line in lines]
    block = sum(b[3] - b[1] for b in boxes) + gap
    y = (inner_top + inner_bottom) * scale / 2 - block / 2
    draw = ImageDraw.Draw(ink)
    for line, (left, top, right, bottom) in zip(lines, boxes):
        x = (inner_left + inner_right) * scale / 2 - (left + right) / 2
        line.draw(draw, x, y - top)
        y += bottom - top + gap

    return ink.resize((BANNER_WIDTH, BANNER_HEIGHT), Image.BOX)


def banner_palette():
    """256 colours from white to stamp red, so that anti-aliased edges keep their softness."""
    colours = []
    for i in range(256):
        t = i / 255
        colours.append(tuple(round(w + (r - w) * t) for w, r in zip(WHITE, STAMP_RED)))
    return colours


def lzw_compress(indices, min_code_size=8):
    """GIF's variable-width LZW, written the way common encoders and decoders agree on."""
    clear = 1 << min_code_size
    end = clear + 1
    out = bytearray()
    bit_buffer = 0
    bit_count = 0
    width = min_code_size + 1
    next_code = end + 1
    table = {}

    def emit(code):
        nonlocal bit_buffer, bit_count, width
        bit_buffer |= code << bit_count
        bit_count += width
        while bit_count >= 8:
            out.append(bit_buffer & 0xFF)
            bit_buffer >>= 8
            bit_count -= 8
        # The decoder adds its entry one code later, so widen when the code about to be
        # assigned no longer fits.
        if next_code >= (1 << width) and width < 12 and code != clear:
            width += 1

    emit(clear)
    prefix = indices[0]
    for value in indices[1:]:
        key = (prefix, value)
        if key in table:
            prefix = table[key]
            continue
        emit(prefix)
        prefix = value
        if next_code >= 4095:
            emit(clear)
            table.clear()
            next_code = end + 1
            width = min_code_size + 1
        else:
            table[key] = next_code
            next_code += 1
    emit(prefix)
    emit(end)
    if bit_count:
        out.append(bit_buffer & 0xFF)
    return bytes(out)


def gif_bytes(image, palette):
    """GIF89a: global 256-colour table, one image, no extensions (no transparency, no loop)."""
    width, height = image.size
    out = bytearray(b"GIF89a")
    out += struct.pack("<HHBBB", width, height, 0xF7, 0, 0)  # table present, 8 bits, 256 colours
    for colour in palette:
        out += bytes(colour)
    out += struct.pack("<BHHHHB", 0x2C, 0, 0, width, height, 0)
    out.append(8)
    data = lzw_compress(list(image.tobytes()))
    for i in range(0, len(data), 255):
        chunk = data[i:i + 255]
        out.append(len(chunk))
        out += chunk
    out.append(0)
    out.append(0x3B)
    return bytes(out)


# ---------------------------------------------------------------------------------------------


def write_assets(folder):
    name, domain = read_maker()
    icon = draw_icon(name)
    files = {
        "icon.png": png_bytes(icon),
        "icon.ico": ico_bytes(icon),
        "banner.gif": gif_bytes(draw_banner(name, domain), banner_palette()),
    }
    for size in THEME_ICON_SIZES:
        files[f"hicolor/icon-{size}.png"] = png_bytes(draw_icon(name, size))
    for file_name in ASSET_NAMES:
        (folder / file_name).parent.mkdir(parents=True, exist_ok=True)
        (folder / file_name).write_bytes(files[file_name])
    return [(folder / n, len(files[n])) for n in ASSET_NAMES]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true",
                        help="regenerate into a temporary folder and fail if assets/ differs")
    args = parser.parse_args()
    assets = ROOT / "assets"

    if not args.check:
        for path, size in write_assets(assets):
            print(f"wrote {path.relative_to(ROOT)} ({size} bytes)")
        return 0

    with tempfile.TemporaryDirectory() as temp:
        stale = []
        for path, size in write_assets(Path(temp)):
            committed = assets / path.relative_to(temp)
            same = committed.is_file() and filecmp.cmp(path, committed, shallow=False)
            print(f"{'same' if same else 'DIFFERS'}: assets/{path.relative_to(temp)} "
                  f"({size} bytes generated)")
            if not same:
                stale.append(path.name)
    if stale:
        print("assets are out of date; run tools/make_assets.py", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())

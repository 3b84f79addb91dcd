#!/usr/bin/env python3
"""The built MAINICON.ico keeps the transparency of its sources in every image: a pixel
transparent in the source is transparent in the icon, an opaque one opaque. The 32x32
16-colour image carries it as its AND mask, with black under the mask so that nothing is
tinted. Its 256x256 image is a PNG. The icon file is read here field by field (ICONDIR,
ICONDIRENTRY, BITMAPINFOHEADER); only PNG pixels, the sources' and any PNG image's, are
decoded by ImageMagick.

Usage: check_icon.py ICON.ico SOURCE.png...   (each source is matched by its size)
"""
import pathlib
import struct
import subprocess
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1] / "support" / "python"))
import e2e  # noqa: E402
from e2e import check  # noqa: E402

ICON, SOURCES = sys.argv[1], sys.argv[2:]
PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"



def png_alpha(data):
    """(width, height, alpha per pixel, rows from the top) of a PNG."""
    size = subprocess.run(["identify", "-format", "%w %h", "png:-"], input=data,
                          capture_output=True, check=True).stdout.split()
    width, height = int(size[0]), int(size[1])
    rgba = subprocess.run(["convert", "png:-", "-depth", "8", "rgba:-"], input=data,
                          capture_output=True, check=True).stdout
    return width, height, list(rgba[3::4])


def dib_image(data, entry_width):
    """(bits per pixel, alpha per pixel from the top, pixels that the mask hides but
    whose colour is not black) of an icon image stored as a DIB."""
    (header_size, width, double_height, planes, bits, compression, _, _, _, used,
     _) = struct.unpack_from("<IiiHHIIiiII", data)
    height = double_height // 2
    check(header_size == 40 and width == entry_width and double_height == 2 * width
          and planes == 1 and compression == 0,
          f"{width}x{height}: a plain BITMAPINFOHEADER, twice as high as wide, for the masks")
    colours = used or (1 << bits if bits <= 8 else 0)
    palette = [data[40 + 4 * i:43 + 4 * i] for i in range(colours)]
    pixels_at = 40 + 4 * colours
    colour_row = (width * bits + 31) // 32 * 4
    mask_at = pixels_at + colour_row * height
    mask_row = (width + 31) // 32 * 4

    def colour(x, y):  # rows are stored from the bottom; blue, green, red
        row = pixels_at + (height - 1 - y) * colour_row
        if bits == 32:
            return data[row + 4 * x:row + 4 * x + 4]
        if bits == 24:
            return data[row + 3 * x:row + 3 * x + 3]
        per_byte = 8 // bits
        byte = data[row + x // per_byte]
        index = (byte >> (8 - bits * (x % per_byte + 1))) & ((1 << bits) - 1)
        return palette[index]

    def masked(x, y):
        row = mask_at + (height - 1 - y) * mask_row
        return (data[row + x // 8] >> (7 - x % 8)) & 1

    check(len(data) >= mask_at + mask_row * height, f"{width}x{height}: the AND mask is all there")
    alpha, tinted = [], 0
    for y in range(height):
        for x in range(width):
            if bits == 32:
                alpha.append(colour(x, y)[3])
            else:
                alpha.append(0 if masked(x, y) else 255)
                tinted += masked(x, y) and colour(x, y)[:3] != b"\0\0\0"
    return bits, alpha, tinted


sources = {}
for path in SOURCES:
    with open(path, "rb") as source:
        width, height, alpha = png_alpha(source.read())
    check(0 in alpha, f"the source {path} has transparent pixels to keep")
    sources[width] = alpha

with open(ICON, "rb") as file:
    icon = file.read()
reserved, kind, count = struct.unpack_from("<HHH", icon)
check(reserved == 0 and kind == 1 and count == len(SOURCES),
      f"an icon file with one image per source ({count} images)")
four_bit_32 = png_256 = False
for index in range(count):
    width, height, _, _, _, _, size, offset = struct.unpack_from("<BBBBHHII", icon, 6 + 16 * index)
    width, height = width or 256, height or 256
    image = icon[offset:offset + size]
    check(offset + size <= len(icon), f"image {index} ({width}x{height}) lies within the file")
    if image.startswith(PNG_SIGNATURE):
        bits = 32
        _, _, alpha = png_alpha(image)
        tinted = 0
    else:
        bits, alpha, tinted = dib_image(image, width)
    source = sources.get(width)
    if source is None or len(source) != len(alpha):
        check(False, f"a source of {width}x{height} for image {index}")
        continue
    lost = sum(1 for s, a in zip(source, alpha) if s == 0 and a != 0)
    hidden = sum(1 for s, a in zip(source, alpha) if s == 255 and a == 0)
    check(lost == 0, f"{width}x{height} {bits}-bit: transparent wherever the source is "
                     f"({lost} pixels are not)")
    check(hidden == 0, f"{width}x{height} {bits}-bit: opaque wherever the source is "
                       f"({hidden} pixels are not)")
    check(tinted == 0, f"{width}x{height} {bits}-bit: black under the mask ({tinted} pixels "
                       "are not)")
    four_bit_32 |= width == 32 and bits == 4
    png_256 |= width == 256 and image.startswith(PNG_SIGNATURE)
check(four_bit_32, "the 32x32 image has 16 colours (4 bits)")
# Stored as a bitmap, that one image would double the program's size.
check(png_256, "the 256x256 image is stored as PNG")
e2e.finish()

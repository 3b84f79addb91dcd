#!/usr/bin/env python3
"""Writes an icon file from the images of another icon file followed by PNG images, each
stored as its PNG. ImageMagick decides by itself whether a large image goes in as PNG or
as an uncompressed bitmap (270 KB at 256x256), and it decides differently from machine to
machine; joined here, the program is the same size on every machine.

Usage: join_icon.py OUTPUT.ico SMALL.ico LARGE.png...
"""
import struct
import sys

OUTPUT, SMALL, LARGE = sys.argv[1], sys.argv[2], sys.argv[3:]
PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"


def icon_images(path):
    """(directory entry without its offset, image) for each image of an icon file."""
    with open(path, "rb") as file:
        icon = file.read()
    reserved, kind, count = struct.unpack_from("<HHH", icon)
    if reserved != 0 or kind != 1:
        sys.exit(f"{path} is not an icon file")
    images = []
    for index in range(count):
        entry = icon[6 + 16 * index:6 + 16 * index + 12]
        size, offset = struct.unpack_from("<II", icon, 6 + 16 * index + 8)
        images.append((entry[:8], icon[offset:offset + size]))
    return images


def png_image(path):
    with open(path, "rb") as file:
        png = file.read()
    if not png.startswith(PNG_SIGNATURE) or png[12:16] != b"IHDR":
        sys.exit(f"{path} is not a PNG file")
    width, height = struct.unpack_from(">II", png, 16)
    if not (0 < width <= 256 and 0 < height <= 256):
        sys.exit(f"{path}: an icon image is at most 256x256 ({width}x{height})")
    # A side of 256 is written as 0; a PNG image has no palette, one plane and 32 bits.
    return struct.pack("<BBBBHH", width % 256, height % 256, 0, 0, 1, 32), png


images = icon_images(SMALL) + [png_image(path) for path in LARGE]
offset = 6 + 16 * len(images)
directory = [struct.pack("<HHH", 0, 1, len(images))]
for entry, image in images:
    directory.append(entry + struct.pack("<II", len(image), offset))
    offset += len(image)
with open(OUTPUT, "wb") as file:
    file.write(b"".join(directory) + b"".join(image for _, image in images))

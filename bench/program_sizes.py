#!/usr/bin/env python3
"""The built programs' sizes, beside the figures that the README states, so that a build
that grows (an icon stored as a bitmap, a library linked in whole) shows in `make bench`.
A figure is met within 5% of the README's; a program the README gives no figure for is
printed for reference.
Usage: program_sizes.py RELEASE_TREE WINDOWS_TREE WEB_TREE
"""
import os
import re
import sys

RELEASE, WINDOWS, WEB = sys.argv[1:4]


def project_version(tree):
    """The version the tree was configured with, which names its packages."""
    with open(os.path.join(tree, "CMakeCache.txt"), encoding="utf-8") as cache:
        return re.search(r"^CMAKE_PROJECT_VERSION:STATIC=(.*)$", cache.read(), re.M).group(1)


PACKAGE = f"letra-dni-{project_version(WINDOWS)}-win64"
TOLERANCE = 0.05

# (what, path, the README's figure in KiB or None)
PROGRAMS = [
    ("letra-dni.exe, the window", os.path.join(WINDOWS, "ui", "letra-dni.exe"), 245),
    ("letra-dni-cli.exe, the companion", os.path.join(WINDOWS, "cli", "letra-dni-cli.exe"), 268),
    ("the zip", os.path.join(WINDOWS, PACKAGE + ".zip"), 231),
    ("the installer", os.path.join(WINDOWS, PACKAGE + ".msi"), 269),
    ("letra-dni.html, the page", os.path.join(WEB, "letra-dni.html"), 70),
    ("letra-dni, the Linux window", os.path.join(RELEASE, "ui", "letra-dni"), None),
    ("letra-dni-cli, the Linux companion", os.path.join(RELEASE, "cli", "letra-dni-cli"), None),
]

print("\nSizes in KiB")
missing = 0
for label, path, stated in PROGRAMS:
    if not os.path.exists(path):
        print(f"{label:<48} not built ({path})")
        missing += 1
        continue
    size = os.path.getsize(path) / 1024
    if stated is None:
        print(f"{label:<48} {size:9.1f}   (for reference)")
    else:
        met = abs(size - stated) <= stated * TOLERANCE
        print(f"{label:<48} {size:9.1f}   goal about {stated}  {'met' if met else 'NOT MET'}")
sys.exit(1 if missing else 0)

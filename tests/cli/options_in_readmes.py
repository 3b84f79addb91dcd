#!/usr/bin/env python3
"""Every option that letra-dni-cli --help lists is named in each README given, so that a new
option cannot reach --help and the manual page (made from --help) but miss the READMEs.

Usage: options_in_readmes.py LETRA_DNI_CLI README...
"""
import re
import subprocess
import sys

program, readmes = sys.argv[1], sys.argv[2:]
usage = subprocess.run([program, "--help"], capture_output=True, text=True, check=True).stdout
options = re.findall(r"^ +(--[a-z]*)(?: |$)", usage, re.MULTILINE)
if not options:
    sys.exit("FAIL --help lists no options")
failures = 0
for readme in readmes:
    with open(readme, encoding="utf-8") as file:
        text = file.read()
    for option in options:
        if not re.search(rf"(?<![\w-]){re.escape(option)}(?![\w-])", text):
            failures += 1
            print(f"FAIL {readme} does not name {option}")
print(f"{failures} failed" if failures else f"every README names {' '.join(options)}")
sys.exit(1 if failures else 0)

#!/usr/bin/env python3
"""letra-dni-cli.exe under Wine answers exactly as the Linux build does: the same standard
output and standard error, byte for byte, and the same exit status, for each case below.
It also carries its version information and a manifest, read back as Windows reads them.

Runs inside a private Wine prefix.
Usage: companion_e2e.py WINDOWS_CLI.exe LINUX_CLI RESOURCE_PROBE.exe VERSION
"""
import json
import os
import subprocess
import sys

WINDOWS_CLI, LINUX_CLI, RESOURCE_PROBE, VERSION = sys.argv[1:5]

# (what it shows, arguments, standard input)
CASES = [
    ("numbers as arguments", ["12345678", "-5", "$1F", "0x1f", "2147483647"], None),
    ("an invalid argument among valid ones", ["12345678", "12a", "", "7"], None),
    ("lines with LF", [], b"12345678\n12a\n\n-1\n"),
    ("lines with CRLF", [], b"12345678\r\n12a\r\n\r\n$FFFFFFFF\r\n"),
    ("a last line with no line end", [], b"22\n23"),
    ("no input at all", [], b""),
    ("control and non-ASCII bytes in an invalid line", [], b"1\x01\x7f2\n\xc3\x91\n"),
    ("a long valid line and a long invalid one", [], b" " * 100000 + b"5\n" + b"9" * 70000 + b"\n"),
    ("a UTF-8 file with a byte-order mark", [], b"\xef\xbb\xbf12345678\r\n12a\r\n-1\r\n"),
    ("a UTF-16LE file, as PowerShell 5.1 writes it", [],
     "\ufeff12345678\r\n12a\r\n\r\n-1\r\n".encode("utf-16-le")),
    ("a UTF-16LE file with a lone surrogate", ["--check"],
     b"\xff\xfe" + "12345678z\r\n".encode("utf-16-le") + b"\x00\xd8\n\x00"),
    ("--help", ["--help"], None),
    ("an option shortened", ["--comp", "X1234567"], None),
    ("an ambiguous option", ["--c"], None),
    ("--version", ["--version"], None),
    ("an unknown option", ["--bogus"], None),
    ("-- ends the options", ["--", "--5", "-5"], None),
    # The arguments as typed, not as the ANSI code page's look-alikes ("１" is no "1").
    ("full-width digits and a minus sign U+2212", ["１２３４５６７８", "\u22125", "12345678"], None),
    ("a full-width NIE to check", ["--check", "Ｘ１２３４５６７Ｌ", "X1234567L"], None),
    ("a full-width NIE to complete", ["--complete", "Ｘ１２３４５６７", "X1234567"], None),
    ("Cyrillic, CJK and an emoji, as invalid numbers", ["Привет", "漢字", "😀1"], None),
    ("Cyrillic and CJK to check", ["--check", "ДНИ12345678Z", "身分12345678Z"], None),
]


def run(command, arguments, data, locale="C"):
    completed = subprocess.run(command + arguments, input=data if data is not None else b"",
                               capture_output=True, timeout=60,
                               env={**os.environ, "LC_ALL": locale})
    return completed.returncode, completed.stdout, completed.stderr


failures = 0
for what, arguments, data in CASES:
    linux = run([LINUX_CLI], arguments, data)
    # Wine decodes its Unix command line by the locale; the program itself runs in the
    # system's ANSI code page, which is no UTF-8, as the C locale on Linux.
    windows = run(["wine", WINDOWS_CLI], arguments, data, "C.UTF-8")
    for name, index in (("exit status", 0), ("standard output", 1), ("standard error", 2)):
        if windows[index] != linux[index]:
            failures += 1
            print(f"FAIL {what}: {name} differs\n  Linux:   {linux[index]!r:.300}\n"
                  f"  Windows: {windows[index]!r:.300}")
    if windows == linux:
        print(f"ok   {what}")

resources = json.loads(subprocess.run(["wine", RESOURCE_PROBE, WINDOWS_CLI], capture_output=True,
                                      text=True, timeout=60).stdout.strip().splitlines()[-1])
version = resources["version"] or {}
expected = {"Fixed": VERSION + ".0", "FileVersion": VERSION, "ProductVersion": VERSION,
            "ProductName": "letra-dni", "OriginalFilename": "letra-dni-cli.exe"}
for name, value in expected.items():
    if version.get(name) != value:
        failures += 1
        print(f"FAIL version information: {name} is {version.get(name)!r}, not {value!r}")
if not version.get("FileDescription"):
    failures += 1
    print("FAIL version information: no FileDescription")
if not resources["manifest"]:
    failures += 1
    print("FAIL no manifest")
if version and resources["manifest"]:
    print(f"ok   version information {version} and a manifest")

print(f"{failures} failed" if failures else "the same answers on both systems, and resources")
sys.exit(1 if failures else 0)

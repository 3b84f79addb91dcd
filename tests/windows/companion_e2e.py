#!/usr/bin/env python3
"""letra-dni-cli.exe under Wine answers exactly as the Linux build does in a UTF-8 locale: the
same standard output and standard error, byte for byte, and the same exit status, for each
case below, written to pipes and to files. On a console it shows the same text as the Linux
build on a terminal. It also carries its version information and a manifest, read back as
Windows reads them.

Runs inside a private Wine prefix.
Usage: companion_e2e.py WINDOWS_CLI.exe LINUX_CLI RESOURCE_PROBE.exe VERSION
"""
import json
import os
import pty
import re
import select
import subprocess
import sys
import tempfile
import time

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
    # Spanish text shows as typed; what the shared rule escapes stays escaped.
    ("Spanish letters as a number", ["ÑANDÚ", "12345678", "año"], None),
    ("Spanish letters to check", ["--check", "ÑANDÚ", "12345678Ñ", "X1234567L"], None),
    ("Spanish letters to complete", ["--complete", "Ñ1234567"], None),
    ("escaped characters beside Spanish ones", ["Ñ\u202e1", "Ú\u200b2", "á\x1b[31m", "\u00859"], None),
    ("escaped bytes beside Spanish ones in lines", [],
     "Ñandú\n".encode() + b"\xc3\n\xed\xa0\x80\n\xc2\x9b1\n" + "Año\t1\n".encode()),
    ("Spanish and escaped IDs in lines to check", ["--check"],
     "ñ12345678\n".encode() + b"\xff12345678Z\n" + "\u202eX1234567L\n".encode()),
    ("a long Spanish line, shortened between characters", [], "Ñ".encode() * 60 + b"\n"),
]


# Wine decodes its Unix command line by the locale; the program itself runs in the
# system's ANSI code page, which is no UTF-8.
ENVIRONMENT = {**os.environ, "LC_ALL": "C.UTF-8"}


def run(command, arguments, data, to_files=False):
    """Exit status, standard output and standard error, through pipes or regular files."""
    with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as errors:
        streams = dict(stdout=out, stderr=errors) if to_files else dict(capture_output=True)
        completed = subprocess.run(command + arguments, input=data if data is not None else b"",
                                   timeout=60, env=ENVIRONMENT, **streams)
        if not to_files:
            return completed.returncode, completed.stdout, completed.stderr
        out.seek(0)
        errors.seek(0)
        return completed.returncode, out.read(), errors.read()


# What a terminal draws apart from the text: cursor controls, and Wine's console ends each
# line as a terminal does and lays tabs out on its screen.
TERMINAL_CONTROL = re.compile(r"\x1b\[[0-9;?]*[A-Za-z]|\r")


def run_on_terminal(command, arguments):
    """Exit status and the text shown, with all three streams on one terminal."""
    main, secondary = pty.openpty()
    process = subprocess.Popen(command + arguments, stdin=secondary, stdout=secondary,
                               stderr=secondary, env=ENVIRONMENT, start_new_session=True)
    os.close(secondary)
    shown = b""
    # Until every writer is gone, or the program is and the terminal has gone quiet: a
    # helper of Wine's may keep the terminal open.
    deadline = time.monotonic() + 60
    while time.monotonic() < deadline:
        if select.select([main], [], [], 1.0)[0]:
            try:
                data = os.read(main, 65536)
            except OSError:
                break
            if not data:
                break
            shown += data
        elif process.poll() is not None:
            break
    os.close(main)
    text = TERMINAL_CONTROL.sub("", shown.decode("utf-8", errors="backslashreplace"))
    return process.wait(timeout=60), "\n".join(line.expandtabs().rstrip(" ")
                                               for line in text.split("\n"))


failures = 0


def compare(what, linux, windows, names):
    global failures
    for name, linux_part, windows_part in zip(names, linux, windows):
        if windows_part != linux_part:
            failures += 1
            print(f"FAIL {what}: {name} differs\n  Linux:   {linux_part!r:.300}\n"
                  f"  Windows: {windows_part!r:.300}")
    if windows == linux:
        print(f"ok   {what}")


STREAMS = ("exit status", "standard output", "standard error")
for what, arguments, data in CASES:
    compare(what, run([LINUX_CLI], arguments, data), run(["wine", WINDOWS_CLI], arguments, data),
            STREAMS)

# Files take the bytes a pipe does.
for what, arguments, data in [case for case in CASES if "Spanish" in case[0]]:
    compare(f"{what}, into files", run([LINUX_CLI], arguments, data, to_files=True),
            run(["wine", WINDOWS_CLI], arguments, data, to_files=True), STREAMS)

# A console is written in its own characters, whatever its code page.
for what, arguments in (("Spanish letters and escapes", ["ÑANDÚ", "12345678", "Ñ\u202e1"]),
                        ("Spanish letters to check", ["--check", "ÑANDÚ", "12345678Z"])):
    compare(f"{what}, on a console", run_on_terminal([LINUX_CLI], arguments),
            run_on_terminal(["wine", WINDOWS_CLI], arguments), ("exit status", "text shown"))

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

#!/usr/bin/env python3
"""letra-dni-cli.exe under Wine answers exactly as the Linux build does: the same standard
output and standard error, byte for byte, and the same exit status, for each case below.
It also carries its version information and a manifest, read back as Windows reads them.

Standard input read from the file standard output writes to is refused alike, however
the output was opened; and a final Ctrl+Z ends a text file on Windows alone.

Runs inside a private Wine prefix.
Usage: companion_e2e.py WINDOWS_CLI.exe LINUX_CLI RESOURCE_PROBE.exe VERSION SAME_FILE_RUN.exe
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

WINDOWS_CLI, LINUX_CLI, RESOURCE_PROBE, VERSION, SAME_FILE_RUN = sys.argv[1:6]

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
    ("a Ctrl+Z before the last line", [], b"1\r\n\x1a\r\n2\r\n"),
    ("a Ctrl+Z inside the last line", [], b"1\r\n2\x1a3"),
]

# Text files that end in a Ctrl+Z, as "copy a+b c" and "copy con" write them: on Windows
# they are answered as the same file without it on Linux.
ENDING_IN_CTRL_Z = [
    ("a Ctrl+Z after the last line", [], b"12345678\r\n12a\r\n\x1a"),
    ("a Ctrl+Z after a last line without its end", ["--check"], b"12345678z\r\nX1234567L\x1a"),
    ("a Ctrl+Z alone", [], b"\x1a"),
    ("two Ctrl+Z at the end", ["--complete"], b"X1234567\r\n\x1a\x1a"),
    ("a Ctrl+Z after UTF-16LE text", [], "\ufeff5\r\n".encode("utf-16-le") + b"\x1a"),
    ("a Ctrl+Z after a long line", [], b" " * 70000 + b"5\x1a"),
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

def compare(what, linux, windows):
    """Counts and prints each difference between the two systems' outcomes."""
    global failures
    names = ("exit status", "standard output", "standard error", "the file afterwards")
    for name, linux_part, windows_part in zip(names, linux, windows):
        if windows_part != linux_part:
            failures += 1
            print(f"FAIL {what}: {name} differs\n  Linux:   {linux_part!r:.300}\n"
                  f"  Windows: {windows_part!r:.300}")
    if windows == linux:
        print(f"ok   {what}")


for what, arguments, data in ENDING_IN_CTRL_Z:
    compare(what, run([LINUX_CLI], arguments, data[:-1]),
            run(["wine", WINDOWS_CLI], arguments, data, "C.UTF-8"))


def outcome_on_one_file(command, content, other, start):
    """Writes `content` to a file f (and `other`, if any, to g) in a folder of its own, then
    runs `command` by `start(command, f, the file written to, standard error)`; returns the
    status, nothing for standard output, standard error, and what the file written to holds
    afterwards."""
    folder = tempfile.mkdtemp()
    try:
        path, other_path = os.path.join(folder, "f"), os.path.join(folder, "g")
        with open(path, "wb") as file:
            file.write(content)
        if other is not None:
            with open(other_path, "wb") as file:
                file.write(other)
        written = other_path if other is not None else path
        with open(os.path.join(folder, "errors"), "w+b") as errors:
            status = start(command, path, written, errors)
            errors.seek(0)
            with open(written, "rb") as file:
                return status, b"", errors.read(), file.read()
    finally:
        shutil.rmtree(folder)


def watched(command, written, **streams):
    """Runs `command` to its end, or kills it once the file it writes to passes 1 MiB: a
    program that read its own answers back would fill the disk. Returns its status."""
    process = subprocess.Popen(command, env={**os.environ, "LC_ALL": "C"}, **streams)
    deadline = time.monotonic() + 60
    while process.poll() is None:
        if os.path.getsize(written) > 1 << 20 or time.monotonic() > deadline:
            process.kill()
        time.sleep(0.05)
    return process.returncode


def through_python(output_mode, read_first):
    """Standard input from the file, standard output opened on `written` in `output_mode`."""
    def start(command, path, written, errors):
        with open(path, "rb") as source, open(written, output_mode) as sink:
            if read_first:
                source.read()
            return watched(command, written, stdin=source, stdout=sink, stderr=errors)
    return start


def windows_path(path):
    """The path as Windows programs under Wine name it, on drive Z:."""
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def through_windows_handles(how):
    """Standard input and output on the file through Windows handles (see SameFileRun.cpp)."""
    def start(command, path, written, errors):
        return watched(["wine", SAME_FILE_RUN, how, windows_path(path),
                        windows_path(command[0])] + command[1:], written,
                       stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=errors)
    return start


# (what, arguments, the file's content, how output is opened, input read first, another file)
ONE_FILE = [
    ("input file appended to", [], b"1\r\n2\r\n", "ab", False, None),
    ("input file rewritten from its start", ["--check"], b"12345678z\r\n", "r+b", False, None),
    ("input file appended to, input read to its end", [], b"1\r\n", "ab", True, None),
    ("an empty input file appended to", ["--complete"], b"", "ab", False, None),
    ("another non-empty file appended to", [], b"1\r\n", "ab", False, b"2\r\n"),
]
for what, arguments, content, mode, read_first, other in ONE_FILE:
    linux = outcome_on_one_file([LINUX_CLI] + arguments, content, other,
                                through_python(mode, read_first))
    compare(what, linux, outcome_on_one_file(["wine", WINDOWS_CLI] + arguments, content, other,
                                             through_python(mode, read_first)))
    if other is None:
        how = {"ab": "append-after-reading" if read_first else "append", "r+b": "rewrite"}[mode]
        compare(f"{what}, through Windows handles ({how})", linux,
                outcome_on_one_file([WINDOWS_CLI] + arguments, content, None,
                                    through_windows_handles(how)))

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

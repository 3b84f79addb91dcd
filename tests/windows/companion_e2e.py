#!/usr/bin/env python3
"""letra-dni-cli.exe under Wine answers exactly as the Linux build does in a UTF-8 locale: the
same standard output and standard error, byte for byte, and the same exit status, for each
case below, written to pipes and to files. On a console it shows the same text as the Linux
build on a terminal. It also carries its version information and a manifest, read back as
Windows reads them.

Standard input read from the file standard output writes to is refused alike, however
the output was opened; and a final Ctrl+Z ends a text file on Windows alone.

Runs inside a private Wine prefix.
Usage: companion_e2e.py WINDOWS_CLI.exe LINUX_CLI RESOURCE_PROBE.exe VERSION SAME_FILE_RUN.exe
"""
import json
import os
import pathlib
import pty
import re
import select
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1] / "support" / "python"))
import e2e  # noqa: E402
from e2e import check  # noqa: E402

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


def compare(what, linux, windows, names):
    for name, linux_part, windows_part in zip(names, linux, windows):
        if windows_part != linux_part:
            print(f"  {name} differs\n  Linux:   {linux_part!r:.300}\n"
                  f"  Windows: {windows_part!r:.300}")
    check(windows == linux, what)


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

for what, arguments, data in ENDING_IN_CTRL_Z:
    compare(what, run([LINUX_CLI], arguments, data[:-1]),
            run(["wine", WINDOWS_CLI], arguments, data), STREAMS)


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
ONE_FILE_OUTCOME = STREAMS + ("the file afterwards",)
for what, arguments, content, mode, read_first, other in ONE_FILE:
    linux = outcome_on_one_file([LINUX_CLI] + arguments, content, other,
                                through_python(mode, read_first))
    compare(what, linux, outcome_on_one_file(["wine", WINDOWS_CLI] + arguments, content, other,
                                             through_python(mode, read_first)), ONE_FILE_OUTCOME)
    if other is None:
        how = {"ab": "append-after-reading" if read_first else "append", "r+b": "rewrite"}[mode]
        compare(f"{what}, through Windows handles ({how})", linux,
                outcome_on_one_file([WINDOWS_CLI] + arguments, content, None,
                                    through_windows_handles(how)), ONE_FILE_OUTCOME)

resources = json.loads(subprocess.run(["wine", RESOURCE_PROBE, WINDOWS_CLI], capture_output=True,
                                      text=True, timeout=60).stdout.strip().splitlines()[-1])
version = resources["version"] or {}
expected = {"Fixed": VERSION + ".0", "FileVersion": VERSION, "ProductVersion": VERSION,
            "ProductName": "letra-dni", "OriginalFilename": "letra-dni-cli.exe"}
for name, value in expected.items():
    check(version.get(name) == value, f"version information: {name} is {value!r} "
                                      f"({version.get(name)!r})")
check(version.get("FileDescription"), "version information: a FileDescription")
check(resources["manifest"], "a manifest")
e2e.finish()

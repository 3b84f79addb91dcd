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
    # In UTF-16 the unit 0x001A is a character, whatever its bytes.
    ("a UTF-16BE file whose last unit is 0x001A", [], "\ufeff5\r\n\x1a".encode("utf-16-be")),
    ("a UTF-16LE file whose last unit ends in the byte 0x1A", ["--check"],
     "\ufeff12345678Z\r\n\u1a31".encode("utf-16-le")),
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



def console_cut(boundary_byte):
    """Arguments to --check whose answers, more than one piece of a console write, hold a
    character beyond ASCII that `boundary_byte` tells about the byte that starts the second
    piece: a lead byte after a continuation byte, or a continuation byte."""
    piece = 4096
    for padding in range(1, 16):
        arguments = ["--check", "A" * padding] + ["ÑÑÑÑ"] * 180
        shown = run([LINUX_CLI], arguments, None)[1]
        if boundary_byte(shown[piece - 1], shown[piece]):
            return arguments
    raise AssertionError("no padding puts the cut where asked")


def is_continuation(byte):
    return byte & 0xC0 == 0x80


for what, arguments in (
        ("a console write cut before a lead byte",
         console_cut(lambda before, at: is_continuation(before) and at >= 0xC0)),
        ("a console write cut inside a character",
         console_cut(lambda before, at: is_continuation(at)))):
    compare(what, run_on_terminal([LINUX_CLI], arguments),
            run_on_terminal(["wine", WINDOWS_CLI], arguments), ("exit status", "text shown"))


def run_until_reader_goes(command, arguments, data):
    """Exit status as a POSIX shell reports it, the first line read and standard error, when
    the reader of standard output goes after one line, as `| head -1` does."""
    with tempfile.TemporaryFile() as source, tempfile.TemporaryFile() as errors:
        source.write(data)
        source.seek(0)
        process = subprocess.Popen(command + arguments, stdin=source, stdout=subprocess.PIPE,
                                   stderr=errors, env=ENVIRONMENT)
        first = process.stdout.readline()
        process.stdout.close()
        status = process.wait(timeout=60)
        errors.seek(0)
        return 128 - status if status < 0 else status, first, errors.read()


# More answers than a pipe holds, so that the program is still writing when the reader goes.
for what, arguments, data in (("a reader that goes away", [], b"12345678\n" * 200000),
                              ("a reader that goes away, --check", ["--check"],
                               b"12345678z\n" * 200000)):
    compare(what, run_until_reader_goes([LINUX_CLI], arguments, data),
            run_until_reader_goes(["wine", WINDOWS_CLI], arguments, data),
            ("exit status", "the first line", "standard error"))


for what, arguments, data in ENDING_IN_CTRL_Z:
    compare(what, run([LINUX_CLI], arguments, data[:-1]),
            run(["wine", WINDOWS_CLI], arguments, data), STREAMS)


def outcome_on_one_file(command, content, other, start):
    """Writes `content` to a file f (and `other`, if any, to g) in a folder of its own, then
    runs `command` by `start(command, f, the file written to, the rest)`, where the rest takes
    the stream that is not on the file; returns the status, what the rest got, and what the
    file written to holds afterwards."""
    folder = tempfile.mkdtemp()
    try:
        path, other_path = os.path.join(folder, "f"), os.path.join(folder, "g")
        with open(path, "wb") as file:
            file.write(content)
        if other is not None:
            with open(other_path, "wb") as file:
                file.write(other)
        written = other_path if other is not None else path
        with open(os.path.join(folder, "rest"), "w+b") as rest:
            status = start(command, path, written, rest)
            rest.seek(0)
            with open(written, "rb") as file:
                return status, rest.read(), file.read()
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


def through_python(output_mode, read_first, stream):
    """Standard input from the file, `stream` (stdout or stderr) opened on `written` in
    `output_mode`, the other one on `rest`."""
    def start(command, path, written, rest):
        with open(path, "rb") as source, open(written, output_mode) as sink:
            if read_first:
                source.read()
            streams = {"stdout": rest, "stderr": rest, stream: sink}
            return watched(command, written, stdin=source, **streams)
    return start


def windows_path(path):
    """The path as Windows programs under Wine name it, on drive Z:."""
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def through_windows_handles(how):
    """Standard input and output on the file through Windows handles (see SameFileRun.cpp)."""
    def start(command, path, written, rest):
        return watched(["wine", SAME_FILE_RUN, how, windows_path(path),
                        windows_path(command[0])] + command[1:], written,
                       stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=rest)
    return start


# (what, arguments, the file's content, how the stream written is opened, input read first,
# another file, the stream written)
ONE_FILE = [
    ("input file appended to", [], b"1\r\n2\r\n", "ab", False, None, "stdout"),
    ("input file rewritten from its start", ["--check"], b"12345678z\r\n", "r+b", False, None,
     "stdout"),
    ("input file appended to, input read to its end", [], b"1\r\n", "ab", True, None, "stdout"),
    ("an empty input file appended to", ["--complete"], b"", "ab", False, None, "stdout"),
    ("another non-empty file appended to", [], b"1\r\n", "ab", False, b"2\r\n", "stdout"),
    # Each message read back would be another invalid line.
    ("input file appended to by standard error", [], b"12a\r\n", "ab", False, None, "stderr"),
    ("input file rewritten by standard error", ["--complete"], b"X12a\r\n", "r+b", False, None,
     "stderr"),
    ("input file appended to by standard error, --check", ["--check"], b"12345678z\r\n", "ab",
     False, None, "stderr"),
]
ONE_FILE_OUTCOME = ("exit status", "the stream not on the file", "the file afterwards")
for what, arguments, content, mode, read_first, other, stream in ONE_FILE:
    linux = outcome_on_one_file([LINUX_CLI] + arguments, content, other,
                                through_python(mode, read_first, stream))
    compare(what, linux,
            outcome_on_one_file(["wine", WINDOWS_CLI] + arguments, content, other,
                                through_python(mode, read_first, stream)), ONE_FILE_OUTCOME)
    if other is None and stream == "stdout":
        how = {"ab": "append-after-reading" if read_first else "append", "r+b": "rewrite"}[mode]
        compare(f"{what}, through Windows handles ({how})", linux,
                outcome_on_one_file([WINDOWS_CLI] + arguments, content, None,
                                    through_windows_handles(how)), ONE_FILE_OUTCOME)

def outcome_of(command, data, run_with_file):
    """Exit status, standard output and standard error of `run_with_file(command, f, ...)`,
    with `data` in a file f of a folder of its own."""
    folder = tempfile.mkdtemp()
    try:
        path = os.path.join(folder, "f")
        with open(path, "wb") as file:
            file.write(data)
        with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as errors:
            status = run_with_file(command, path, stdout=out, stderr=errors,
                                   stdin=subprocess.DEVNULL, timeout=60, env=ENVIRONMENT)
            out.seek(0)
            errors.seek(0)
            return status, out.read(), errors.read()
    finally:
        shutil.rmtree(folder)


def through_shell(redirections):
    """The Linux build with its streams as `redirections` give them, input from the file."""
    return lambda command, path, **streams: subprocess.run(
        ["bash", "-c", f'"$0" "${{@:2}}" <"$1" {redirections}'] + [command[0], path] + command[1:],
        **streams).returncode


def with_windows_handles(how):
    """The Windows build as same_file_run.exe starts it (see SameFileRun.cpp)."""
    return lambda command, path, **streams: subprocess.run(
        ["wine", SAME_FILE_RUN, how, windows_path(path), windows_path(command[0])] + command[1:],
        **streams).returncode


# Streams that Windows gives the program no handle for, where Linux gives it a closed
# descriptor.
for what, arguments, data, redirections, how in (
        ("a closed standard output", [], b"1\r\n", ">&-", "closed-output"),
        ("a closed standard output, --check", ["--check"], b"", ">&-", "closed-output"),
        ("a closed standard error", [], b"1\r\nx\r\n", "2>&-", "closed-errors"),
        ("a closed standard error, --complete", ["--complete"], b"X1234567\r\nx\r\n", "2>&-",
         "closed-errors")):
    compare(what, outcome_of([LINUX_CLI] + arguments, data, through_shell(redirections)),
            outcome_of([WINDOWS_CLI] + arguments, data, with_windows_handles(how)), STREAMS)

def run_on_a_folder(command, arguments):
    """Exit status and standard error, with one folder as standard input and output."""
    folder = os.open(tempfile.gettempdir(), os.O_RDONLY)
    try:
        completed = subprocess.run(command + arguments, stdin=folder, stdout=folder,
                                   capture_output=False, stderr=subprocess.PIPE, timeout=60,
                                   env=ENVIRONMENT)
    finally:
        os.close(folder)
    return completed.returncode, completed.stderr


# A folder is no file that answers could be read back from: reading it is what fails.
for what, arguments in (("a folder as input and output", []),
                        ("a folder as input and output, --complete", ["--complete"])):
    linux = run_on_a_folder([LINUX_CLI], arguments)
    compare(what, linux, run_on_a_folder(["wine", WINDOWS_CLI], arguments),
            ("exit status", "standard error"))
    with tempfile.TemporaryFile() as errors:
        status = with_windows_handles("folder")([WINDOWS_CLI] + arguments, tempfile.gettempdir(),
                                                stdin=subprocess.DEVNULL,
                                                stdout=subprocess.DEVNULL, stderr=errors,
                                                timeout=60, env=ENVIRONMENT)
        errors.seek(0)
        compare(f"{what}, through Windows handles", linux, (status, errors.read()),
                ("exit status", "standard error"))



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

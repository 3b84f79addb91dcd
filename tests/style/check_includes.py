#!/usr/bin/python3
"""Fails, naming each place, on an #include that runs against the arrows between folders.

The arrows are read from ARCHITECTURE.md's table of folders, whose "depends on" column names
the folders (`text/`) and single headers (`checkletter/Exception.h`) that each may include,
besides its own files; a folder that depends on "everything" is not checked, and one that
names no folder may include the C++ standard library alone. An include is found as the
compiler finds it: beside the file first, then from the project's root or the library's
include folder, so that a path climbing out with ../ counts too. The helpers in tests/support/
are included one way, from the tests' folder ("support/process/RunProcess.h").
Usage: check_includes.py SOURCE_DIR
"""
import pathlib
import re
import sys

ROOT = pathlib.Path(sys.argv[1]).resolve()
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.MULTILINE)
SOURCES = ("*.cpp", "*.h", "*.inc")
# The library's public headers live one folder down, and are included as checkletter/....
INCLUDE_ROOTS = (ROOT, ROOT / "checkletter" / "include")
TESTS = ROOT / "tests"

STANDARD = {
    "algorithm", "any", "array", "atomic", "barrier", "bit", "bitset", "cassert", "cctype",
    "cerrno", "cfenv", "cfloat", "charconv", "chrono", "cinttypes", "climits", "clocale",
    "cmath", "codecvt", "compare", "complex", "concepts", "condition_variable", "coroutine",
    "csetjmp", "csignal", "cstdarg", "cstddef", "cstdint", "cstdio", "cstdlib", "cstring",
    "ctime", "cuchar", "cwchar", "cwctype", "deque", "exception", "execution", "expected",
    "filesystem", "format", "forward_list", "fstream", "functional", "future",
    "initializer_list", "iomanip", "ios", "iosfwd", "iostream", "istream", "iterator",
    "latch", "limits", "list", "locale", "map", "memory", "memory_resource", "mutex", "new",
    "numbers", "numeric", "optional", "ostream", "queue", "random", "ranges", "ratio",
    "regex", "scoped_allocator", "semaphore", "set", "shared_mutex", "source_location",
    "span", "sstream", "stack", "stdexcept", "stop_token", "streambuf", "string",
    "string_view", "syncstream", "system_error", "thread", "tuple", "type_traits",
    "typeindex", "typeinfo", "unordered_map", "unordered_set", "utility", "valarray",
    "variant", "vector", "version",
}


def arrows():
    """{folder: (folders, headers) it may include}, or None for a folder not checked."""
    table = {}
    text = (ROOT / "ARCHITECTURE.md").read_text(encoding="utf-8")
    for line in text.splitlines():
        row = re.match(r"^\| `([a-z]+)/` \|(.*)\|$", line)
        if not row:
            continue
        depends_on = row.group(2).split("|")[-1].strip()
        if depends_on.startswith("everything"):
            table[row.group(1)] = None
            continue
        named = re.findall(r"`([^`]+)`", depends_on)
        table[row.group(1)] = ({name.rstrip("/") for name in named if name.endswith("/")},
                               {name for name in named if not name.endswith("/")})
    return table


def target(source, written):
    """The included file as a path from the root, with the library's headers as
    checkletter/...; or None when it names no file of the project's folders."""
    for folder in (source.parent,) + INCLUDE_ROOTS:
        found = (folder / written).resolve()
        if found.is_file():
            path = found.relative_to(ROOT).as_posix()
            return re.sub(r"^checkletter/include/", "", path)
    return None


def includes(folder):
    """(source, the include's text, < or ", the path written) for each include in folder."""
    for pattern in SOURCES:
        for source in sorted((ROOT / folder).rglob(pattern)):
            code = source.read_text(encoding="utf-8", errors="replace")
            for match in INCLUDE.finditer(code):
                yield source, match.group(0).strip(), *match.groups()


def support_written_otherwise():
    """Includes of a helper in tests/support/ written another way than support/...."""
    for folder in ("tests", "bench"):
        for source, text, _, written in includes(folder):
            for base in (source.parent, ROOT, TESTS):
                found = (base / written).resolve()
                if found.is_file():
                    break
            else:
                continue
            if found.is_relative_to(TESTS / "support"):
                one_way = found.relative_to(TESTS).as_posix()
                if written != one_way:
                    yield f"{source.relative_to(ROOT)}: {text}: include it as \"{one_way}\""


def main():
    table = arrows()
    if not {"checkletter", "text", "forms", "ui", "cli"} <= table.keys():
        sys.exit("FAIL: ARCHITECTURE.md's table of folders is not where this check reads it")
    faults = []
    for folder, allowed in sorted(table.items()):
        if allowed is None:
            continue
        folders, headers = allowed
        for source, text, quote, written in includes(folder):
            place = f"{source.relative_to(ROOT)}: {text}"
            found = target(source, written)
            if found is None and written.split("/")[0] in table:
                found = written  # made by the build, such as a generated table
            if found is None:
                if quote == '"':
                    faults.append(f"{place}: names no file of the project")
                elif not folders and not headers and written not in STANDARD:
                    faults.append(f"{place}: {folder}/ uses the C++ standard library alone")
                continue
            part = found.split("/")[0]
            if part != folder and part not in folders and found not in headers:
                may = ", ".join(sorted(folders | headers)) or "nothing"
                faults.append(f"{place}: {folder}/ may include {may}, not {found}")
    faults += support_written_otherwise()
    for fault in faults:
        print(f"FAIL {fault}")
    if faults:
        sys.exit(f"{len(faults)} includes run against the arrows in ARCHITECTURE.md")
    print("every include follows the arrows in ARCHITECTURE.md, the helpers' one way")


if __name__ == "__main__":
    main()

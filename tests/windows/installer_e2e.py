#!/usr/bin/env python3
"""The .msi as a user meets it under Wine: it installs for the user alone, without asking
for administrator rights; it replaces an older version; its Start-menu shortcut starts the
window and carries the icon; the installed companion runs; the entry under installed apps
gives the version; uninstalling leaves nothing behind. A package rebuilt at the same version
replaces the installed one. A folder chosen with INSTALLDIR, non-ASCII names included, is
found again by an upgrade and emptied by uninstalling, which removes the folders above it
that the install made and keeps those that were there.

Runs inside a private X server and Wine prefix with a virtual desktop, in a UTF-8 locale so
that Wine passes non-ASCII arguments whole (see tests/windows/CMakeLists.txt).
Usage: installer_e2e.py PACKAGE.msi REBUILT.msi OLDER.msi PROBE.exe VERSION
"""
import json
import os
import pathlib
import struct
import subprocess
import sys
import time

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1] / "support" / "python"))
import e2e  # noqa: E402
from e2e import check  # noqa: E402

PACKAGE, REBUILT, OLDER, PROBE, VERSION = sys.argv[1:6]
DRIVE_C = pathlib.Path(os.environ["WINEPREFIX"]) / "drive_c"
UNINSTALL = r"Software\Microsoft\Windows\CurrentVersion\Uninstall"
# Wine makes its installer cache folder at the first install and keeps it, as Windows does.
SYSTEM_FOLDERS = {"windows/Installer"}
PROGRAMS = ["LICENSE.txt", "README.txt", "letra-dni-cli.exe", "letra-dni.exe"]
DEFAULT_FOLDER = "users/*/AppData/Local/Programs/letra-dni"



def wine(*arguments, timeout=120):
    return subprocess.run(["wine", *arguments], capture_output=True, text=True,
                          errors="replace", timeout=timeout)


def files():
    return {path.relative_to(DRIVE_C).as_posix() for path in DRIVE_C.rglob("*")}


def one(pattern):
    found = sorted(DRIVE_C.glob(pattern))
    return found[0] if len(found) == 1 else None


def unix_path(windows_path):
    """C:\\x\\y as a path in the prefix (names compared without case, as Windows does)."""
    drive, _, rest = windows_path.partition(":\\")
    if drive.upper() != "C":
        return None
    path = DRIVE_C
    for part in rest.split("\\"):
        matches = [child for child in path.iterdir()
                   if child.name.lower() == part.lower()] if path.is_dir() else []
        path = matches[0] if matches else path / part
    return path


def installed_versions():
    """DisplayVersion of every installed-apps entry named letra-dni, for the user or all."""
    versions = []
    for root in ("HKCU", "HKLM"):
        listing = wine("reg", "query", f"{root}\\{UNINSTALL}", "/s").stdout
        for entry in listing.split("\n\n"):
            fields = dict(line.split(None, 2)[::2] for line in entry.splitlines()[1:]
                          if len(line.split(None, 2)) == 3)
            if fields.get("DisplayName") == "letra-dni":
                versions.append(fields.get("DisplayVersion"))
    return versions


def shortcut(path):
    """(target, icon location) of a shell link, read as [MS-SHLLINK] lays it out."""
    data = path.read_bytes()
    flags = struct.unpack_from("<I", data, 20)[0]
    offset = 76
    if flags & 0x01:  # HasLinkTargetIDList
        offset += 2 + struct.unpack_from("<H", data, offset)[0]
    target = None
    if flags & 0x02:  # HasLinkInfo
        size, _, info_flags, _, base_path = struct.unpack_from("<IIIII", data, offset)
        if info_flags & 0x01:  # VolumeIDAndLocalBasePath
            end = data.index(b"\0", offset + base_path)
            target = data[offset + base_path:end].decode("latin-1")
        offset += size
    strings = {}
    for bit, name in ((0x04, "name"), (0x08, "relative path"), (0x10, "working folder"),
                      (0x20, "arguments"), (0x40, "icon")):
        if flags & bit:
            count = struct.unpack_from("<H", data, offset)[0]
            width = 2 if flags & 0x80 else 1  # IsUnicode
            raw = data[offset + 2:offset + 2 + count * width]
            strings[name] = raw.decode("utf-16-le" if width == 2 else "latin-1").rstrip("\0\r\n")
            offset += 2 + count * width
    return target, strings.get("icon")


def probe_forms():
    try:
        out = wine(PROBE, timeout=20).stdout
        return json.loads(out.strip().splitlines()[-1])["forms"]
    except (subprocess.TimeoutExpired, ValueError, IndexError):
        return None


def wait_for_forms(condition, timeout=60.0):
    deadline = time.monotonic() + timeout
    while True:
        forms = probe_forms()
        if forms is not None and condition(forms):
            return True
        if time.monotonic() > deadline:
            return False
        time.sleep(0.3)


def msi_property(package, name):
    table = subprocess.run(["msiinfo", "export", package, "Property"], capture_output=True,
                           text=True).stdout
    return next((line.split("\t", 1)[1] for line in table.splitlines()
                 if line.startswith(name + "\t")), None)


def installed_programs(folder):
    return sorted(path.name for path in folder.iterdir()) if folder and folder.is_dir() else []


def uninstall_leaves_nothing(package, before, what):
    removed = wine("msiexec", "/x", package, "/qn")
    check(removed.returncode == 0, f"{what}: msiexec /x /qn succeeds ({removed.returncode})")
    check(installed_versions() == [],
          f"{what}: no installed-apps entry is left ({installed_versions()})")
    check(wine("reg", "query", r"HKCU\Software\letra-dni").returncode != 0,
          f"{what}: no registry key is left")
    now = files()
    left = sorted(now - before - SYSTEM_FOLDERS)
    check(not left, f"{what}: no file or folder is left ({left})")
    gone = sorted(before - now)
    check(not gone, f"{what}: what was there before stays ({gone})")


before = files()

summary = subprocess.run(["msiinfo", "suminfo", PACKAGE], capture_output=True, text=True).stdout
properties = subprocess.run(["msiinfo", "export", PACKAGE, "Property"], capture_output=True,
                            text=True).stdout
# The word count's bit 3 tells Windows that no elevation is needed; msiinfo labels it Source.
word_count = next((int(line.split()[1]) for line in summary.splitlines()
                   if line.startswith("Source:")), 0)
check(word_count & 8, f"the package asks for no administrator rights (word count {word_count})")
check("MSIINSTALLPERUSER\t1" in properties and "ALLUSERS\t2" in properties,
      "the package installs for the current user")
check("ARPPRODUCTICON\t" in properties, "the installed-apps entry has an icon")

older = wine("msiexec", "/i", OLDER, "/qn")
check(older.returncode == 0 and installed_versions() == ["0.9.0"],
      f"the older version installs ({older.returncode}, {installed_versions()})")
current = wine("msiexec", "/i", PACKAGE, "/qn")
check(current.returncode == 0, f"msiexec /i {pathlib.Path(PACKAGE).name} /qn succeeds "
                               f"({current.returncode})")
check(installed_versions() == [VERSION],
      f"it replaces the older version: one entry, {VERSION} ({installed_versions()})")

folder = one(DEFAULT_FOLDER)
check(folder is not None, "the programs go into the user's own programs folder")
if folder:
    names = installed_programs(folder)
    check(names == PROGRAMS, f"both programs, the README and the licence are installed ({names})")
    readme = (folder / "README.txt").read_bytes()
    check(b"\r\n" in readme and b"\n" not in readme.replace(b"\r\n", b""),
          "README.txt has Windows line ends")
    answer = wine(str(folder / "letra-dni-cli.exe"), "12345678")
    check(answer.stdout == "Z\n", f"the installed companion answers ({answer.stdout!r})")

link = one("users/*/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/letra-dni.lnk")
check(link is not None, "a shortcut is in the user's Start menu")
if link and folder:
    target, icon = shortcut(link)
    check(target is not None and unix_path(target) == folder / "letra-dni.exe",
          f"the shortcut points at the installed window ({target})")
    check(icon is not None and unix_path(icon.split(",")[0]).is_file(),
          f"the shortcut carries an icon that exists ({icon})")
    # The window keeps whatever streams it is given: none, so that start returns.
    subprocess.run(["wine", "start", "/unix", str(link)], stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, timeout=60)
    started = wait_for_forms(lambda forms: len(forms) == 1)
    check(started, "the shortcut starts the window")
    if started:
        subprocess.run(["xdotool", "key", "alt+F4"], check=False)
        check(wait_for_forms(lambda forms: not forms, timeout=30), "the window closes")

uninstall_leaves_nothing(PACKAGE, before, "the default folder")

# Each build has a product code of its own: the same version built again is a new product,
# which must take the installed one's place rather than sit beside it.
check(msi_property(REBUILT, "ProductCode") != msi_property(PACKAGE, "ProductCode"),
      "the rebuilt package has a product code of its own")
first = wine("msiexec", "/i", PACKAGE, "/qn")
again = wine("msiexec", "/i", REBUILT, "/qn")
check(first.returncode == 0 and again.returncode == 0,
      f"the same version installs twice ({first.returncode}, {again.returncode})")
check(installed_versions() == [VERSION],
      f"a rebuild of the same version replaces it: one entry ({installed_versions()})")
names = installed_programs(one(DEFAULT_FOLDER))
check(names == PROGRAMS, f"the rebuild's files are in place ({names})")
downgrade = wine("msiexec", "/i", OLDER, "/qn")
check(downgrade.returncode != 0 and installed_versions() == [VERSION],
      f"an older version does not replace a newer one ({downgrade.returncode}, "
      f"{installed_versions()})")
uninstall_leaves_nothing(REBUILT, before, "a rebuilt package")

# A folder the user chooses, in one of their own (which stays, empty) or under new folders
# that the install makes (which go), and which the upgrade must find without being told
# again, run silent or with its progress shown.
CHOSEN_FOLDERS = ((r"C:\Tools\letra-dni", "/qn", "in the user's folder"),
                  (r"C:\Mis programas\Ñandú Año\letra-dni", "/qb", "in the user's folder"),
                  (r"C:\Tööls ñ 名\Más\letra-dni", "/qn", "in new folders"))
for chosen, interface, parent in CHOSEN_FOLDERS:
    if parent == "in the user's folder":
        unix_path(chosen).parent.mkdir(parents=True, exist_ok=True)
    before = files()
    older = wine("msiexec", "/i", OLDER, "/qn", f"INSTALLDIR={chosen}")
    check(older.returncode == 0, f"{chosen}: the older version installs there ({older.returncode})")
    names = installed_programs(unix_path(chosen))
    check(names == PROGRAMS, f"{chosen}: the files are there ({names})")
    current = wine("msiexec", "/i", PACKAGE, interface)
    check(current.returncode == 0 and installed_versions() == [VERSION],
          f"{chosen}: the upgrade ({interface}) replaces the older version "
          f"({current.returncode}, {installed_versions()})")
    names = installed_programs(unix_path(chosen))
    check(names == PROGRAMS, f"{chosen}: the upgrade keeps the chosen folder ({names})")
    check(one(DEFAULT_FOLDER) is None, f"{chosen}: nothing goes into the default folder")
    if names:
        answer = wine(str(unix_path(chosen) / "letra-dni-cli.exe"), "12345678")
        check(answer.stdout == "Z\n", f"{chosen}: the companion there answers ({answer.stdout!r})")
    uninstall_leaves_nothing(PACKAGE, before, chosen)

# An upgrade told of another folder moves there, and leaves nothing in the first; its
# uninstall removes the folders it made for the second.
first_folder, second_folder = CHOSEN_FOLDERS[0][0], CHOSEN_FOLDERS[2][0]
moved = (wine("msiexec", "/i", PACKAGE, "/qn", f"INSTALLDIR={first_folder}").returncode,
         wine("msiexec", "/i", REBUILT, "/qn", f"INSTALLDIR={second_folder}").returncode)
names = installed_programs(unix_path(second_folder))
check(moved == (0, 0) and names == PROGRAMS and installed_versions() == [VERSION],
      f"an upgrade into another folder installs there ({moved}, {names}, {installed_versions()})")
check(not unix_path(first_folder).exists(), "the upgrade removes the first folder")
uninstall_leaves_nothing(REBUILT, before, "a moved install")

e2e.finish()

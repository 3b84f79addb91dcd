"""What every end-to-end test needs: a private X server, a window manager, a session bus and
the accessibility bus, a Wine prefix, the processes it starts, waits and checks, and one
rule for skipping.

The rule: a test is skipped only when something it needs is absent before it starts (a tool,
a file, a Python module), and it says what; in CI even that is a failure, since
scripts/install-deps.sh installs everything. Once anything has started, every error is a
failure: a check that does not hold, an exception, a browser or window that misbehaves.

A test script finds this module from its own place, and hands its body to run():

    import pathlib, sys
    sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1] / "support" / "python"))
    import e2e

    def main(session):
        session.start_x_server()            # Xvfb -displayfd: a display number of its own
        session.start_window_manager()      # openbox, when the window needs the focus
        session.start_session_bus()
        session.start_accessibility_bus()   # then pyatspi in this process sees the same bus
        session.start([program])            # stopped at the end, with its whole group
        e2e.check(e2e.wait_until(lambda: ...), "what the user sees")

    e2e.run(main, tools=["xdotool", "Xvfb"], modules=["pyatspi"])

run() checks what is needed, runs main, stops every process main started, prints the logs
of those processes when the test fails, and exits 0, 1 (failed) or 77 (skipped: give ctest
SKIP_RETURN_CODE 77). A script that starts nothing of its own may call check() at its top
level and finish() at its end instead. A unittest suite runs inside main, as
unittest.main(argv=sys.argv[:1], exit=False), with check(result.wasSuccessful(), ...) after
it. wait_until() also delivers the accessibility events that pyatspi's listeners wait for.

Run as a program, it gives a command an X server or a Wine prefix of its own, for what is
not a Python test (scripts/with-private-x.sh and with-private-wine.sh are these):
    e2e.py with-x [--screen WIDTHxHEIGHT] COMMAND [ARG]...
    e2e.py with-wine [--desktop WIDTHxHEIGHT] [--dpi N] COMMAND [ARG]...
"""
import argparse
import ctypes
import importlib.util
import os
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import traceback

SKIP = 77
BUS_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"
PR_SET_CHILD_SUBREAPER = 36

_checks = {"passed": 0, "failed": []}


def check(condition, what):
    """Records and prints one check; the test goes on, and fails at its end."""
    print(("ok   " if condition else "FAIL ") + what, flush=True)
    if condition:
        _checks["passed"] += 1
    else:
        _checks["failed"].append(what)
    return bool(condition)


def finish():
    """Ends the test: status 1 when a check failed, or when nothing was checked at all."""
    failed, passed = _checks["failed"], _checks["passed"]
    if failed:
        sys.exit(f"{len(failed)} of {len(failed) + passed} checks failed")
    if not passed:
        sys.exit("FAIL: the test checked nothing")
    print(f"all {passed} checks passed")
    sys.exit(0)


def _pump_accessibility_events():
    """Delivers the accessibility events that have arrived to pyatspi's listeners."""
    glib = sys.modules.get("gi.repository.GLib")
    if glib is None:
        return
    context = glib.MainContext.default()
    while context.pending():
        context.iteration(False)


def wait_until(condition, timeout=15.0, interval=0.1):
    """The first true value of condition() within timeout seconds, else its last value.

    While waiting, an exception counts as not yet (a window being built answers half); the
    last try after the timeout lets its exception through, so that a failure says why.
    """
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        _pump_accessibility_events()
        try:
            result = condition()
            if result:
                return result
        except Exception:  # noqa: BLE001 (see above)
            pass
        time.sleep(interval)
    _pump_accessibility_events()
    return condition()


def _missing(tools, files, modules):
    missing = [tool for tool in tools if not shutil.which(tool)]
    missing += [path for path in files if not os.path.exists(path)]
    missing += [name for name in modules if importlib.util.find_spec(name) is None]
    return missing


def _skip(missing):
    reason = "missing " + ", ".join(missing)
    if os.environ.get("CI"):
        sys.exit(f"FAIL: {reason} (scripts/install-deps.sh installs it)")
    print(f"SKIP: {reason}")
    sys.exit(SKIP)


def _stop_on_sigterm():
    """A test stopped by its timeout still stops what it started."""
    def stop(number, _frame):
        raise SystemExit(f"stopped by signal {number}")
    signal.signal(signal.SIGTERM, stop)


def run(main, tools=(), files=(), modules=(), reap_orphans=False):
    """Skips when a tool, file or module is missing; else runs main(session) to its end.

    With reap_orphans, daemons that leave their parents (services a bus starts) become
    this process's children, and are stopped with the rest.
    """
    missing = _missing(tools, files, modules)
    if missing:
        _skip(missing)
    _stop_on_sigterm()
    if reap_orphans:
        ctypes.CDLL(None).prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0)
    session = Session(reap_orphans)
    try:
        main(session)
    except Exception as error:  # noqa: BLE001 (every error after the start is a failure)
        traceback.print_exc()
        check(False, f"the test ran to its end ({type(error).__name__}: {error})")
    finally:
        if _checks["failed"]:
            session.print_logs()
        session.stop()
    finish()


def _signal_group(process, number):
    try:
        os.killpg(process.pid, number)
    except ProcessLookupError:
        pass


def _orphans():
    """Children of this process that it did not start: daemons that left their parent."""
    me = str(os.getpid())
    found = []
    for entry in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open(f"/proc/{entry}/stat") as stat:
                parent = stat.read().rsplit(")", 1)[1].split()[1]
        except OSError:
            continue
        if parent == me:
            found.append(int(entry))
    return found


class Session:
    """The processes a test starts, each in a group of its own, in a folder of its own.

    env is the environment they get; it starts as this process's own, with
    XDG_RUNTIME_DIR in the folder and no display until start_x_server() gives one.
    """

    def __init__(self, reap_orphans=False):
        self.dir = tempfile.mkdtemp(prefix="letra-dni-e2e-")
        self.processes = []
        self.logs = []
        self.reap_orphans = reap_orphans
        self.wine_prefix = None
        self.env = {key: value for key, value in os.environ.items()
                    if key not in ("DISPLAY", "WAYLAND_DISPLAY")}
        self.env["XDG_RUNTIME_DIR"] = self.folder("runtime")

    def folder(self, name):
        """A folder of the session's own, made private to its user."""
        path = os.path.join(self.dir, name)
        os.makedirs(path, mode=0o700, exist_ok=True)
        return path

    def use_own_home(self):
        """HOME and the XDG folders in the session's folder, for programs that keep state."""
        for name in ("HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME",
                     "XDG_STATE_HOME"):
            self.env[name] = self.folder(name.lower())

    def export(self, *names):
        """Gives this process the session's values, for libraries that run in it (pyatspi)."""
        os.environ.update({name: self.env[name] for name in names if name in self.env})

    def start(self, args, log=None, **kwargs):
        """Starts a process in a group of its own; its output goes to a log, printed when
        the test fails, unless stdout or stderr say otherwise."""
        log = log or f"{len(self.logs)}-{os.path.basename(args[0])}.log"
        path = os.path.join(self.dir, log)
        with open(path, "w") as output:
            kwargs.setdefault("stdin", subprocess.DEVNULL)
            kwargs.setdefault("stdout", output)
            kwargs.setdefault("stderr", output)
            kwargs.setdefault("env", self.env)
            process = subprocess.Popen(args, start_new_session=True, **kwargs)
        self.processes.append(process)
        self.logs.append(path)
        return process

    def run(self, *args, timeout=60):
        """Runs a command to its end with the session's environment; its standard output."""
        return subprocess.run(args, env=self.env, check=True, capture_output=True, text=True,
                              timeout=timeout).stdout

    def print_logs(self, last=3000):
        for path in self.logs:
            try:
                with open(path, errors="replace") as log:
                    text = log.read()[-last:]
            except OSError:
                continue
            if text:
                print(f"--- {os.path.basename(path)}\n{text}")

    def stop(self):
        for process in reversed(self.processes):
            if process.poll() is None:
                _signal_group(process, signal.SIGTERM)
                try:
                    process.wait(timeout=5)
                except subprocess.TimeoutExpired:
                    pass
            # A process may ignore SIGTERM, and a leader may leave others of its group behind.
            _signal_group(process, signal.SIGKILL)
            process.wait()
        if self.wine_prefix:
            subprocess.run(["wineserver", "-k"], env=self.env, capture_output=True, check=False)
        for pid in _orphans() if self.reap_orphans else ():
            try:
                os.kill(pid, signal.SIGKILL)
                os.waitpid(pid, 0)
            except (ProcessLookupError, ChildProcessError):
                pass
        shutil.rmtree(self.dir, ignore_errors=True)

    def start_x_server(self, screen="640x480"):
        """An X server of the session's own: Xvfb picks a free display itself (-displayfd),
        so that runs side by side never race for one."""
        read_end, write_end = os.pipe()
        try:
            self.start(["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{screen}x24",
                        "-nolisten", "tcp"], "xvfb.log", pass_fds=(write_end,))
            os.close(write_end)
            number = b""
            deadline = time.monotonic() + 30
            while not number.endswith(b"\n") and time.monotonic() < deadline:
                if not select.select([read_end], [], [], 1.0)[0]:
                    continue
                chunk = os.read(read_end, 16)
                if not chunk:
                    break
                number += chunk
        finally:
            os.close(read_end)
        if not number.strip().isdigit():
            raise RuntimeError("the X server did not start")
        self.env["DISPLAY"] = ":" + number.decode().strip()
        return self.env["DISPLAY"]

    def start_window_manager(self):
        """Openbox, without which a window never gets the focus; returns once it runs."""
        self.start(["openbox", "--sm-disable"], "openbox.log")
        if not wait_until(lambda: "window id" in self.run("xprop", "-root",
                                                          "_NET_SUPPORTING_WM_CHECK")):
            raise RuntimeError("the window manager did not start")

    def start_session_bus(self):
        bus = self.start(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                         "dbus.log", stdout=subprocess.PIPE, text=True)
        self.env["DBUS_SESSION_BUS_ADDRESS"] = bus.stdout.readline().strip()
        if not self.env["DBUS_SESSION_BUS_ADDRESS"]:
            raise RuntimeError("the session bus did not start")

    def start_accessibility_bus(self):
        """The accessibility bus on the session bus, up before any program starts (a Qt
        program looks for it once, at its start); pyatspi in this process then finds it."""
        self.start([BUS_LAUNCHER, "--launch-immediately"], "at-spi.log")
        if not wait_until(lambda: subprocess.run(
                ["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus",
                 "/org/a11y/bus", "org.a11y.Bus.GetAddress"],
                env=self.env, capture_output=True).returncode == 0):
            raise RuntimeError("the accessibility bus did not start")
        self.export("DBUS_SESSION_BUS_ADDRESS", "DISPLAY", "XDG_RUNTIME_DIR")

    def start_wine_prefix(self, desktop=None, dpi=96):
        """A Wine prefix of the session's own, so that runs never share a Wine server.

        With desktop (WIDTHxHEIGHT), every window lives in one virtual desktop that Wine
        draws itself, frames included, as Windows would (this needs DISPLAY); dpi is the
        screen's dots per inch.
        """
        self.wine_prefix = self.folder("wine")
        # No Mono or Gecko: nothing here needs .NET or HTML, and their installers would ask.
        # No winemenubuilder: a shortcut made in the prefix must not become a host's menu entry.
        self.env.update({"WINEPREFIX": self.wine_prefix, "WINEDEBUG": "-all",
                         "WINEDLLOVERRIDES": "mscoree=;mshtml=;winemenubuilder.exe=d"})
        # Read when Wine's first process starts, so they must be there before it.
        registry = ["WINE REGISTRY Version 2", ";; All keys relative to \\\\User", "",
                    "#arch=win64", "", "[Control Panel\\\\Desktop]",
                    f'"LogPixels"=dword:{dpi:08x}', ""]
        if desktop:
            registry += ["[Software\\\\Wine\\\\Explorer]", '"Desktop"="Default"', "",
                         "[Software\\\\Wine\\\\Explorer\\\\Desktops]", f'"Default"="{desktop}"',
                         ""]
        with open(os.path.join(self.wine_prefix, "user.reg"), "w") as user_registry:
            user_registry.write("\n".join(registry) + "\n")
        # A 64-bit-only Wine has no 32-bit rundll32; wineboot says so and carries on.
        if subprocess.run(["wineboot", "-i"], env=self.env, capture_output=True).returncode:
            raise RuntimeError(f"wineboot failed in {self.wine_prefix}")
        return self.wine_prefix


def _command_line():
    """The command-line form: a command run with an X server or a Wine prefix of its own."""
    arguments = argparse.ArgumentParser(prog="e2e.py")
    places = arguments.add_subparsers(dest="place", required=True)
    with_x = places.add_parser("with-x")
    with_x.add_argument("--screen", default="640x480", metavar="WIDTHxHEIGHT")
    with_wine = places.add_parser("with-wine")
    with_wine.add_argument("--desktop", metavar="WIDTHxHEIGHT")
    with_wine.add_argument("--dpi", type=int, default=96)
    for place in (with_x, with_wine):
        place.add_argument("command", nargs=argparse.REMAINDER)
    arguments = arguments.parse_args()
    if not arguments.command:
        print(f"usage: e2e.py {arguments.place} [OPTIONS] COMMAND [ARG]...", file=sys.stderr)
        sys.exit(2)
    _stop_on_sigterm()
    session = Session()
    # The command keeps the environment it was given, the display and folders included.
    session.env = dict(os.environ)
    try:
        try:
            if arguments.place == "with-x":
                session.start_x_server(arguments.screen)
            else:
                session.start_wine_prefix(arguments.desktop, arguments.dpi)
        except (OSError, RuntimeError) as error:
            sys.exit(f"{arguments.place}: {error}")
        # In the caller's process group, so that a terminal's keys reach it.
        status = subprocess.call(arguments.command, env=session.env)
    finally:
        session.stop()
    sys.exit(status if status >= 0 else 128 - status)


if __name__ == "__main__":
    _command_line()

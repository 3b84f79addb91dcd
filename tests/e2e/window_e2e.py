#!/usr/bin/python3
"""Drives the built letra-dni in a real X server, as a person and a screen reader would.

Starts its own Xvfb, session bus and accessibility bus; types and clicks with xdotool;
reads every result back through the accessibility tree (AT-SPI); saves a screenshot.
Usage: window_e2e.py PATH_TO_LETRA_DNI SCREENSHOT.png
Exit status 77 (skipped) when a tool is missing, except in CI, where that is a failure.
"""
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

SKIP = 77
REQUIRED = ["Xvfb", "xdotool", "dbus-daemon", "dbus-send", "import", "xdpyinfo"]
BUS_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"


def fail_or_skip(reason):
    if os.environ.get("CI"):
        sys.exit(f"FAIL: {reason} (tools are installed by scripts/install-deps.sh)")
    print(f"SKIP: {reason}")
    sys.exit(SKIP)


class Session:
    """The processes this test starts; all are stopped at the end, whatever happens."""

    def __init__(self):
        self.processes = []
        self.env = dict(os.environ)
        self.runtime_dir = tempfile.mkdtemp(prefix="letra-dni-e2e-")
        self.env["XDG_RUNTIME_DIR"] = self.runtime_dir

    def start(self, args, **kwargs):
        process = subprocess.Popen(args, env=self.env, start_new_session=True, **kwargs)
        self.processes.append(process)
        return process

    def stop(self):
        for process in reversed(self.processes):
            if process.poll() is None:
                os.killpg(process.pid, signal.SIGTERM)
                try:
                    process.wait(timeout=5)
                except subprocess.TimeoutExpired:
                    os.killpg(process.pid, signal.SIGKILL)
                    process.wait()
        shutil.rmtree(self.runtime_dir, ignore_errors=True)

    def run(self, *args):
        return subprocess.run(args, env=self.env, check=True, capture_output=True, text=True).stdout

    def start_x_server(self):
        for number in range(150, 250):
            if os.path.exists(f"/tmp/.X11-unix/X{number}") or os.path.exists(f"/tmp/.X{number}-lock"):
                continue
            display = f":{number}"
            self.start(["Xvfb", display, "-screen", "0", "640x480x24", "-nolisten", "tcp"],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            self.env["DISPLAY"] = display
            if wait_until(lambda: subprocess.run(["xdpyinfo"], env=self.env, capture_output=True).returncode == 0):
                return
        sys.exit("FAIL: could not start Xvfb")

    def start_buses(self):
        bus = self.start(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                         stdout=subprocess.PIPE, text=True)
        self.env["DBUS_SESSION_BUS_ADDRESS"] = bus.stdout.readline().strip()
        self.start([BUS_LAUNCHER, "--launch-immediately"], stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL)
        # pyatspi finds the accessibility bus through this process's session bus.
        os.environ.update({k: self.env[k] for k in ("DBUS_SESSION_BUS_ADDRESS", "DISPLAY",
                                                    "XDG_RUNTIME_DIR")})


def wait_until(condition, timeout=15.0):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        try:
            result = condition()
            if result:
                return result
        except Exception:  # the tree may be half-built while the program starts
            pass
        time.sleep(0.1)
    return None


def find(node, role, name=None):
    """Depth-first search of the accessibility tree."""
    if node.getRoleName() == role and (name is None or node.name == name):
        return node
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            found = find(child, role, name)
            if found:
                return found
    return None


def title_for(program):
    """The application title the program should derive from its own file name."""
    name = os.path.basename(program).split(".")[0]
    return name[:1] + name[1:].lower()


def check(condition, message):
    if not condition:
        raise AssertionError(message)
    print(f"ok - {message}")


def main():
    program, screenshot = sys.argv[1], sys.argv[2]
    missing = [tool for tool in REQUIRED if not shutil.which(tool)]
    if not os.access(BUS_LAUNCHER, os.X_OK):
        missing.append(BUS_LAUNCHER)
    try:
        import pyatspi  # noqa: F401  (checked before any process starts)
    except ImportError:
        missing.append("python3-pyatspi")
    if missing:
        fail_or_skip("missing " + ", ".join(missing))

    session = Session()
    try:
        session.start_x_server()
        session.start_buses()
        import pyatspi

        # The program looks for the accessibility bus once, at start: it must be up first.
        a11y_up = lambda: subprocess.run(
            ["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
             "org.a11y.Bus.GetAddress"], env=session.env, capture_output=True).returncode == 0
        check(wait_until(a11y_up), "the accessibility bus is up")
        desktop = pyatspi.Registry.getDesktop(0)
        check(wait_until(lambda: desktop.childCount >= 0), "the accessibility registry answers")

        session.env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
        session.start([program], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        app_name = os.path.basename(program)
        app = wait_until(lambda: next((a for a in desktop if a and a.name == app_name), None))
        check(app is not None, f"{app_name} appears on the accessibility bus")
        frame = wait_until(lambda: find(app, "frame", "Form1"))
        check(frame is not None, "its window is announced as Form1")
        field = find(frame, "text")
        check(field is not None and field.name == "Número DNI:",
              "the field is announced with its label 'Número DNI:'")
        button = find(frame, "push button", "Buscar")
        check(button is not None, "the button is announced as 'Buscar'")
        result = wait_until(lambda: find(frame, "label", "Letra:"))
        check(result is not None, "the result label starts as 'Letra:'")

        window = session.run("xdotool", "search", "--onlyvisible", "--name", "^Form1$").split()[0]
        session.run("xdotool", "windowfocus", "--sync", window)

        def click(x, y):
            """Clicks at a point of the window's client area (there is no frame here)."""
            session.run("xdotool", "mousemove", str(192 + x), str(107 + y), "click", "1")

        def retype(text):
            click(80 + 44, 8 + 10)  # into the field
            session.run("xdotool", "key", "ctrl+a", "BackSpace")
            session.run("xdotool", "type", "--delay", "30", text)

        check(wait_until(lambda: field.getState().contains(pyatspi.STATE_FOCUSED)),
              "the field has the keyboard focus at start")
        session.run("xdotool", "type", "--delay", "30", "12345678")
        session.run("xdotool", "key", "Return")
        check(wait_until(lambda: result.name == "Letra:  Z"), "Enter on 12345678 shows 'Letra:  Z'")

        retype("1")
        click(80 + 44, 40 + 12)  # the button's centre
        check(wait_until(lambda: result.name == "Letra:  R"), "clicking 'Buscar' on 1 shows 'Letra:  R'")
        session.run("import", "-window", window, screenshot)
        print(f"screenshot: {screenshot}")

        retype("12a")
        session.run("xdotool", "key", "Return")
        box = wait_until(lambda: find(app, "dialog"))
        check(box is not None, "an invalid number opens the error box")
        title = title_for(program)
        check(box.name == title, f"the box is titled with the application title {title!r}")
        message = find(box, "label", "'12a' is not a valid integer value.")
        check(message is not None, "the box says '12a' is not a valid integer value.")
        check(find(box, "push button", "OK") is not None, "the box has an OK button")
        box_window = session.run("xdotool", "search", "--onlyvisible", "--name", f"^{title}$").split()[0]
        session.run("xdotool", "windowfocus", "--sync", box_window)
        session.run("xdotool", "key", "Return")
        check(wait_until(lambda: find(app, "dialog") is None), "Enter closes the box")
        check(result.name == "Letra:  R", "the result label keeps the last letter")

        session.run("xdotool", "windowfocus", "--sync", window)
        retype("23")
        session.run("xdotool", "key", "Return")
        check(wait_until(lambda: result.name == "Letra:  T"), "the window keeps working after an error")
    finally:
        session.stop()
    print("1 passed, 0 failed")


if __name__ == "__main__":
    main()

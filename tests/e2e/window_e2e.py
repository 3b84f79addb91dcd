#!/usr/bin/python3
"""Drives the built letra-dni in a real X server, as a person and a screen reader would.

Runs on a private X server (scripts/with-private-x.sh); starts its own session bus and
accessibility bus; types with xdotool and clicks where the accessibility tree (AT-SPI) says
a control is; reads every result back through that tree and hears the events a screen
reader hears; saves a screenshot.
Usage: with-private-x.sh window_e2e.py PATH_TO_LETRA_DNI SCREENSHOT.png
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
REQUIRED = ["xdotool", "dbus-daemon", "dbus-send", "import"]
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

    def start_buses(self):
        bus = self.start(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                         stdout=subprocess.PIPE, text=True)
        self.env["DBUS_SESSION_BUS_ADDRESS"] = bus.stdout.readline().strip()
        self.start([BUS_LAUNCHER, "--launch-immediately"], stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL)
        # pyatspi finds the accessibility bus through this process's session bus.
        os.environ.update({k: self.env[k] for k in ("DBUS_SESSION_BUS_ADDRESS", "DISPLAY",
                                                    "XDG_RUNTIME_DIR")})


def pump_events():
    """Delivers the accessibility events that have arrived to their listeners."""
    from gi.repository import GLib
    context = GLib.MainContext.default()
    while context.pending():
        context.iteration(False)


def wait_until(condition, timeout=15.0):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        pump_events()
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

    if not os.environ.get("DISPLAY"):
        sys.exit("FAIL: run me under scripts/with-private-x.sh")
    session = Session()
    try:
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

        def click(control):
            """Clicks the middle of a control, where the accessibility tree says it is."""
            x, y, width, height = control.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            session.run("xdotool", "mousemove", str(x + width // 2), str(y + height // 2),
                        "click", "1")

        def retype(text):
            click(field)
            session.run("xdotool", "key", "ctrl+a", "BackSpace")
            session.run("xdotool", "type", "--delay", "30", "--", text)

        # What a screen reader hears without moving the focus: Orca speaks an object with
        # the notification role when it is shown.
        shown = []
        pyatspi.Registry.registerEventListener(
            lambda event: shown.append((event.source.getRoleName(), event.source.name))
            if event.detail1 else None, "object:state-changed:showing")

        def announced_in_field(text):
            return ("notification", text) in shown \
                and field.getState().contains(pyatspi.STATE_FOCUSED)

        # What a screen reader hears as the user types into the field.
        inserted = []
        pyatspi.Registry.registerEventListener(
            lambda event: inserted.append(event.any_data)
            if event.source.getRoleName() == "text" else None, "object:text-changed:insert")

        check(wait_until(lambda: field.getState().contains(pyatspi.STATE_FOCUSED)),
              "the field has the keyboard focus at start")
        session.run("xdotool", "type", "--delay", "30", "12345678")
        typed = field.queryText()
        check(wait_until(lambda: typed.getText(0, -1) == "12345678" and typed.caretOffset == 8),
              "a screen reader reads the typed '12345678' in the field, the caret after it")
        check(wait_until(lambda: "".join(inserted) == "12345678"),
              "and hears each character as it is typed")
        # Asked after each word typed; Qt's own answer at the end of a text never came,
        # and the window stopped answering anything.
        check(typed.getTextAtOffset(8, pyatspi.TEXT_BOUNDARY_WORD_START) == ("12345678", 0, 8),
              "the word at the end of the text is read as '12345678'")
        session.run("xdotool", "key", "Return")
        check(wait_until(lambda: result.name == "Letra:  Z"), "Enter on 12345678 shows 'Letra:  Z'")
        check(wait_until(lambda: announced_in_field("Letra:  Z")),
              "a notification announces 'Letra:  Z' while the field keeps the focus")
        shown.clear()
        session.run("xdotool", "key", "Return")
        check(wait_until(lambda: announced_in_field("Letra:  Z")), "the same answer again is announced again")

        retype("1")
        click(button)
        check(wait_until(lambda: result.name == "Letra:  R"), "clicking 'Buscar' on 1 shows 'Letra:  R'")
        session.run("import", "-window", window, screenshot)
        print(f"screenshot: {screenshot}")

        # A screen reader moving by word asks for the word at the caret; Qt's own answer at
        # the start of a text such as '-5' never came, and the window froze for good.
        for text in ("-5", " 12", "$1F"):
            retype(text)
            session.run("xdotool", "key", "Home")
            check(wait_until(lambda: typed.caretOffset == 0) and
                  typed.getTextAtOffset(0, pyatspi.TEXT_BOUNDARY_WORD_START) == (text[0], 0, 1),
                  f"the word at the start of {text!r} is read as {text[0]!r}")
        session.run("xdotool", "key", "Return")
        check(wait_until(lambda: result.name == "Letra:  P"),
              "and the window still answers: Enter on '$1F' shows 'Letra:  P'")

        retype("12a")
        session.run("xdotool", "key", "Return")
        box = wait_until(lambda: find(app, "alert"))
        check(box is not None, "an invalid number opens the error box, announced as an alert")
        title = title_for(program)
        check(box.name == title, f"the box is titled with the application title {title!r}")
        message = find(box, "label", "'12a' is not a valid integer value.")
        check(message is not None, "the box says '12a' is not a valid integer value.")
        ok = find(box, "push button", "OK")
        check(ok is not None, "the box has an OK button")
        order = [box.getChildAtIndex(i) for i in range(box.childCount)]
        check(message in order and order.index(message) < next(
            i for i, child in enumerate(order) if child == ok or find(child, "push button", "OK")),
              "a screen reader meets the message before the button")
        box_window = session.run("xdotool", "search", "--onlyvisible", "--name", f"^{title}$").split()[0]
        session.run("xdotool", "windowfocus", "--sync", box_window)
        session.run("xdotool", "key", "Return")
        check(wait_until(lambda: find(app, "alert") is None), "Enter closes the box")
        check(result.name == "Letra:  P", "the result label keeps the last letter")

        session.run("xdotool", "windowfocus", "--sync", window)
        retype("23")
        session.run("xdotool", "key", "Return")
        check(wait_until(lambda: result.name == "Letra:  T"), "the window keeps working after an error")
    finally:
        session.stop()
    print("1 passed, 0 failed")


if __name__ == "__main__":
    main()

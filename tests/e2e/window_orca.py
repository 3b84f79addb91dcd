#!/usr/bin/python3
"""Runs the Orca screen reader against the built letra-dni and checks what it says.

Runs on a private X server (scripts/with-private-x.sh), with a window manager (without one
the window never gets the focus and Orca says nothing), a session bus, home and XDG folders
of its own, and a speech-dispatcher of its own whose only voice writes each utterance to a
file (speech_to_file.py). Keys come from xdotool.
Usage: with-private-x.sh window_orca.py PATH_TO_LETRA_DNI
Exit status 77 (skipped) when a tool is missing, except in CI, where that is a failure.
"""
import ctypes
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

SKIP = 77
REQUIRED = ["orca", "speech-dispatcher", "openbox", "dbus-daemon", "xdotool", "xprop"]
SPEECH_MODULE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "speech_to_file.py")
PR_SET_CHILD_SUBREAPER = 36
# Orca refuses to start while another Orca of the same user runs, such as this test in
# another build tree: it is waited for this long.
OTHER_ORCA_WAIT = 120
# Words that only a move of the focus makes Orca say.
FOCUS_WORDS = ("frame", "push button", "Número DNI")
ORCA_ON = ["Screen reader on."]


def fail_or_skip(reason):
    if os.environ.get("CI"):
        sys.exit(f"FAIL: {reason} (tools are installed by scripts/install-deps.sh)")
    print(f"SKIP: {reason}")
    sys.exit(SKIP)


def check(condition, message):
    if not condition:
        raise AssertionError(message)
    print(f"ok - {message}")


def wait_until(condition, timeout):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        result = condition()
        if result:
            return result
        time.sleep(0.1)
    return condition()


def signal_group(process, number):
    try:
        os.killpg(process.pid, number)
    except ProcessLookupError:
        pass


def orphans():
    """Children of this process it did not start: daemons that left their parent."""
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
    """A desktop of its own for one screen reader; all it starts is stopped at the end."""

    def __init__(self):
        self.dir = tempfile.mkdtemp(prefix="letra-dni-orca-")
        self.processes = []
        self.heard_path = self.path("heard.txt")
        self.speechd_socket = self.path("speechd.sock")
        open(self.heard_path, "w").close()
        folders = {name: self.path(name.lower())
                   for name in ("HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME",
                                "XDG_STATE_HOME", "XDG_RUNTIME_DIR")}
        for folder in folders.values():
            os.makedirs(folder, mode=0o700)
        # Accessibility is left off: Orca turns it on in the program, as it does for users.
        self.env = {key: value for key, value in os.environ.items()
                    if not key.startswith(("QT_", "XDG_", "DBUS_", "SPEECHD_", "LC_"))}
        self.env.update(folders)
        # Orca's own words are checked, so they are its untranslated English ones.
        self.env.update({"LANG": "C.UTF-8", "LC_ALL": "C.UTF-8", "LANGUAGE": "",
                         "GSETTINGS_BACKEND": "memory", "SPEECH_TO_FILE": self.heard_path,
                         "SPEECHD_ADDRESS": "unix_socket:" + self.speechd_socket})

    def path(self, name):
        return os.path.join(self.dir, name)

    def start(self, args, log_name, **kwargs):
        """Starts a process in a group of its own, its output kept in LOG_NAME."""
        with open(self.path(log_name), "w") as log:
            process = subprocess.Popen(args, env=self.env, stdin=subprocess.DEVNULL,
                                       stdout=kwargs.pop("stdout", log), stderr=log,
                                       start_new_session=True, **kwargs)
        self.processes.append(process)
        return process

    def log(self, name):
        try:
            with open(self.path(name), errors="replace") as log:
                return log.read()
        except OSError:
            return ""

    def run(self, *args):
        subprocess.run(args, env=self.env, check=True, capture_output=True)

    def stop(self):
        for process in reversed(self.processes):
            signal_group(process, signal.SIGTERM)
            try:
                process.wait(timeout=3)
            except subprocess.TimeoutExpired:
                pass
            # Orca may ignore SIGTERM, and a leader may leave others of its group behind.
            signal_group(process, signal.SIGKILL)
            process.wait()
        # Services the session bus started, and anything that left its group, end up as
        # children of this process (a subreaper): they go too.
        for pid in orphans():
            try:
                os.kill(pid, signal.SIGKILL)
                os.waitpid(pid, 0)
            except (ProcessLookupError, ChildProcessError):
                pass
        shutil.rmtree(self.dir, ignore_errors=True)

    def start_bus(self):
        bus = self.start(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                         "dbus.log", stdout=subprocess.PIPE, text=True)
        self.env["DBUS_SESSION_BUS_ADDRESS"] = bus.stdout.readline().strip()

    def start_window_manager(self):
        self.start(["openbox", "--sm-disable"], "openbox.log")
        return wait_until(lambda: "window id" in subprocess.run(
            ["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=self.env, capture_output=True,
            text=True).stdout, 15)

    def start_speech(self):
        conf = self.path("speechd")
        os.makedirs(conf)
        with open(os.path.join(conf, "speechd.conf"), "w") as speechd_conf:
            speechd_conf.write(f'AddModule "speech-to-file" "{SPEECH_MODULE}" "/dev/null"\n'
                               'DefaultModule "speech-to-file"\n'
                               'DefaultLanguage "en"\n'
                               f'LogDir "{self.dir}"\n')
        self.start(["speech-dispatcher", "--run-single", "--timeout", "0", "--config-dir", conf,
                    "--communication-method", "unix_socket", "--socket-path",
                    self.speechd_socket], "speechd.log")
        return wait_until(lambda: os.path.exists(self.speechd_socket), 15)

    def start_orca(self, speech):
        """Starts Orca once no other Orca of this user runs; true once it says it is on."""
        deadline = time.monotonic() + OTHER_ORCA_WAIT
        while True:
            orca = self.start(["orca", "--user-prefs", self.path("orca")], "orca.log")
            wait_until(lambda: speech.heard(ORCA_ON) or orca.poll() is not None, 40)
            if orca.poll() is None or time.monotonic() > deadline:
                return speech.wait_for(ORCA_ON, 0)
            self.processes.remove(orca)
            print("another Orca of this user runs: waiting for it to end")
            time.sleep(2)


class Speech:
    """What Orca has said, read from the speech module's file."""

    def __init__(self, path):
        self.path = path
        self.seen = 0

    def lines(self):
        with open(self.path, encoding="utf-8") as heard:
            return heard.read().splitlines()

    def heard(self, wanted):
        """All that was said since the last wait, up to `wanted` said line after line, or None."""
        new = self.lines()[self.seen:]
        for end in range(len(wanted), len(new) + 1):
            if new[end - len(wanted):end] == wanted:
                return new[:end]
        return None

    def wait_for(self, wanted, timeout=15.0):
        heard = wait_until(lambda: self.heard(wanted), timeout)
        if heard:
            self.seen += len(heard)
        return heard


def main():
    program = sys.argv[1]
    missing = [tool for tool in REQUIRED if not shutil.which(tool)]
    if missing:
        fail_or_skip("missing " + ", ".join(missing))
    if not os.environ.get("DISPLAY"):
        sys.exit("FAIL: run me under scripts/with-private-x.sh")
    ctypes.CDLL(None).prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0)

    session = Session()
    speech = Speech(session.heard_path)
    title = os.path.basename(program)
    try:
        session.start_bus()
        check(session.start_window_manager(), "a window manager runs")
        check(session.start_speech(), "speech-dispatcher listens on its own socket")
        check(session.start_orca(speech), "Orca says 'Screen reader on.'")
        session.start([program], "program.log")
        check(speech.wait_for(["Form1 frame.", "Número DNI: text."], 20),
              "the window's field is heard with its label when it gets the focus")

        # What is typed, what Orca then says, line after line, whether the focus must stay
        # where it is, and what that shows.
        steps = [
            ([["type", "--delay", "30", "12345678"], ["key", "Return"]],
             ["notification Letra: Z."], True, "Enter on 12345678 is answered by 'Letra: Z'"),
            ([["key", "shift+Left"]], ["8", "selected"], True,
             "the field kept the focus: selecting its last digit reads it"),
            ([["key", "ctrl+a", "BackSpace"], ["type", "--delay", "30", "12a"], ["key", "Return"]],
             [f"alert {title}.", "'12a' is not a valid integer value.", "OK push button."], False,
             "Enter on 12a opens an alert titled with the program's name, read message first"),
            ([["key", "Return"]], ["Número DNI: text."], False,
             "closing the box gives the focus back to the field"),
        ]
        for keys, wanted, focus_stays, what in steps:
            for key in keys:
                session.run("xdotool", *key)
            heard = speech.wait_for(wanted)
            check(heard, what)
            if focus_stays:
                moved = [line for line in heard if any(word in line for word in FOCUS_WORDS)]
                check(not moved, "  and nothing else got the focus meanwhile"
                      + (f": {moved}" if moved else ""))
    except Exception:
        print("Orca said:\n  " + "\n  ".join(speech.lines()))
        for log in ("orca.log", "speechd.log", "program.log", "openbox.log"):
            print(f"--- {log}\n{session.log(log)[-3000:]}")
        raise
    finally:
        session.stop()
    print("1 passed, 0 failed")


if __name__ == "__main__":
    main()

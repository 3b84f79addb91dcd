"""A desktop of its own for one Orca screen reader, and what it says, for the tests that run
Orca against the window and against the page.

Orca refuses to start while another Orca of the same user runs, which it finds by the
process table (pgrep -u UID -x orca). So each test runs in a process namespace of its own
(`isolate`), where no other Orca can be seen, whichever user and however many runs side by
side: no test waits for another. Inside, it has a session bus, home and XDG folders, a
window manager (without one no window gets the focus and Orca says nothing) and a
speech-dispatcher of its own, whose only voice writes each utterance to a file
(speech_to_file.py). The X server is the caller's (scripts/with-private-x.sh).
"""
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

SKIP = 77
REQUIRED = ["unshare", "orca", "speech-dispatcher", "openbox", "dbus-daemon", "xdotool",
            "xprop"]
SPEECH_MODULE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "speech_to_file.py")
ORCA_ON = ["Screen reader on."]
ISOLATED = "LETRA_DNI_ORCA_ISOLATED"


def fail_or_skip(reason):
    if os.environ.get("CI"):
        sys.exit(f"FAIL: {reason} (tools are installed by scripts/install-deps.sh)")
    print(f"SKIP: {reason}")
    sys.exit(SKIP)


def require(tools):
    """Skips (fails in CI) unless every tool is installed; only before anything starts."""
    missing = [tool for tool in REQUIRED + tools if not shutil.which(tool)]
    if missing:
        fail_or_skip("missing " + ", ".join(missing))
    if not os.environ.get("DISPLAY"):
        sys.exit("FAIL: run me under scripts/with-private-x.sh")


def isolate():
    """Runs this script again as the first process of a process namespace of its own.

    There it sees no other Orca, and, being the namespace's init, every daemon that leaves
    its parent comes to it; when it ends, the kernel ends all that is left in the namespace.
    Root makes the namespace itself; another user makes it inside a user namespace, where
    it counts as root.
    """
    if os.environ.get(ISOLATED):
        if os.getpid() != 1:
            sys.exit("FAIL: not the first process of its namespace")
        return
    as_root = [] if os.geteuid() == 0 else ["--user", "--map-root-user"]
    os.environ[ISOLATED] = "1"
    sys.stdout.flush()
    os.execvp("unshare", ["unshare", "--pid", "--fork", "--mount-proc", "--kill-child",
                          *as_root, sys.executable, *sys.argv])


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


class Session:
    """The desktop; all it starts is stopped at the end."""

    def __init__(self):
        self.dir = tempfile.mkdtemp(prefix="letra-dni-orca-")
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
        self.speech = Speech(self.heard_path)

    def __enter__(self):
        self.start_bus()
        check(self.start_window_manager(), "a window manager runs")
        check(self.start_speech(), "speech-dispatcher listens on its own socket")
        check(self.start_orca(), "Orca says 'Screen reader on.'")
        return self

    def __exit__(self, kind, error, trace):
        if kind is not None:
            print("Orca said:\n  " + "\n  ".join(self.speech.lines()))
            for log in sorted(name for name in os.listdir(self.dir) if name.endswith(".log")):
                print(f"--- {log}\n{self.log(log)[-3000:]}")
        self.stop()

    def path(self, name):
        return os.path.join(self.dir, name)

    def start(self, args, log_name, **kwargs):
        """Starts a process, its output kept in LOG_NAME."""
        with open(self.path(log_name), "w") as log:
            return subprocess.Popen(args, env=self.env, stdin=subprocess.DEVNULL,
                                    stdout=kwargs.pop("stdout", log), stderr=log, **kwargs)

    def log(self, name):
        try:
            with open(self.path(name), errors="replace") as log:
                return log.read()
        except OSError:
            return ""

    def keys(self, *commands):
        """xdotool commands, one after the other: ["type", "12a"], ["key", "Return"]."""
        for command in commands:
            subprocess.run(["xdotool", *command], env=self.env, check=True, capture_output=True)

    def stop(self):
        # As the namespace's init, this process ends every other one in it, daemons that
        # the session bus started included, and reaps them.
        os.kill(-1, signal.SIGKILL)
        while True:
            try:
                os.wait()
            except ChildProcessError:
                break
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

    def start_orca(self):
        orca = self.start(["orca", "--user-prefs", self.path("orca")], "orca.log")
        wait_until(lambda: self.speech.heard(ORCA_ON) or orca.poll() is not None, 40)
        return orca.poll() is None and self.speech.wait_for(ORCA_ON, 0)


class Speech:
    """What Orca has said, read from the speech module's file."""

    def __init__(self, path):
        self.path = path
        self.seen = 0

    def lines(self):
        with open(self.path, encoding="utf-8") as heard:
            return heard.read().splitlines()

    def heard(self, wanted):
        """All that was said since the last wait, up to `wanted` said line after line, or None.

        Each of `wanted` is a line, or a tuple of the lines that may stand in its place.
        """
        new = self.lines()[self.seen:]
        for end in range(len(wanted), len(new) + 1):
            said = new[end - len(wanted):end]
            if all(line in (want if isinstance(want, tuple) else (want,))
                   for line, want in zip(said, wanted)):
                return new[:end]
        return None

    def wait_for(self, wanted, timeout=15.0):
        heard = wait_until(lambda: self.heard(wanted), timeout)
        if heard:
            self.seen += len(heard)
        return heard

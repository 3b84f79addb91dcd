"""A desktop of its own for one Orca screen reader, and what it says, for the tests that run
Orca against the window and against the page, on tests/support/python/e2e.py.

Orca refuses to start while another Orca of the same user runs, which it finds in the
process table (pgrep -u UID -x orca). So each test runs in a process namespace of its own
(run() sees to it), where no other Orca can be seen, whichever the user and however many
runs side by side: no test waits for another. Inside, it has an X server, a window manager
(without one no window gets the focus and Orca says nothing), a session bus, home and XDG
folders, and a speech-dispatcher of its own, whose only voice writes each utterance to a
file (speech_to_file.py).
"""
import os
import pathlib
import subprocess
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1] / "support" / "python"))
import e2e  # noqa: E402

TOOLS = ["Xvfb", "openbox", "xprop", "dbus-daemon", "orca", "speech-dispatcher", "xdotool"]
SPEECH_MODULE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "speech_to_file.py")
ORCA_ON = ["Screen reader on."]
ISOLATED = "LETRA_DNI_ORCA_ISOLATED"


def run(main, tools=()):
    """Runs main(desktop) under e2e.run's rule, as the first process of a process namespace
    of its own.

    There it sees no other Orca, and, being the namespace's init, every daemon that leaves
    its parent comes to it; when it ends, the kernel ends all that is left in the namespace.
    Root makes the namespace itself; another user makes it inside a user namespace, where
    it counts as root. A missing tool is a skip, told by the run inside.
    """
    if not os.environ.get(ISOLATED):
        as_root = [] if os.geteuid() == 0 else ["--user", "--map-root-user"]
        os.environ[ISOLATED] = "1"
        sys.stdout.flush()
        os.execvp("unshare", ["unshare", "--pid", "--fork", "--mount-proc", "--kill-child",
                              *as_root, sys.executable, *sys.argv])
    e2e.run(lambda session: main(Desktop(session)), tools=TOOLS + list(tools),
            reap_orphans=True)


class Desktop:
    """The session of one test, with Orca on, and what Orca says."""

    def __init__(self, session):
        e2e.check(os.getpid() == 1, "the test runs in a process namespace of its own")
        self.session = session
        env = session.env
        for key in [key for key in env if key.startswith(("QT_", "DBUS_", "SPEECHD_", "LC_"))]:
            del env[key]
        session.use_own_home()
        self.heard_path = os.path.join(session.dir, "heard.txt")
        open(self.heard_path, "w").close()
        # Shown with the logs when the test fails.
        session.logs.append(self.heard_path)
        self.speechd_socket = os.path.join(session.dir, "speechd.sock")
        # Accessibility is left off: Orca turns it on in the program, as it does for users.
        # Orca's own words are checked, so they are its untranslated English ones.
        env.update({"LANG": "C.UTF-8", "LC_ALL": "C.UTF-8", "LANGUAGE": "",
                    "GSETTINGS_BACKEND": "memory", "SPEECH_TO_FILE": self.heard_path,
                    "SPEECHD_ADDRESS": "unix_socket:" + self.speechd_socket})
        self.speech = Speech(self.heard_path)
        session.start_x_server()
        session.start_window_manager()
        session.start_session_bus()
        e2e.check(self.start_speech(), "speech-dispatcher listens on its own socket")
        e2e.check(self.start_orca(), "Orca says 'Screen reader on.'")

    def start(self, args, log):
        return self.session.start(args, log)

    def folder(self, name):
        return self.session.folder(name)

    def keys(self, *commands):
        """xdotool commands, one after the other: ["type", "12a"], ["key", "Return"]."""
        for command in commands:
            self.session.run("xdotool", *command)

    def start_speech(self):
        conf = self.session.folder("speechd")
        with open(os.path.join(conf, "speechd.conf"), "w") as speechd_conf:
            speechd_conf.write(f'AddModule "speech-to-file" "{SPEECH_MODULE}" "/dev/null"\n'
                               'DefaultModule "speech-to-file"\n'
                               'DefaultLanguage "en"\n'
                               f'LogDir "{self.session.dir}"\n')
        self.start(["speech-dispatcher", "--run-single", "--timeout", "0", "--config-dir", conf,
                    "--communication-method", "unix_socket", "--socket-path",
                    self.speechd_socket], "speechd.log")
        return e2e.wait_until(lambda: os.path.exists(self.speechd_socket), 15)

    def start_orca(self):
        orca = self.start(["orca", "--user-prefs", self.session.folder("orca")], "orca.log")
        e2e.wait_until(lambda: self.speech.heard(ORCA_ON) or orca.poll() is not None, 40)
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
        """All that was said since the last wait, up to `wanted` said line after line, or None."""
        new = self.lines()[self.seen:]
        for end in range(len(wanted), len(new) + 1):
            if new[end - len(wanted):end] == wanted:
                return new[:end]
        return None

    def wait_for(self, wanted, timeout=15.0):
        heard = e2e.wait_until(lambda: self.heard(wanted), timeout)
        if heard:
            self.seen += len(heard)
        return heard

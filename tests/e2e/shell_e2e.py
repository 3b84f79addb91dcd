#!/usr/bin/python3
"""Starts the built letra-dni where its surroundings are hostile, as a process.

Without a display it must say so in one line and exit 1, with no core dump. With its
standard streams closed it must still open its window, on an X server of the test's own
(tests/support/python/e2e.py).
Usage: shell_e2e.py PATH_TO_LETRA_DNI
"""
import os
import pathlib
import resource
import subprocess
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1] / "support" / "python"))
import e2e  # noqa: E402
from e2e import check  # noqa: E402


def environment(**changes):
    env = {k: v for k, v in os.environ.items()
           if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
    env.update(changes)
    return env


def no_core_dumps():
    resource.setrlimit(resource.RLIMIT_CORE, (0, 0))


def without_display(program):
    name = os.path.basename(program)
    cases = [
        ("neither DISPLAY nor WAYLAND_DISPLAY set", environment(), "DISPLAY is not set"),
        ("DISPLAY=:777 with no server", environment(DISPLAY=":777"),
         "no X server answers at DISPLAY=:777"),
        ("QT_QPA_PLATFORM=wayland with no compositor",
         environment(QT_QPA_PLATFORM="wayland", XDG_RUNTIME_DIR="/nonexistent"),
         "QT_QPA_PLATFORM=wayland cannot start"),
    ]
    for what, env, reason in cases:
        run = subprocess.run([program], env=env, capture_output=True, text=True, timeout=60,
                             preexec_fn=no_core_dumps)
        expected = f"{name}: cannot open a display ({reason})\n"
        check(run.returncode == 1, f"{what}: exit status 1 (got {run.returncode})")
        check(run.stderr == expected, f"{what}: one line {expected.strip()!r} (got {run.stderr!r})")


def window_appears(session, process):
    search = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--pid",
                             str(process.pid), "--name", "^Form1$"],
                            env=session.env, capture_output=True, timeout=60)
    return search.returncode == 0


def with_streams_closed(session, program):
    env = dict(session.env)
    env.pop("XDG_RUNTIME_DIR", None)  # so that the toolkit has a warning to write
    for what, closed in (("standard error", (2,)), ("all three standard streams", (0, 1, 2))):
        process = session.start([program], env=env,
                                preexec_fn=lambda fds=closed: [os.close(fd) for fd in fds])
        try:
            shown = window_appears(session, process)
        except subprocess.TimeoutExpired:
            shown = False
        check(shown, f"with {what} closed, the window opens")
        process.kill()
        process.wait()


def main(session):
    program = sys.argv[1]
    without_display(program)
    session.start_x_server()
    with_streams_closed(session, program)


if __name__ == "__main__":
    e2e.run(main, tools=["Xvfb", "xdotool"])

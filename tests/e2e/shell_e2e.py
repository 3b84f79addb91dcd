#!/usr/bin/python3
"""Starts the built letra-dni where its surroundings are hostile, as a process.

Without a display it must say so in one line and exit 1, with no core dump. With its
standard streams closed it must still open its window. Run on a private X server
(scripts/with-private-x.sh), which the closed-stream cases use.
Usage: shell_e2e.py PATH_TO_LETRA_DNI
"""
import os
import resource
import subprocess
import sys

failures = 0


def check(condition, message):
    global failures
    print(f"{'ok' if condition else 'FAIL'} - {message}")
    failures += 0 if condition else 1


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


def window_appears(process):
    search = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--pid",
                             str(process.pid), "--name", "^Form1$"],
                            capture_output=True, timeout=60)
    return search.returncode == 0


def with_streams_closed(program):
    env = dict(os.environ)
    env.pop("XDG_RUNTIME_DIR", None)  # so that the toolkit has a warning to write
    for what, closed in (("standard error", (2,)), ("all three standard streams", (0, 1, 2))):
        process = subprocess.Popen([program], env=env,
                                   preexec_fn=lambda fds=closed: [os.close(fd) for fd in fds])
        try:
            try:
                shown = window_appears(process)
            except subprocess.TimeoutExpired:
                shown = False
            check(shown, f"with {what} closed, the window opens")
        finally:
            process.kill()
            process.wait()


def main():
    program = sys.argv[1]
    if not os.environ.get("DISPLAY"):
        sys.exit("FAIL: run me under scripts/with-private-x.sh")
    without_display(program)
    with_streams_closed(program)
    if failures:
        sys.exit(f"{failures} failed")
    print("all passed")


if __name__ == "__main__":
    main()

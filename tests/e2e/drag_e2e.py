#!/usr/bin/python3
"""Drags text into the built letra-dni's field from a program of another process.

A source in another process acts on the action that the field accepted while the drag moved
over it: on a move it deletes what it dragged. Each drag starts in tests/e2e/DragSource.cpp
(an editor holding the text, all of it selected) and ends in the field, through real pointer
events (xdotool) on an X server of its own (tests/support/python/e2e.py); the field's text is
read through the accessibility tree, the source's from what it says after the drag.
Usage: drag_e2e.py PATH_TO_LETRA_DNI PATH_TO_DRAG_SOURCE
"""

import pathlib
import select
import subprocess
import sys
import time

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1] / "support" / "python"))
import e2e  # noqa: E402
from e2e import check, wait_until  # noqa: E402
from window_e2e import find, start_window  # noqa: E402

FIELD_LIMIT = 32767

# (the source's text, what the field keeps of it, whether the source keeps its text)
DRAGS = [
    ("12345678\nsecond line\nthird", "12345678", True),
    ("12345678\r\nsecond line\r\nthird", "12345678", True),
    ("12345678\u2028second line\u2028third", "12345678", True),
    ("12345678\0second line\0third", "12345678", True),
    ("7" * 40000, "7" * FIELD_LIMIT, True),  # one line, cut at the field's limit
    ("12345678", "12345678", False),  # taken whole: a move, as from a plain line edit
]


def said(process, word, timeout=15.0):
    """The rest of the next line that the source says, which must begin with `word`. Read
    unbuffered, so that a line read ahead never hides from select()."""
    ready, _, _ = select.select([process.stdout], [], [], timeout)
    if not ready:
        raise AssertionError(f"the drag source did not say {word!r} within {timeout} s")
    line = process.stdout.readline().decode().rstrip("\n")
    if line.split(" ", 1)[0] != word:
        raise AssertionError(f"the drag source said {line[:40]!r}, not {word!r}")
    return line.split(" ", 1)[1] if " " in line else ""


def drag(session, start, end):
    """Presses at `start`, moves past the distance that starts a drag, then on to `end`,
    stopping over it, and lets go there."""
    (x, y), (to_x, to_y) = start, end
    session.run("xdotool", "mousemove", str(x), str(y), "mousedown", "1")
    for step in range(1, 4):
        time.sleep(0.1)
        session.run("xdotool", "mousemove", str(x + 8 * step), str(y))
    steps = 6
    for step in range(1, steps + 1):
        time.sleep(0.1)
        session.run("xdotool", "mousemove", str(x + (to_x - x) * step // steps),
                    str(y + (to_y - y) * step // steps))
    time.sleep(0.3)
    session.run("xdotool", "mousemove", str(to_x + 1), str(to_y))
    time.sleep(0.3)
    session.run("xdotool", "mouseup", "1")


def shown(text):
    return repr(text if len(text) <= 30 else text[:30] + f"... ({len(text)} characters)")


def main(session):
    program, source = sys.argv[1], sys.argv[2]
    pyatspi, _, frame = start_window(session, program)
    field = find(frame, "text")
    x, y, width, height = field.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    field_middle = (x + width // 2, y + height // 2)
    text = field.queryText()

    for dragged, kept, source_keeps in DRAGS:
        session.run("xdotool", "mousemove", *map(str, field_middle), "click", "1")
        session.run("xdotool", "key", "ctrl+a", "BackSpace")
        check(wait_until(lambda: text.getText(0, -1) == ""), "the field is emptied")
        editor = session.start([source], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                               bufsize=0)
        editor.stdin.write(dragged.encode())
        editor.stdin.close()
        press = tuple(int(n) for n in said(editor, "ready").split())
        holds = bytes.fromhex(said(editor, "holds")).decode()
        drag(session, press, field_middle)
        left = bytes.fromhex(said(editor, "kept")).decode()
        check(wait_until(lambda: text.getText(0, -1) == kept),
              f"a drag of {shown(dragged)} leaves {shown(kept)} in the field")
        if source_keeps:
            check(left == holds != "", f"and its source keeps its text ({shown(left)})")
        else:
            check(left == "", f"and its source gave it up, a move ({shown(left)})")
        editor.terminate()
        editor.wait(timeout=10)


if __name__ == "__main__":
    e2e.run(main, tools=["Xvfb", "xdotool", "dbus-daemon", "dbus-send"],
            files=[e2e.BUS_LAUNCHER], modules=["pyatspi"])

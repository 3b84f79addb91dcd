#!/usr/bin/python3
"""Runs the Orca screen reader against the built letra-dni and checks what it says.

Orca runs in a desktop of its own (orca_session.py); keys come from xdotool.
Usage: window_orca.py PATH_TO_LETRA_DNI
Exit status 77 (skipped) when a tool is missing, except in CI, where that is a failure.
"""
import os
import sys

# The source tree stays as it is: no compiled copy of the shared modules is left in it.
sys.dont_write_bytecode = True
import orca_session  # noqa: E402
from e2e import check  # noqa: E402

# Words that only a move of the focus makes Orca say.
FOCUS_WORDS = ("frame", "push button", "Número DNI")


def main(desktop):
    program = sys.argv[1]
    title = os.path.basename(program)
    speech = desktop.speech
    desktop.start([program], "program.log")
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
        desktop.keys(*keys)
        heard = speech.wait_for(wanted)
        if check(heard, what) and focus_stays:
            moved = [line for line in heard if any(word in line for word in FOCUS_WORDS)]
            check(not moved, "  and nothing else got the focus meanwhile"
                  + (f": {moved}" if moved else ""))


if __name__ == "__main__":
    orca_session.run(main)

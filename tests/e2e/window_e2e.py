#!/usr/bin/python3
"""Drives the built letra-dni in a real X server, as a person and a screen reader would.

Starts its own X server, session bus and accessibility bus (tests/support/python/e2e.py);
types with xdotool and clicks where the accessibility tree (AT-SPI) says a control is; reads
every result back through that tree and hears the events a screen reader hears; saves a
screenshot.
Usage: window_e2e.py PATH_TO_LETRA_DNI SCREENSHOT.png
"""
import os
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1] / "support" / "python"))
import e2e  # noqa: E402
from e2e import check, wait_until  # noqa: E402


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


def start_window(session, program):
    """Starts the program on an X server and accessibility bus of the session's own; returns
    pyatspi, loaded only once that bus runs, and the program and its window as it reads them."""
    session.start_x_server()
    session.start_session_bus()
    session.start_accessibility_bus()
    import pyatspi

    desktop = pyatspi.Registry.getDesktop(0)
    check(wait_until(lambda: desktop.childCount >= 0), "the accessibility registry answers")

    session.env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
    session.start([program])
    app_name = os.path.basename(program)
    app = wait_until(lambda: next((a for a in desktop if a and a.name == app_name), None))
    check(app is not None, f"{app_name} appears on the accessibility bus")
    frame = wait_until(lambda: find(app, "frame", "Form1"))
    check(frame is not None, "its window is announced as Form1")
    return pyatspi, app, frame


def main(session):
    program, screenshot = sys.argv[1], sys.argv[2]
    pyatspi, app, frame = start_window(session, program)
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


if __name__ == "__main__":
    e2e.run(main, tools=["Xvfb", "xdotool", "dbus-daemon", "dbus-send", "import"],
            files=[e2e.BUS_LAUNCHER], modules=["pyatspi"])

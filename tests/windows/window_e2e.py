#!/usr/bin/env python3
"""The Windows build as a new user meets it: the built .exe under Wine, real keys and clicks
from xdotool, and the project's own probe reading the windows from inside Wine.

Runs inside a private X server and Wine prefix with a virtual desktop (see
tests/windows/CMakeLists.txt).
Usage: window_e2e.py PROGRAM.exe PROBE.exe SCREENSHOT.png [--dpi N] [--names]
At a DPI other than 96, the layout, scaled, one lookup, the error box and the icon are
checked. With --names, renamed copies of the program show their titles in the error box.
With --long-texts-on WIDTHxHEIGHT (the screen's size), the box for a long text stays on the
screen and every word of its message fits it.
"""
import argparse
import json
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1] / "support" / "python"))
import e2e  # noqa: E402
from e2e import check  # noqa: E402

arguments = argparse.ArgumentParser()
arguments.add_argument("program")
arguments.add_argument("probe")
arguments.add_argument("screenshot")
arguments.add_argument("--dpi", type=int, default=96)
arguments.add_argument("--names", action="store_true")
arguments.add_argument("--long-texts-on", metavar="WIDTHxHEIGHT")
arguments = arguments.parse_args()
PROGRAM, PROBE, SCREENSHOT, DPI = (arguments.program, arguments.probe, arguments.screenshot,
                                   arguments.dpi)


def scaled(*values):
    """Pixels at 96 dots per inch, as the system scales them (MulDiv rounds halves up)."""
    return [(value * DPI + 48) // 96 for value in values]

WS_SYSMENU, WS_THICKFRAME = 0x00080000, 0x00040000
WS_MINIMIZEBOX, WS_MAXIMIZEBOX, WS_TABSTOP = 0x00020000, 0x00010000, 0x00010000
ES_MULTILINE, ES_AUTOHSCROLL, BS_TYPEMASK, BS_PUSHBUTTON = 0x0004, 0x0080, 0x000F, 0x0000



def probe():
    # A probe that starts while Wine is busy may stall; the next one goes through.
    for _ in range(3):
        try:
            out = subprocess.run(["wine", PROBE], capture_output=True, text=True,
                                 timeout=20).stdout
            return json.loads(out.strip().splitlines()[-1])
        except (subprocess.TimeoutExpired, ValueError, IndexError) as failure:
            print(f"probe failed ({failure}); trying again", flush=True)
    raise RuntimeError("the probe never answered")


def wait_for(condition, what, timeout=30.0):
    """Probes until condition(state) holds; returns the last state."""
    deadline = time.monotonic() + timeout
    while True:
        state = probe()
        if condition(state):
            return state
        if time.monotonic() > deadline:
            print(f"timed out waiting for {what}; last state: {json.dumps(state)}")
            return state
        time.sleep(0.2)


def form(state):
    return state["forms"][0] if state["forms"] else None


def control(state, index):
    return form(state)["controls"][index]


def named(state, text_class):
    """The form's controls by role: its labels, field and button, in window order."""
    controls = form(state)["controls"]
    statics = [c for c in controls if c["class"].lower() == "static"]
    return {
        "Label1": statics[0],
        "Label2": statics[1],
        "Edit1": next(c for c in controls if c["class"].lower() == "edit"),
        "Button1": next(c for c in controls if c["class"].lower() == "button"),
    }[text_class]


def result(state):
    return named(state, "Label2")["text"]


def field(state):
    return named(state, "Edit1")["text"]


def focused(state):
    return next((c["class"].lower() for c in form(state)["controls"] if c["focused"]), None)


def xdotool(*arguments):
    subprocess.run(["xdotool", *arguments], check=True)


def start(path):
    program = subprocess.Popen(["wine", path], stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    state = wait_for(lambda s: form(s) is not None and focused(s) == "edit",
                     "the window with the focus in its field", timeout=60)
    # Wine gives the X focus to the active window itself, inside its desktop.
    return program, state


def close_with_alt_f4(program, name):
    xdotool("key", "alt+F4")
    try:
        code = program.wait(timeout=20)
    except subprocess.TimeoutExpired:
        program.kill()
        code = None
    check(code == 0, f"{name}: Alt+F4 ends the program with status 0 (status {code})")
    check(form(probe()) is None, f"{name}: no window is left")


def box_shown(state):
    return bool(state["boxes"])


def box_gone(state):
    return not state["boxes"] and form(state) is not None


def type_and_enter(text):
    if text:
        xdotool("type", "--delay", "20", text)
    xdotool("key", "Return")


def replace_field(text):
    # Entered from the keyboard, the field has its whole text selected.
    xdotool("key", *(["Tab"] if focused(probe()) == "edit" else []), "shift+Tab")
    wait_for(lambda s: focused(s) == "edit", "the focus in the field")
    xdotool("type", "--delay", "20", text)


def check_layout(state):
    window = form(state)
    check(window["title"] == "Form1", f"title is Form1 ({window['title']!r})")
    check(window["frame"][:2] == scaled(192, 107), f"frame at (192, 107) ({window['frame'][:2]})")
    check(window["client"][2:] == scaled(180, 76), f"client area 180x76 ({window['client'][2:]})")
    style = window["style"]
    check(all(style & bit for bit in (WS_SYSMENU, WS_THICKFRAME, WS_MINIMIZEBOX, WS_MAXIMIZEBOX)),
          "the window is sizeable, with a system menu, minimize and maximize")
    classes = [c["class"].lower() for c in window["controls"]]
    check(classes[:2] == ["static", "edit"], f"the label comes right before the field {classes}")
    label1, edit1 = named(state, "Label1"), named(state, "Edit1")
    label2, button1 = named(state, "Label2"), named(state, "Button1")
    check(label1["text"] == "Número DNI:", f"Label1 reads 'Número DNI:' ({label1['text']!r})")
    left, top, width, height = label1["rect"]
    check([left, top] == scaled(8, 11) and 0 < width <= scaled(72)[0] and height > 0,
          f"Label1 at (8, 11), sized to its text, clear of the field ({label1['rect']})")
    check(label2["text"] == "Letra:" and label2["rect"] == scaled(8, 48, 65, 17),
          f"Label2 'Letra:' at (8, 48) 65x17 ({label2['text']!r} {label2['rect']})")
    check(edit1["text"] == "" and edit1["rect"] == scaled(80, 8, 89, 21),
          f"Edit1 empty at (80, 8) 89x21 ({edit1['text']!r} {edit1['rect']})")
    check(edit1["style"] & ES_AUTOHSCROLL and not edit1["style"] & ES_MULTILINE
          and edit1["style"] & WS_TABSTOP, "Edit1 is a single-line, scrolling tab stop")
    check(button1["text"] == "Buscar" and button1["rect"] == scaled(80, 40, 89, 25),
          f"Button1 'Buscar' at (80, 40) 89x25 ({button1['text']!r} {button1['rect']})")
    check(button1["style"] & BS_TYPEMASK == BS_PUSHBUTTON,
          "Button1 is a plain push button, not the default one")
    check(focused(state) == "edit", "the field has the focus at start")


def check_caption_icon():
    """The icon in the title bar keeps its transparency: no black square around it."""
    # The icon is read off the screen, and the frame may be painted after the focus is set.
    state = wait_for(lambda s: form(s) is not None and form(s)["caption_icon"]["red"] > 0,
                     "the title bar's icon painted", timeout=5)
    icon = form(state)["caption_icon"]
    check(icon["red"] > 0, f"the title bar shows the icon ({icon})")
    check(icon["black"] * 20 < icon["area"], f"the icon is drawn with its transparency ({icon})")


def check_error_box(text, title, label_before, name):
    state = wait_for(box_shown, f"the error box for {text!r}")
    if not box_shown(state):
        check(False, f"{name}: an error box appears")
        return
    # The icon is read off the screen: give the box a moment to be painted.
    state = wait_for(lambda s: box_shown(s) and s["boxes"][0]["icon"] == "stop",
                     "the box's icon painted", timeout=5)
    if not box_shown(state):
        check(False, f"{name}: the error box stays until OK")
        return
    box = state["boxes"][0]
    expected = f"'{text}' is not a valid integer value."
    check(expected in box["texts"], f"{name}: box text {expected!r} ({box['texts']})")
    check(box["title"] == title, f"{name}: box title {title!r} ({box['title']!r})")
    check(box["icon"] == "stop", f"{name}: stop icon ({box['icon']})")
    check(box["buttons"] == ["OK"], f"{name}: one OK button ({box['buttons']})")
    check(box["owner"] == "TForm" and box["owner_disabled"],
          f"{name}: the box is owned by the form, which takes no input meanwhile")
    check(result(state) == label_before, f"{name}: Label2 unchanged ({result(state)!r})")
    if name == "12a":
        subprocess.run(["import", "-window", "root", SCREENSHOT.replace(".png", "-box.png")],
                       check=False)
    xdotool("key", "Return")
    state = wait_for(box_gone, "the box to close")
    check(box_gone(state), f"{name}: OK closes the box")
    state = wait_for(lambda s: focused(s) == "edit", "the focus back in the field")
    check(focused(state) == "edit", f"{name}: the field has the focus again")


def main_window_session():
    program, state = start(PROGRAM)
    check_layout(state)
    check_caption_icon()
    # The edit control's own limit: a higher one made a 64 K paste take seconds.
    limit = named(state, "Edit1")["limit"]
    check(limit == 32767, f"the field takes up to 32,767 characters ({limit})")

    type_and_enter("")
    time.sleep(0.5)
    state = probe()
    check(not state["boxes"] and result(state) == "Letra:", "Enter in an empty field does nothing")

    type_and_enter("12345678")
    state = wait_for(lambda s: result(s) == "Letra:  Z", "Letra:  Z")
    check(result(state) == "Letra:  Z", f"12345678 and Enter give 'Letra:  Z' ({result(state)!r})")
    check(field(state) == "12345678", f"the field keeps 12345678 ({field(state)!r})")
    subprocess.run(["import", "-window", "root", SCREENSHOT], check=False)

    xdotool("key", "Tab")
    state = wait_for(lambda s: focused(s) == "button", "the focus on the button")
    check(focused(state) == "button", "Tab moves the focus to the button")
    xdotool("key", "shift+Tab")
    state = wait_for(lambda s: focused(s) == "edit", "the focus on the field")
    check(focused(state) == "edit", "Shift+Tab moves it back to the field")

    xdotool("type", "--delay", "20", "22")  # replaces the selected text
    origin = form(state)["client"]
    left, top, width, height = named(state, "Button1")["rect"]
    xdotool("mousemove", str(origin[0] + left + width // 2), str(origin[1] + top + height // 2),
            "click", "1")
    state = wait_for(lambda s: result(s) == "Letra:  E", "Letra:  E")
    check(result(state) == "Letra:  E", f"22 and a click give 'Letra:  E' ({result(state)!r})")

    replace_field("12a")
    xdotool("key", "Return")
    check_error_box("12a", "letra-dni", "Letra:  E", "12a")

    xdotool("type", "--delay", "20", "9")
    state = wait_for(lambda s: field(s) == "12a9", "the typed 9 in the field")
    check(field(state) == "12a9", f"typing after OK goes into the field ({field(state)!r})")

    for attempt in (1, 2, 3):
        xdotool("key", "Return")
        check_error_box("12a9", "letra-dni", "Letra:  E", f"error {attempt} in a row")

    # The button from the keyboard: Tab to it, then Enter.
    replace_field("1")
    xdotool("key", "Tab", "Return")
    state = wait_for(lambda s: result(s) == "Letra:  R", "Letra:  R")
    check(result(state) == "Letra:  R", f"Enter on the focused button gives 'Letra:  R' ({result(state)!r})")

    close_with_alt_f4(program, "letra-dni.exe")


# (file name, the title its error box shows): the name up to its first ".", all but the
# first character lowered by the system's rules, shown as untrusted text is.
NAMES = [
    ("LETRA.DNI.EXE", "Letra"),
    ("ÑANDÚ.exe", "Ñandú"),
    ("Cálculo NIF.exe", "Cálculo nif"),
    ("Привет.exe", "Привет"),
    ("ΑΘΗΝΑ.exe", "Αθηνα"),
    ("漢字ABC.exe", "漢字abc"),
    ("😀APP.exe", "😀app"),
    (".hidden.exe", "letra-dni"),  # nothing before the ".": the program's own name
    (".\u202eexe.\u200b.exe", "letra-dni"),  # and what follows it never shows
    ("Mi.Programa.v2.exe", "Mi"),
    ("X\u202eINE.exe", "\u2068X\\xE2\\x80\\xAEine\u2069"),
    ("a\u200bB.exe", "a\\xE2\\x80\\x8Bb"),  # a zero-width space, which hides nothing
]


def renamed_sessions():
    folder = tempfile.mkdtemp()
    try:
        for name, title in NAMES:
            renamed = os.path.join(folder, name)
            shutil.copy(PROGRAM, renamed)
            program, _ = start(renamed)
            type_and_enter("x")
            check_error_box("x", title, "Letra:", name)
            close_with_alt_f4(program, name)
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def scaled_session():
    program, state = start(PROGRAM)
    check_layout(state)
    check_caption_icon()
    type_and_enter("12345678")
    state = wait_for(lambda s: result(s) == "Letra:  Z", "Letra:  Z")
    check(result(state) == "Letra:  Z", f"12345678 and Enter give 'Letra:  Z' ({result(state)!r})")
    subprocess.run(["import", "-window", "root", SCREENSHOT], check=False)
    replace_field("12a")
    xdotool("key", "Return")
    check_error_box("12a", "letra-dni", "Letra:  Z", f"12a at {DPI} dpi")
    close_with_alt_f4(program, f"letra-dni.exe at {DPI} dpi")


def long_texts_session(screen):
    width, height = (int(side) for side in screen.split("x"))
    program, _ = start(PROGRAM)
    for text in ("W" * 80, "1" * 80, "12 " + "W" * 74 + " 34"):
        replace_field(text)
        xdotool("key", "Return")
        state = wait_for(box_shown, f"the error box for {len(text)} characters")
        if not box_shown(state):
            check(False, f"{text[:6]}...: an error box appears")
            continue
        box = state["boxes"][0]
        left, top, right, bottom = box["frame"]
        check(0 <= left and 0 <= top and right <= width and bottom <= height,
              f"{text[:6]}...: the box {box['frame']} is on the {screen} screen")
        check(box["texts_fit"], f"{text[:6]}...: every word of the message fits the box "
              f"({box['texts']})")
        xdotool("key", "Return")
        wait_for(box_gone, "the box to close")
    close_with_alt_f4(program, f"letra-dni.exe on {screen} at {DPI} dpi")


if arguments.long_texts_on:
    long_texts_session(arguments.long_texts_on)
elif arguments.names:
    renamed_sessions()
elif DPI == 96:
    main_window_session()
else:
    scaled_session()
e2e.finish()

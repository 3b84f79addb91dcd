#!/usr/bin/python3
"""Runs the Orca screen reader against the built page in a browser's window, and checks that
it hears each thing once, as it does of the desktop window (tests/e2e/window_orca.py).

The browser runs in a desktop of its own (tests/e2e/orca_session.py), in a real window on an
X server of its own; keys are real X keys from xdotool.
Usage: page_orca.py chromium|firefox PATH_TO_LETRA_DNI_HTML
Exit status 77 (skipped) when a tool is missing, except in CI, where that is a failure.
"""
import os
import re
import sys

# The source tree stays as it is: no compiled copy of the shared modules is left in it.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
import orca_session  # noqa: E402
from e2e import check  # noqa: E402

# Each browser's program; how Orca names its window, with the page's title and before it
# has read one (a window that comes up before the page, which Chromium's does when the
# machine is busy); and how it is started on a profile of its own in FOLDER. Chromium runs as
# root only without its sandbox, and tells screen readers of a page only when asked to.
BROWSERS = {
    "chromium": ("chromium", ("Form1 - Chromium frame.", "Chromium frame."),
                 lambda folder, url: [
                     "chromium", "--no-sandbox", "--force-renderer-accessibility",
                     "--no-first-run", "--no-default-browser-check", "--disable-gpu",
                     "--password-store=basic", "--user-data-dir=" + folder, url]),
    "firefox": ("firefox-esr", ("Form1 — Mozilla Firefox frame.", "Mozilla Firefox frame."),
                lambda folder, url: ["firefox-esr", "--no-remote", "--profile", folder, url]),
}
# Firefox's first run shows pages and panels of its own, which would take the focus.
FIREFOX_PREFS = {
    "browser.shell.checkDefaultBrowser": "false",
    "browser.aboutwelcome.enabled": "false",
    "browser.startup.homepage_override.mstone": '"ignore"',
    "datareporting.policy.dataSubmissionEnabled": "false",
    "toolkit.telemetry.reportingpolicy.firstRun": "false",
    "browser.newtab.preload": "false",
    "app.update.auto": "false",
}
FIELD = "Número DNI: entry"
RESULT = "Letra: Z"


def profile(desktop, browser):
    folder = desktop.folder("profile")
    if browser == "firefox":
        with open(os.path.join(folder, "user.js"), "w") as prefs:
            prefs.writelines(f'user_pref("{name}", {value});\n'
                             for name, value in FIREFOX_PREFS.items())
    return folder


def main(desktop):
    browser, page = sys.argv[1:3]
    _, window_names, command = BROWSERS[browser]
    title = os.path.splitext(os.path.basename(page))[0]
    speech = desktop.speech
    desktop.start(command(profile(desktop, browser), "file://" + os.path.abspath(page)),
                  "browser.log")
    heard = speech.wait_for([FIELD + "."], 60)
    check(heard, "the page's field is heard with its label when it gets the focus")
    frames = [line for line in heard or [] if "frame" in line]
    check(len(frames) == 1 and frames[0] in window_names,
          f"the window is named by nothing but the form's caption: {frames}")
    # Whether Orca names the window before the program has set its caption is a race; the
    # page's own title settles it.
    with open(page, encoding="utf-8") as html:
        first = re.search(r"<title>(.*?)</title>", html.read(), re.DOTALL)
    check(first and first.group(1) == "Form1", "the page's title is the caption from the start")

    # What is typed, and what Orca then says, line after line.
    steps = [
        ([["type", "--delay", "30", "12345678"], ["key", "Return"]], [RESULT],
         "Enter on 12345678 is answered by 'Letra: Z'"),
        ([["key", "Return"]], [RESULT], "Enter again is answered again"),
        ([["key", "shift+Left"]], ["8", "selected"],
         "the field kept the focus: selecting its last digit reads it"),
        ([["key", "ctrl+a", "BackSpace"], ["type", "--delay", "30", "12a"], ["key", "Return"]],
         [f"{title} '12a' is not a valid integer value."],
         "Enter on 12a opens a box that is read by its title, the page's name, then its "
         "message"),
        # In Firefox, Orca's place may leave the box once it has spoken it, following a move
        # of Firefox's caret, and Tab then names the box again (1 run in 6, ten runs side
        # by side).
        *([([["key", "Tab"]], ["OK push button."], "Tab in the box reaches its button, OK")]
          if browser == "chromium" else []),
        ([["key", "Return"]], [FIELD + " 12a."],
         "closing the box gives the focus back to the field"),
        ([["key", "ctrl+a", "BackSpace"], ["type", "--delay", "30", "12345678"],
          ["key", "Return"]], [RESULT], "the same letter after the box is answered too"),
    ]
    for keys, wanted, what in steps:
        desktop.keys(*keys)
        check(speech.wait_for(wanted), what)

    # Each thing is said once: no label at load, no letter twice, the box's title and
    # message once, and none of the box's inner parts.
    said = speech.lines()
    for words, times in (("frame", 1), ("Letra:", 3), (title, 1),
                         ("is not a valid integer value", 1)):
        lines = [line for line in said if words in line]
        check(len(lines) == times, f"'{words}' is said {times} times: {lines}")
    for part in ("Número DNI:", "form", "dialog", "alert"):
        check(part not in said, f"'{part}' is never said alone")


if __name__ == "__main__":
    orca_session.run(main, tools=[BROWSERS[sys.argv[1]][0]])

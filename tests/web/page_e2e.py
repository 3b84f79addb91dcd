#!/usr/bin/python3
"""Drives the built page in one browser engine, as a person and a screen reader would.

One table of checks for Chromium, Firefox and WebKit: opens letra-dni.html from disk and
from a local web server, under its own name and renamed, on a desktop and on a phone's
screen; types real keys, clicks, pastes and drops; reads back what is shown, what the
accessibility tree says where the engine tells it, every console message, and what axe-core
finds. A check that depends on what ran before starts from a fresh page.
Usage: page_e2e.py chromium|firefox|webkit PATH_TO_LETRA_DNI_HTML MAINICON.png SCREENSHOT.png
                   [CHECK]...    (unittest names, such as ErrorBox or LookUp.test_empty_field_is_ignored)
Exit status 77 (skipped) when the engine, its driver or the display it needs is missing,
except in CI; once the browser has started, every error is a failure.
"""
import base64
import functools
import http.server
import os
import shutil
import struct
import sys
import tempfile
import threading
import unittest
import zlib
from urllib.parse import quote

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support",
                                "python"))
import e2e  # noqa: E402
import engines  # noqa: E402
from engines import BACK_TAB, END, ENTER, ESCAPE, PASTE, SPACE, TAB, UNDO  # noqa: E402

ENGINE_NAME, PAGE, ICON, SCREENSHOT = (sys.argv[1:5] + [None] * 4)[:4]
PAGE_URL = "file://" + quote(os.path.abspath(PAGE or ""))
browser = None  # the engine's one browser, shared by every check that needs no other

FIELD, BUTTON = ".forms-form > input", ".forms-form > button"
RESULT = ".forms-form > label:not([for])"

# Where the window's controls stand in its client area, in CSS pixels: left, top, width, height.
LAYOUT = {
    "field": (80, 8, 89, 21),
    "result": (8, 48, 65, 17),
    "button": (80, 40, 89, 25),
}
CLIENT_SIZE = (180, 76)

# Which of the page's elements has the focus, by name.
FOCUSED = """
const e = document.activeElement;
return e.matches('.forms-form > input') ? 'field' : e.matches('.forms-form > button') ? 'button'
     : e.matches('dialog[open]') ? 'box' : e.matches('dialog[open] button') ? 'OK'
     : e.tagName;"""

# A paste into the field, as the browser raises it, with the text in its clipboard data: set
# on the event itself, since Firefox gives a constructed event's data no text. Returns whether
# the page took the paste over from the browser.
PASTE_EVENT = """
const paste = (selector, text) => {
  const data = new DataTransfer();
  data.setData('text/plain', text);
  const event = new ClipboardEvent('paste', {bubbles: true, cancelable: true});
  Object.defineProperty(event, 'clipboardData', {value: data});
  document.querySelector(selector).dispatchEvent(event);
  return event.defaultPrevented;
};"""

RECT = """
const r = document.querySelector(arguments[0]).getBoundingClientRect();
return [r.left, r.top, r.width, r.height];"""


def only_in(*names, why):
    """A check that needs what only these engines give (DevTools, an accessibility reading)."""
    return unittest.skipUnless(ENGINE_NAME in names, f"{ENGINE_NAME} has no {why}")


class PageTest(unittest.TestCase):
    """Each check opens the page afresh in the engine's one browser."""

    def setUp(self):
        self.open()

    def tearDown(self):
        self.assertEqual(browser.console(), [])

    def open(self, url=PAGE_URL, ready=engines.FIELD_FOCUSED):
        browser.open(url, ready)

    def js(self, script, *args):
        return browser.js(script, *args)

    def keys(self, *keys):
        browser.keys(*keys)

    def value(self):
        return self.js("return document.querySelector(arguments[0]).value", FIELD)

    def set_value(self, text, start=None, end=None):
        """Puts the text in the field, with the focus and the given selection (all of it)."""
        self.js("""const field = document.querySelector(arguments[0]);
                   field.value = arguments[1]; field.focus();
                   field.setSelectionRange(arguments[2] ?? 0, arguments[3] ?? field.value.length);""",
                FIELD, text, start, end)

    def selection(self):
        return self.js("const f = document.querySelector(arguments[0]);"
                       "return [f.selectionStart, f.selectionEnd]", FIELD)

    def result(self):
        return self.js("return document.querySelector(arguments[0]).textContent", RESULT)

    def focused(self):
        return self.js(FOCUSED)

    def rect(self, selector):
        return self.js(RECT, selector)

    def box(self):
        """The open box's title, message and the message's language, or None."""
        return self.js("""
            const boxes = document.querySelectorAll('dialog[open]');
            if (boxes.length > 1) return 'boxes: ' + boxes.length;
            if (!boxes.length) return null;
            const message = boxes[0].querySelector('.forms-box-message');
            return {title: document.getElementById(boxes[0].getAttribute('aria-labelledby'))
                               .textContent,
                    message: message.textContent, lang: message.closest('[lang]').lang,
                    role: boxes[0].getAttribute('role'), modal: boxes[0].matches(':modal'),
                    buttons: boxes[0].querySelectorAll('button').length,
                    icon: boxes[0].querySelector('.forms-box-icon').getBoundingClientRect().width};""")

    def look_up(self, text):
        """Types the text into the empty field and presses Enter."""
        self.set_value("")
        self.keys(text, ENTER)

    def close_box(self, key):
        """Closes the open box with the key, and waits until it has left the page."""
        self.keys(key)
        browser.wait_for("return !document.querySelector('dialog')")

    def open_box(self, text):
        self.look_up(text)
        box = self.box()
        self.assertIsNotNone(box, f"no box for {text!r}")
        return box

    def paste(self, text):
        return self.js(PASTE_EVENT + "return paste(arguments[0], arguments[1]);", FIELD, text)

    def drop(self, text, at_end=False):
        """A drop of text from another program onto the field's middle, or past its text's end.
        Returns whether the page took it over, and what it told the source."""
        return self.js("""
            const field = document.querySelector(arguments[0]);
            const r = field.getBoundingClientRect();
            const data = new DataTransfer();
            data.setData('text/plain', arguments[1]);
            data.effectAllowed = 'copyMove';
            // What the page tells the source, which a constructed transfer would not keep.
            let effect = 'none';
            Object.defineProperty(data, 'dropEffect', {get: () => effect, set: e => { effect = e; }});
            const event = new DragEvent('drop', {dataTransfer: data, bubbles: true,
                cancelable: true, clientX: arguments[2] ? r.right - 4 : r.left + r.width / 2,
                clientY: r.top + r.height / 2});
            field.dispatchEvent(event);
            return [event.defaultPrevented, data.dropEffect];""", FIELD, text, at_end)


class Window(PageTest):
    def test_title_is_the_form_caption(self):
        self.assertEqual(self.js("return document.title"), "Form1")

    def test_focus_starts_in_the_field_and_tab_moves_between_field_and_button(self):
        self.assertEqual(self.focused(), "field")
        self.keys(TAB)
        self.assertEqual(self.focused(), "button")
        self.keys(BACK_TAB)
        self.assertEqual(self.focused(), "field")

    def test_controls_stand_where_the_layout_puts_them(self):
        form = self.rect(".forms-form")
        self.assertEqual(tuple(form[2:]), CLIENT_SIZE)
        for name, selector in (("field", FIELD), ("button", BUTTON), ("result", RESULT)):
            rect = self.rect(selector)
            self.assertEqual((rect[0] - form[0], rect[1] - form[1], rect[2], rect[3]),
                             LAYOUT[name], name)
        # The field's label sizes to its text, which ends before the field, colon included.
        label = self.rect(".forms-form > label[for]")
        self.assertEqual((label[0] - form[0], label[1] - form[1]), (8, 11))
        self.assertLess(label[0] + label[2], self.rect(FIELD)[0])
        self.assertAlmostEqual(self.js("return document.querySelector('label[for]').scrollWidth"),
                               label[2], delta=1)

    def test_resizing_moves_nothing(self):
        before = [self.rect(selector) for selector in (FIELD, BUTTON)]
        browser.size(1200, 900)
        try:
            self.assertEqual([self.rect(selector) for selector in (FIELD, BUTTON)], before)
        finally:
            browser.size(*engines.WINDOW)

    def test_icon_is_the_application_icon_inlined(self):
        href = self.js("return document.querySelector('link[rel=icon]').href")
        with open(ICON, "rb") as icon:
            self.assertEqual(href, "data:image/png;base64," + base64.b64encode(icon.read()).decode())

    def test_the_form_has_its_font_list(self):
        # A list that does not parse is dropped whole, and a quoted generic family is a name
        # that no font has: either way the browser's default font would show.
        declared, used = self.js("""const form = document.querySelector('.forms-form');
            return [form.style.fontFamily, getComputedStyle(form).fontFamily];""")
        self.assertNotEqual(declared, "")
        self.assertTrue(used.endswith(", sans-serif"), used)
        self.assertIn("Liberation Sans", used)

    def test_the_form_is_the_main_landmark_headed_by_its_caption(self):
        self.assertEqual(self.js("""
            const main = document.querySelectorAll('main');
            const heading = main[0] && main[0].querySelector('h1');
            return [main.length, heading && heading.textContent,
                    [...document.querySelectorAll('.forms-form > *')].every(
                        e => main[0].contains(e))];"""), [1, "Form1", True])
        # Heard, not seen: the tab shows the caption.
        _, _, width, height = self.rect("main h1")
        self.assertLessEqual(width * height, 1)

    def test_tab_follows_the_pages_order_without_positive_tabindex(self):
        orders = self.js("return [...document.querySelectorAll('[tabindex]')].map(e => e.tabIndex)")
        self.assertTrue(all(order <= 0 for order in orders), orders)
        self.assertTrue(self.js("return !!(document.querySelector(arguments[0])"
                                ".compareDocumentPosition(document.querySelector(arguments[1]))"
                                " & Node.DOCUMENT_POSITION_FOLLOWING)", FIELD, BUTTON))

    def test_the_page_describes_itself_and_follows_the_systems_colour_scheme(self):
        self.assertIn("DNI", self.js(
            "return document.querySelector('meta[name=description]').content"))
        self.assertEqual(self.js("return getComputedStyle(document.documentElement).colorScheme"),
                         "light dark")

    @only_in("chromium", why="DevTools network log")
    def test_nothing_is_requested_but_the_page(self):
        browser.requests()
        self.open()
        self.look_up("12a")
        self.keys(ENTER)
        self.assertEqual(browser.requests(), {PAGE_URL})


class Field(PageTest):
    # What a number wants from the browser and a phone's keyboard: no spelling, no earlier
    # entries, no capitals or corrections, a search key, and every letter and sign.
    ATTRIBUTES = [
        ("type", {"text"}), ("maxlength", {"32767"}), ("spellcheck", {"false"}),
        ("autocomplete", {"off"}), ("autocapitalize", {"off", "none"}),
        ("autocorrect", {"off"}), ("enterkeyhint", {"search"}), ("inputmode", {None, "text"}),
    ]

    def test_the_field_has_the_attributes_of_a_number_field(self):
        for name, accepted in self.ATTRIBUTES:
            with self.subTest(attribute=name):
                self.assertIn(self.js("return document.querySelector(arguments[0])"
                                      ".getAttribute(arguments[1])", FIELD, name), accepted)

    def test_the_result_is_read_out_whole_and_politely(self):
        # One live region tells each letter found, and nothing at load.
        live = "return [...document.querySelectorAll('[aria-live]')].map(e => [e.className," \
               " e.getAttribute('aria-live'), e.getAttribute('aria-atomic'), e.textContent])"
        self.assertEqual(self.js(live), [["forms-announcer", "polite", "true", ""]])
        self.look_up("12345678")
        self.assertEqual(self.js(live), [["forms-announcer", "polite", "true", "Letra:  Z"]])

    @only_in("chromium", "webkit", why="accessible names through its driver")
    def test_the_field_is_named_by_its_label(self):
        self.assertEqual(browser.accessible_name(FIELD), "Número DNI:")

    def test_typed_text_reaches_the_field_and_the_program_whole(self):
        # Characters beyond U+FFFF are two UTF-16 units, which must reach the program as one.
        for typed in ("6\u00f1", "1\U0001f600", "\U0001d7ce"):
            with self.subTest(typed=typed):
                self.open()
                self.keys("5", typed, ENTER)
                self.assertEqual(self.value(), "5" + typed)
                box = self.box()
                self.assertIsNotNone(box)
                self.assertIn("'5" + typed + "'", box["message"])


class LookUp(PageTest):
    CASES = [
        ("12345678", "Z"), ("0", "T"), ("22", "E"), ("2147483647", "M"), ("-5", "T"),
        ("  42", "L"), ("$1F", "P"), ("0x1F", "P"), ("$FFFFFFFF", "T"),
    ]

    def test_enter_in_the_field_shows_the_letter(self):
        for text, letter in self.CASES:
            with self.subTest(text=text):
                self.look_up(text)
                self.assertEqual(self.result(), "Letra:  " + letter)
                self.assertEqual(self.value(), text)
                self.assertEqual(self.focused(), "field")

    def test_click_enter_and_space_on_the_button_look_up(self):
        self.keys("1")
        browser.click(BUTTON)
        self.assertEqual(self.result(), "Letra:  R")
        for key, text, letter in ((ENTER, "2", "W"), (SPACE, "3", "A")):
            self.js("const f = document.querySelector(arguments[0]); f.value = arguments[1];"
                    "document.querySelector(arguments[2]).focus()", FIELD, text, BUTTON)
            self.keys(key)
            self.assertEqual(self.result(), "Letra:  " + letter)

    def test_empty_field_is_ignored(self):
        self.assertEqual(self.result(), "Letra:")
        self.keys(ENTER)
        browser.click(BUTTON)
        self.assertEqual(self.result(), "Letra:")
        self.assertIsNone(self.box())

    def test_the_same_letter_again_is_a_new_text(self):
        self.look_up("12345678")
        first = self.js("window.shown = document.querySelector(arguments[0]).firstChild", RESULT)
        self.keys(ENTER)
        self.assertEqual(self.result(), "Letra:  Z")
        self.assertFalse(self.js("return document.querySelector(arguments[0]).firstChild"
                                 " === window.shown", RESULT), first)

    # Events that carry text into the field: only typing, and an Enter that no input method
    # is composing, reach the key handler, which looks the number up on a carriage return.
    EVENTS = [
        ("typed carriage return", "new InputEvent('beforeinput', {inputType: 'insertText',"
         " data: '\\r', bubbles: true, cancelable: true})", True),
        ("pasted carriage return", "new InputEvent('beforeinput', {inputType: 'insertFromPaste',"
         " data: '\\r', bubbles: true, cancelable: true})", False),
        ("dropped carriage return", "new InputEvent('beforeinput', {inputType: 'insertFromDrop',"
         " data: '\\r', bubbles: true, cancelable: true})", False),
        ("replacing carriage return", "new InputEvent('beforeinput', {inputType:"
         " 'insertReplacementText', data: '\\r', bubbles: true, cancelable: true})", False),
        ("Enter", "new KeyboardEvent('keydown', {key: 'Enter', bubbles: true,"
         " cancelable: true})", True),
        ("Enter ending a composition", "new KeyboardEvent('keydown', {key: 'Enter',"
         " isComposing: true, bubbles: true, cancelable: true})", False),
    ]

    def test_only_typing_and_a_plain_enter_reach_the_key_handler(self):
        for name, event, looks_up in self.EVENTS:
            with self.subTest(event=name):
                self.open()
                self.set_value("12345678", 8, 8)
                self.js(f"document.querySelector(arguments[0]).dispatchEvent({event})", FIELD)
                self.assertEqual(self.result(), "Letra:  Z" if looks_up else "Letra:")
                # What the handler kept is typed, and a carriage return is not.
                self.assertEqual(self.value(), "12345678")


class ErrorBox(PageTest):
    def test_the_first_text_on_a_fresh_page_is_reported(self):
        for text in ("12a", "x", " "):
            with self.subTest(text=text):
                self.open()
                self.assertEqual(self.open_box(text)["message"],
                                 f"'{text}' is not a valid integer value.")

    def test_invalid_number_opens_a_modal_alert_with_the_message(self):
        self.look_up("1")
        box = self.open_box("12a")
        # A plain dialog, which Orca speaks once by its title and message.
        self.assertEqual(box, {"title": "letra-dni", "lang": "en", "role": None,
                               "message": "'12a' is not a valid integer value.",
                               "modal": True, "buttons": 1, "icon": box["icon"]})
        self.assertGreater(box["icon"], 0)
        # The box keeps the focus; Tab gives it to OK.
        self.assertEqual(self.focused(), "box")
        self.keys(TAB)
        self.assertEqual(self.focused(), "OK")
        self.assertEqual(self.result(), "Letra:  R")

    @only_in("chromium", "webkit", why="accessible names through its driver")
    def test_the_box_is_named_by_its_title(self):
        self.open_box("12a")
        self.assertEqual(browser.accessible_name("dialog[open]"), "letra-dni")

    def test_enter_space_or_escape_on_the_box_or_ok_closes_it_and_the_field_has_the_focus(self):
        for on, key in ((on, key) for on in ("box", "OK") for key in (ENTER, SPACE, ESCAPE)):
            with self.subTest(on=on, key=key):
                self.open_box("12a")
                if on == "OK":
                    self.keys(TAB)
                self.assertEqual(self.focused(), on)
                self.close_box(key)
                self.assertEqual(self.focused(), "field")
                # The Enter that the error ended types nothing.
                self.assertEqual(self.value(), "12a")

    def test_nothing_else_takes_input_while_it_is_open(self):
        self.open_box(" ")
        for selector in (BUTTON, FIELD):
            browser.click(selector)
        self.keys("9")
        self.assertEqual(self.value(), " ")
        self.assertIsNotNone(self.box())
        self.assertTrue(self.js("return document.querySelector('dialog[open]')"
                                ".contains(document.activeElement)"))

    def test_tab_and_shift_tab_stay_in_the_box(self):
        self.open_box("1a")
        for step, key in enumerate((TAB, BACK_TAB, TAB, TAB)):
            with self.subTest(step=step, key=key):
                self.keys(key)
                self.assertEqual(self.focused(), "OK")
        self.close_box(ESCAPE)
        self.assertEqual(self.focused(), "field")

    def test_each_invalid_entry_gets_its_own_box_and_a_closed_one_leaves(self):
        for text in ("12a", "1e3", "-"):
            self.assertEqual(self.open_box(text)["message"],
                             f"'{text}' is not a valid integer value.")
            # The ids that name the box's title and message stay unique.
            self.assertEqual(self.js("return ['forms-box-title', 'forms-box-message'].map("
                                     "id => document.querySelectorAll('#' + id).length)"), [1, 1])
            # A closed box leaves the page.
            self.close_box(ENTER)

    def test_text_is_shown_by_the_shared_rule(self):
        long = "9" * 100
        cases = [
            ("\t12", "'\\t12' is not a valid integer value."),
            ("a\u202eb", "'\u2068a\\xE2\\x80\\xAEb\u2069' is not a valid integer value."),
            ("\u05d0\u05d1", "'\u2068\u05d0\u05d1\u2069' is not a valid integer value."),
            ("1\\2", "'1\\2' is not a valid integer value."),
            (long, "'" + "9" * 64 + "...(+36 bytes)' is not a valid integer value."),
        ]
        for text, shown in cases:
            with self.subTest(text=text):
                self.set_value(text, len(text), len(text))
                self.keys(ENTER)
                box = self.box()
                self.assertIsNotNone(box)
                self.assertEqual(box["message"], shown)
                self.close_box(ESCAPE)

    def test_a_long_text_wraps_inside_the_screen(self):
        self.open_box("W" * 80)
        left, _, width, _ = self.rect("dialog[open]")
        self.assertLessEqual(left + width, self.js("return innerWidth"))
        self.assertGreaterEqual(left, 0)


class PasteAndDrop(PageTest):
    LIMIT = 32767

    def setUp(self):
        super().setUp()
        self.set_value("5")

    def test_a_paste_keeps_its_first_line(self):
        # One line is the browser's own paste; of several, the page keeps the first.
        cases = [("12\n34", "12"), ("7\rzz", "7"), ("1\r\n2", "1"), ("1\x002", "1"),
                 ("12\x0b34", "12"), ("12\x0c34", "12"), ("12\u008534", "12"),
                 ("12\u202834", "12"), ("12\u202934", "12"), ("1\t2", None),
                 ("\u00d1", None), ("9", None)]
        for text, kept in cases:
            with self.subTest(text=text):
                self.set_value("5")
                self.assertEqual(self.paste(text), kept is not None)
                self.assertEqual(self.value(), kept or "5")

    def test_a_paste_whose_first_line_is_empty_changes_nothing(self):
        for text in ("\n12", "\r\n", "\x00x"):
            with self.subTest(text=text):
                self.assertTrue(self.paste(text))
                self.assertEqual(self.value(), "5")
                self.assertEqual(self.selection(), [0, 1])

    @only_in("chromium", "firefox", why="undo on Ctrl+Z (MiniBrowser undoes nothing, typing"
                                        " included)")
    def test_a_paste_is_one_undo_step(self):
        self.set_value("5", 1, 1)
        self.paste("67\n8")
        self.assertEqual(self.value(), "567")
        self.keys(UNDO)
        self.assertEqual(self.value(), "5")

    def test_a_paste_ends_at_the_limit(self):
        # Far more than the field holds, and more than the program's memory: only what fits
        # is handed over.
        self.set_value("5")
        self.assertTrue(self.js(PASTE_EVENT + "return paste(arguments[0],"
                                " '1'.repeat(20 * 1000 * 1000) + '\\n2');", FIELD))
        self.assertEqual(self.value(), "1" * self.LIMIT)

    @only_in("chromium", why="clipboard permission through DevTools")
    def test_ctrl_v_pastes_the_clipboards_first_line_as_one_undo_step(self):
        browser.devtools("Browser.grantPermissions", {
            "permissions": ["clipboardReadWrite", "clipboardSanitizedWrite"]})
        for clipboard, kept in (("12\r\n34", "12"), ("3\t4", "3\t4")):
            with self.subTest(clipboard=clipboard):
                self.set_value("5")
                self.assertTrue(self.js("return navigator.clipboard.writeText(arguments[0])"
                                        ".then(() => true, () => false)", clipboard))
                self.keys(PASTE)
                self.assertEqual(self.value(), kept)
                self.keys(UNDO)
                self.assertEqual(self.value(), "5")

    def test_a_drop_of_several_lines_keeps_the_first_where_it_falls_as_a_copy(self):
        # A drop that keeps part of the text must not let the source delete it.
        self.set_value("5555")
        self.assertEqual(self.drop("12\n34", at_end=True), [True, "copy"])
        self.assertEqual(self.value(), "555512")

    def test_a_drop_whose_first_line_is_empty_changes_nothing(self):
        self.assertEqual(self.drop("\n34"), [True, "copy"])
        self.assertEqual(self.value(), "5")
        self.assertEqual(self.selection(), [0, 1])

    def test_a_drop_of_one_line_is_the_browsers_own(self):
        self.assertFalse(self.drop("34")[0])
        self.assertEqual(self.value(), "5")

    @only_in("chromium", why="DevTools drag from another program")
    def test_a_real_drop_keeps_its_first_line_and_asks_the_source_to_keep_the_text(self):
        # The source is told to copy when only part of its text comes in.
        for text, kept, effect in (("12\n34", "512", "copy"), ("\n34", "5", "copy"),
                                   ("34", "534", None)):
            with self.subTest(text=text):
                self.open()
                self.set_value("5")
                self.js("window.dropEffects = []; addEventListener('drop',"
                        " e => dropEffects.push(e.dataTransfer.dropEffect))")
                left, top, width, height = self.rect(FIELD)
                at = {"x": left + width / 2, "y": top + height / 2}
                data = {"items": [{"mimeType": "text/plain", "data": text}],
                        "dragOperationsMask": 3}
                for step in ("dragEnter", "dragOver", "drop"):
                    browser.devtools("Input.dispatchDragEvent", {"type": step, **at,
                                                                 "data": data})
                effects = self.js("return dropEffects")
                self.assertEqual(len(effects), 1)
                if effect:
                    self.assertEqual(effects[0], effect)
                self.assertEqual(self.value(), kept)

    def test_typed_text_lands_at_the_caret(self):
        self.keys(END, "6\u00f1")
        self.assertEqual(self.value(), "56\u00f1")


def png_colours(png):
    """The set of (red, green, blue) colours of an 8-bit RGB or RGBA PNG's pixels."""
    width, height, depth, kind = struct.unpack(">IIBB", png[16:26])
    assert depth == 8 and kind in (2, 6), (depth, kind)
    channels = 3 if kind == 2 else 4
    data, at = b"", 8
    while at < len(png):
        size, tag = struct.unpack(">I4s", png[at:at + 8])
        if tag == b"IDAT":
            data += png[at + 8:at + 8 + size]
        at += 12 + size
    raw, stride, previous, colours = zlib.decompress(data), width * channels, None, set()
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            left = line[x - channels] if x >= channels else 0
            up = previous[x] if previous else 0
            corner = previous[x - channels] if previous and x >= channels else 0
            if kind == 1:
                line[x] = (line[x] + left) & 255
            elif kind == 2:
                line[x] = (line[x] + up) & 255
            elif kind == 3:
                line[x] = (line[x] + (left + up) // 2) & 255
            elif kind == 4:
                guess = left + up - corner
                nearest = min((abs(guess - left), 0, left), (abs(guess - up), 1, up),
                              (abs(guess - corner), 2, corner))[2]
                line[x] = (line[x] + nearest) & 255
        colours.update(tuple(line[x:x + 3]) for x in range(0, stride, channels))
        previous = line
    return colours


def contrast(first, second):
    """The WCAG contrast ratio of two sRGB colours."""
    def luminance(colour):
        linear = [c / 255 / 12.92 if c <= 10 else ((c / 255 + 0.055) / 1.055) ** 2.4
                  for c in colour]
        return 0.2126 * linear[0] + 0.7152 * linear[1] + 0.0722 * linear[2]
    light, dark = sorted((luminance(first), luminance(second)), reverse=True)
    return (light + 0.05) / (dark + 0.05)


class StaticServer:
    """A plain web server for one folder, on the loopback address only."""

    def __init__(self, folder):
        handler = functools.partial(QuietHandler, directory=folder)
        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        threading.Thread(target=self.server.serve_forever, daemon=True).start()
        self.url = f"http://127.0.0.1:{self.server.server_port}/"

    def stop(self):
        self.server.shutdown()
        self.server.server_close()


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


class Served(PageTest):
    """The page from a web server, renamed, and in a frame whose width a test sets."""

    NAMES = [
        ("letra-dni.html", "letra-dni"),
        ("ÑANDÚ.html", "Ñandú"),
        ("Cálculo NIF.html", "Cálculo nif"),
        ("LETRA.DNI.html", "Letra"),
        ("index.html", "index"),
        # The name is untrusted text, shown as such: no control or override reaches the box.
        ("X\u202eINE.html", "\u2068X\\xE2\\x80\\xAEine\u2069"),
        ("A\tB.html", "A\\tb"),
    ]
    FRAME = "<!doctype html><link rel=icon href=data:,><body style='margin:0'>" \
            "<iframe src='letra-dni.html' style='border:0; width:640px; height:480px'></iframe>"

    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.mkdtemp(prefix="letra-dni-web-")
        for name, _ in cls.NAMES + [("A%4G.html", None)]:
            shutil.copy(PAGE, os.path.join(cls.folder, name))
        with open(os.path.join(cls.folder, "frame.html"), "w") as frame:
            frame.write(cls.FRAME)
        cls.server = StaticServer(cls.folder)

    @classmethod
    def tearDownClass(cls):
        cls.server.stop()
        shutil.rmtree(cls.folder)

    def setUp(self):
        pass

    def box_title(self, url):
        """The first text on a fresh page is invalid: the box shows, with its title."""
        self.open(url)
        self.keys("x", ENTER)
        box = self.box()
        self.assertIsNotNone(box)
        return box["title"]

    def test_renamed_copies_from_disk(self):
        for name, title in self.NAMES:
            with self.subTest(name=name):
                self.assertEqual(
                    self.box_title("file://" + quote(os.path.join(self.folder, name))), title)

    def test_from_a_web_server_and_at_its_folder_address(self):
        for path, title in (("ÑANDÚ.html", "Ñandú"), ("", "letra-dni"),
                            # A percent sign without two hexadecimal digits is no escape.
                            ("A%4G.html", "A%4g")):
            with self.subTest(path=path):
                self.assertEqual(self.box_title(self.server.url + quote(path, safe="%")), title)

    def test_narrow_screens_scale_the_form_from_one_pixel_below_the_threshold(self):
        # Below 480 CSS pixels the form grows to fit the width, margins included, up to twice;
        # a phone that turns is fitted again.
        self.open(self.server.url + "frame.html",
                  ready="return frames[0].document.activeElement &&"
                        " frames[0].document.activeElement.tagName === 'INPUT'")
        for width in (640, 480, 479, 360, 320, 640, 360):
            with self.subTest(width=width):
                scale = min(2, width / (CLIENT_SIZE[0] + 16)) if width < 480 else 1
                self.js("document.querySelector('iframe').style.width = arguments[0] + 'px'",
                        width)
                browser.wait_for("return frames[0].innerWidth === arguments[0]", width)
                # The frame's resize event comes before its next animation frame.
                shown = self.js("""const w = frames[0];
                    return new Promise(r => w.requestAnimationFrame(() => w.requestAnimationFrame(
                        () => r(w.document.querySelector('.forms-form')
                                 .getBoundingClientRect().width))));""")
                self.assertAlmostEqual(shown / CLIENT_SIZE[0], scale, places=3)


# Chromium lays boxes out in 64ths of a pixel.
LAYOUT_UNIT = 1 / 64

MEASURE = """
    const rect = e => { const r = e.getBoundingClientRect();
                        return [r.left, r.top, r.width, r.height]; };
    const label = document.querySelector('label');
    return {viewport: [innerWidth, devicePixelRatio],
            form: rect(document.querySelector('.forms-form')),
            field: rect(document.querySelector('input')),
            button: rect(document.querySelector('button')),
            label: rect(label), labelCut: label.scrollWidth > label.clientWidth,
            fieldFont: parseFloat(getComputedStyle(document.querySelector('input')).fontSize)};"""



@only_in("chromium", why="settings and emulation through its driver")
class ScaledPage(unittest.TestCase):
    """The page in a browser of its own, whose screen or settings draw the form larger."""

    browser_options = {}

    @classmethod
    def setUpClass(cls):
        cls.browser = engines.Chromium(**cls.browser_options)
        cls.browser.open(PAGE_URL)

    @classmethod
    def tearDownClass(cls):
        cls.browser.quit()

    def tearDown(self):
        self.assertEqual(self.browser.console(), [])

    def measure(self):
        return self.browser.js(MEASURE)

    def assert_drawn_as_one_picture(self, measured, minimum_size=0):
        """Every control stands where the layout puts it, at the form's scale; none is smaller
        than `minimum_size` either way. Returns the scale."""
        form = measured["form"]
        scale = form[2] / CLIENT_SIZE[0]
        self.assertAlmostEqual(form[3], CLIENT_SIZE[1] * scale, delta=LAYOUT_UNIT)
        for name in ("field", "button"):
            left, top, width, height = LAYOUT[name]
            expected = [form[0] + left * scale, form[1] + top * scale,
                        max(width * scale, minimum_size), max(height * scale, minimum_size)]
            for got, want in zip(measured[name], expected):
                self.assertAlmostEqual(got, want, delta=2 * LAYOUT_UNIT, msg=name)
        # The field's label ends before the field, whole.
        self.assertFalse(measured["labelCut"])
        self.assertLess(measured["label"][0] + measured["label"][2], measured["field"][0])
        self.assertLessEqual(measured["label"][1] + measured["label"][3],
                             measured["field"][1] + measured["field"][3])
        return scale

    def open_box(self):
        self.browser.keys("12a", ENTER)
        self.browser.wait_for("return document.querySelector('dialog[open]') !== null")

    def close_box(self):
        self.browser.keys(ESCAPE)
        self.browser.js("document.querySelector(arguments[0]).value = ''", FIELD)


class Phone(ScaledPage):
    browser_options = {"mobile": True}
    TAP = 44  # the smallest target a finger hits, in CSS pixels

    def test_the_form_is_scaled_as_one_picture_within_the_width(self):
        measured = self.measure()
        self.assertEqual(measured["viewport"], [360, 3])
        scale = self.assert_drawn_as_one_picture(measured, minimum_size=self.TAP)
        self.assertGreaterEqual(scale, 1.5)
        form = measured["form"]
        self.assertGreaterEqual(form[0], 0)
        self.assertLessEqual(form[0] + form[2], 360)

    def test_a_focused_fields_text_is_too_large_for_ios_to_zoom_into(self):
        self.assertGreaterEqual(self.measure()["fieldFont"], 16)

    def test_the_box_is_drawn_at_the_forms_scale_with_a_button_a_finger_hits(self):
        scale = self.measure()["form"][2] / CLIENT_SIZE[0]
        try:
            self.open_box()
            icon = self.browser.js(RECT, ".forms-box-icon")[2]
            self.assertAlmostEqual(icon, 32 * scale, delta=LAYOUT_UNIT)
            font = self.browser.js("return parseFloat(getComputedStyle("
                                   "document.querySelector('dialog[open]')).fontSize)")
            self.assertAlmostEqual(font, 12 * scale, delta=0.01)
            ok = self.browser.js(RECT, "dialog[open] button")
            self.assertGreaterEqual(min(ok[2], ok[3]), self.TAP)
            self.assertGreaterEqual(ok[2], 75 * scale - 1, "as wide as a desktop OK")
            box = self.browser.js(RECT, "dialog[open]")
            self.assertLessEqual(box[0] + box[2], 360)
        finally:
            self.close_box()


class LargerMinimumFont(ScaledPage):
    """A minimum font size above the form's 11 px draws the whole form larger, nothing cut."""

    browser_options = {"prefs": {"webkit.webprefs.minimum_font_size": 16}}

    def test_the_form_is_drawn_larger_as_one_picture(self):
        self.assertAlmostEqual(self.assert_drawn_as_one_picture(self.measure()), 16 / 11,
                               delta=0.01)


class LargerDefaultFont(ScaledPage):
    browser_options = {"prefs": {"webkit.webprefs.default_font_size": 20}}

    def test_the_form_is_drawn_larger_as_one_picture(self):
        self.assertAlmostEqual(self.assert_drawn_as_one_picture(self.measure()), 20 / 16,
                               delta=0.01)


@only_in("chromium", why="emulation of the system's colour schemes")
class SystemColours(PageTest):
    """The box as drawn in the system's colour schemes."""

    def box_colours(self, features):
        browser.devtools("Emulation.setEmulatedMedia", {"features": features})
        try:
            self.open()
            self.open_box("12a")
            return {part: png_colours(browser.element(".forms-box-" + part).screenshot_as_png)
                    for part in ("icon", "title")}
        finally:
            browser.devtools("Emulation.setEmulatedMedia", {"features": []})

    def test_the_stop_icon_and_the_title_stay_visible(self):
        schemes = {"light": [], "dark": [{"name": "prefers-color-scheme", "value": "dark"}],
                   "forced colours": [{"name": "forced-colors", "value": "active"}]}
        for name, features in schemes.items():
            with self.subTest(scheme=name):
                colours = self.box_colours(features)
                red = [c for c in colours["icon"] if c[0] > 150 and c[1] < 90 and c[2] < 90]
                white = [c for c in colours["icon"] if min(c) > 230]
                self.assertTrue(red and white, "a white cross on a red disc")
                self.assertGreaterEqual(
                    max(contrast(a, b) for a in colours["title"] for b in colours["title"]), 4.5)

    def test_dark_mode_draws_the_page_dark(self):
        browser.devtools("Emulation.setEmulatedMedia", {
            "features": [{"name": "prefers-color-scheme", "value": "dark"}]})
        try:
            self.open()
            background = self.js("return getComputedStyle(document.documentElement)"
                                 ".backgroundColor.match(/\\d+/g).slice(0, 3).map(Number)")
            self.assertLess(contrast(background, (0, 0, 0)), contrast(background, (255, 255, 255)))
        finally:
            browser.devtools("Emulation.setEmulatedMedia", {"features": []})


@only_in("chromium", why="switch for JavaScript through its driver")
class WithoutJavaScript(unittest.TestCase):
    def test_the_page_says_in_one_line_that_it_needs_it(self):
        plain = engines.Chromium(javascript=False)
        try:
            plain.driver.get(PAGE_URL)
            text = plain.js("return document.body.innerText").strip()
            self.assertIn("JavaScript", text)
            self.assertNotIn("\n", text)
        finally:
            plain.quit()


class Audit(PageTest):
    """axe-core, as web developers run it, on the form and with the box open."""

    TAGS = ["wcag2a", "wcag2aa", "wcag21a", "wcag21aa", "wcag22a", "wcag22aa", "best-practice"]

    def violations(self):
        with open(os.path.join(engines.NODE_MODULES, "axe-core", "axe.min.js")) as axe:
            source = axe.read()
        # Injected by the driver: the page's policy lets no script in.
        return self.js(source + """
            return axe.run(document, {runOnly: {type: 'tag', values: arguments[0]}})
              .then(results => results.violations.map(v => v.id + ': ' +
                    v.nodes.map(n => n.target.join(' ')).join(', ')));""", self.TAGS)

    def test_the_form_has_no_violation(self):
        self.assertEqual(self.violations(), [])

    def test_the_open_box_has_no_violation(self):
        self.open_box("12a")
        self.assertEqual(self.violations(), [])


def save_screenshot():
    browser.open(PAGE_URL)
    browser.keys("12345678", ENTER)
    browser.screenshot(".forms-form", SCREENSHOT)


def main(session):
    global browser
    browser = ENGINE(session)
    try:
        if SCREENSHOT:
            save_screenshot()
        result = unittest.main(argv=sys.argv[:1] + sys.argv[5:], verbosity=2, exit=False).result
    finally:
        browser.quit()
    e2e.check(result.wasSuccessful(), f"every check of the page in {ENGINE_NAME}")


if __name__ == "__main__":
    ENGINE = engines.ENGINES.get(ENGINE_NAME)
    if ENGINE is None or not PAGE:
        sys.exit(__doc__)
    e2e.run(main, **ENGINE.needs)

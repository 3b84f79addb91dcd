#!/usr/bin/python3
"""Drives the built page in headless Chromium, as a person and a screen reader would.

Opens letra-dni.html from disk and from a local web server, under its own name and renamed,
on a desktop and on a phone's screen; types real keys, clicks, pastes and drops; reads back
what is shown, what the accessibility tree says, every console message and every request.
Usage: page_e2e.py PATH_TO_LETRA_DNI_HTML MAINICON.png SCREENSHOT.png
Exit status 77 (skipped) when Chromium or its driver is missing, except in CI.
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

SKIP = 77
CHROMIUM = "/usr/bin/chromium"
DRIVER = "/usr/bin/chromedriver"

try:
    from selenium import webdriver
    from selenium.common.exceptions import WebDriverException
    from selenium.webdriver.chrome.service import Service
    from selenium.webdriver.common.action_chains import ActionChains
    from selenium.webdriver.common.by import By
    from selenium.webdriver.common.keys import Keys
    from selenium.webdriver.support.ui import WebDriverWait
except ImportError:
    webdriver = None

PAGE, ICON, SCREENSHOT = (sys.argv[1:4] + [None] * 3)[:3]

# Where the window's controls stand in its client area, in CSS pixels: left, top, width, height.
LAYOUT = {
    "field": (80, 8, 89, 21),
    "result": (8, 48, 65, 17),
    "button": (80, 40, 89, 25),
}
CLIENT_SIZE = (180, 76)


def fail_or_skip(reason):
    if os.environ.get("CI"):
        sys.exit(f"FAIL: {reason} (tools are installed by scripts/install-deps.sh)")
    print(f"SKIP: {reason}")
    sys.exit(SKIP)


def start_browser(mobile=False, javascript=True, prefs=None):
    options = webdriver.ChromeOptions()
    options.binary_location = CHROMIUM
    for argument in ("--headless=new", "--no-sandbox", "--disable-gpu",
                     "--disable-dev-shm-usage", "--window-size=800,600"):
        options.add_argument(argument)
    options.set_capability("goog:loggingPrefs", {"browser": "ALL", "performance": "ALL"})
    if mobile:
        options.add_experimental_option("mobileEmulation", {
            "deviceMetrics": {"width": 360, "height": 640, "pixelRatio": 3.0, "touch": True}})
    prefs = dict(prefs or {})
    if not javascript:
        prefs["profile.managed_default_content_settings.javascript"] = 2
    if prefs:
        options.add_experimental_option("prefs", prefs)
    return webdriver.Chrome(service=Service(DRIVER), options=options)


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
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self.thread.start()
        self.url = f"http://127.0.0.1:{self.server.server_port}/"

    def stop(self):
        self.server.shutdown()
        self.server.server_close()


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


class PageTest(unittest.TestCase):
    """One browser for the class; each test opens the page afresh."""

    browser = None
    url = None

    @classmethod
    def setUpClass(cls):
        cls.browser = start_browser()
        cls.url = "file://" + os.path.abspath(PAGE)

    @classmethod
    def tearDownClass(cls):
        cls.browser.quit()

    def setUp(self):
        self.open(self.url)

    def tearDown(self):
        self.assertEqual(self.console_messages(), [])

    def open(self, url):
        self.browser.get(url)
        WebDriverWait(self.browser, 10).until(
            lambda b: b.execute_script("return document.querySelector('input') !== null"))

    def console_messages(self):
        return [entry["message"] for entry in self.browser.get_log("browser")]

    def js(self, script, *args):
        return self.browser.execute_script(script, *args)

    @property
    def field(self):
        return self.browser.find_element(By.CSS_SELECTOR, "input")

    @property
    def button(self):
        return self.browser.find_element(By.CSS_SELECTOR, "button")

    def result(self):
        return self.js("return document.querySelector('[aria-live]:not([for])').textContent")

    def focused(self):
        return self.js("return document.activeElement")

    def keys(self, *keys):
        ActionChains(self.browser).send_keys(*keys).perform()

    def chord(self, modifier, key):
        ActionChains(self.browser).key_down(modifier).send_keys(key).key_up(modifier).perform()

    def box(self):
        boxes = self.browser.find_elements(By.CSS_SELECTOR, "dialog[open]")
        self.assertLessEqual(len(boxes), 1)
        return boxes[0] if boxes else None

    def look_up(self, text):
        """Types the text into the field, replacing what it held, and presses Enter."""
        self.js("arguments[0].value = ''", self.field)
        self.field.click()
        self.keys(text, Keys.ENTER)

    def paste(self, text):
        """A paste into the field with the text in the clipboard, as the browser raises it."""
        return self.js("""
            const data = new DataTransfer();
            data.setData('text/plain', arguments[1]);
            const event = new ClipboardEvent('paste', {clipboardData: data, bubbles: true,
                                                       cancelable: true});
            arguments[0].focus();
            arguments[0].dispatchEvent(event);
            return event.defaultPrevented;""", self.field, text)


class Window(PageTest):
    def test_title_is_the_form_caption(self):
        self.assertEqual(self.browser.title, "Form1")

    def test_focus_starts_in_the_field_and_tab_moves_between_field_and_button(self):
        self.assertEqual(self.focused(), self.field)
        self.keys(Keys.TAB)
        self.assertEqual(self.focused(), self.button)
        self.chord(Keys.SHIFT, Keys.TAB)
        self.assertEqual(self.focused(), self.field)

    def test_controls_stand_where_the_layout_puts_them(self):
        form = self.js("const r = document.querySelector('.forms-form').getBoundingClientRect();"
                       "return [r.left, r.top, r.width, r.height]")
        self.assertEqual(tuple(form[2:]), CLIENT_SIZE)
        for name, element in (("field", self.field), ("button", self.button)):
            rect = element.rect
            self.assertEqual((rect["x"] - form[0], rect["y"] - form[1], rect["width"],
                              rect["height"]), LAYOUT[name], name)
        label, result = self.browser.find_elements(By.CSS_SELECTOR, "label")
        rect = result.rect
        self.assertEqual((rect["x"] - form[0], rect["y"] - form[1], rect["width"],
                          rect["height"]), LAYOUT["result"])
        # The field's label sizes to its text, which ends before the field, colon included.
        rect = label.rect
        self.assertEqual((rect["x"] - form[0], rect["y"] - form[1]), (8, 11))
        self.assertLess(rect["x"] + rect["width"], self.field.rect["x"])
        self.assertEqual(self.js("return arguments[0].scrollWidth", label), rect["width"])

    def test_resizing_moves_nothing(self):
        before = [e.rect for e in (self.field, self.button)]
        self.browser.set_window_size(1200, 900)
        try:
            self.assertEqual([e.rect for e in (self.field, self.button)], before)
        finally:
            self.browser.set_window_size(800, 600)

    def test_icon_is_the_application_icon_inlined(self):
        href = self.js("return document.querySelector('link[rel=icon]').href")
        with open(ICON, "rb") as icon:
            self.assertEqual(href, "data:image/png;base64," + base64.b64encode(icon.read()).decode())

    def test_the_form_is_the_main_landmark_headed_by_its_caption(self):
        landmark = self.browser.find_element(By.CSS_SELECTOR, "main")
        self.assertEqual(self.js("return document.querySelectorAll('main').length"), 1)
        for element in (self.field, self.button, *self.browser.find_elements(By.TAG_NAME, "label")):
            self.assertTrue(self.js("return arguments[0].contains(arguments[1])", landmark, element))
        heading = landmark.find_element(By.TAG_NAME, "h1")
        self.assertEqual(self.js("return arguments[0].textContent", heading), "Form1")
        # Heard, not seen: the tab shows the caption.
        self.assertLessEqual(heading.rect["width"] * heading.rect["height"], 1)

    def test_tab_follows_the_pages_order_without_positive_tabindex(self):
        orders = self.js("return [...document.querySelectorAll('[tabindex]')]"
                         ".map(e => e.tabIndex)")
        self.assertTrue(all(order <= 0 for order in orders), orders)
        self.assertTrue(self.js("return !!(arguments[0].compareDocumentPosition(arguments[1])"
                                " & Node.DOCUMENT_POSITION_FOLLOWING)", self.field, self.button))

    def test_the_page_describes_itself_and_follows_the_systems_colour_scheme(self):
        description = self.js("return document.querySelector('meta[name=description]').content")
        self.assertIn("DNI", description)
        self.assertEqual(self.js("return getComputedStyle(document.documentElement).colorScheme"),
                         "light dark")

    def test_the_field_asks_for_a_search_key_and_no_capitals_or_corrections(self):
        attributes = {name: self.field.get_dom_attribute(name)
                      for name in ("enterkeyhint", "autocapitalize", "autocorrect", "inputmode")}
        self.assertEqual(attributes, {"enterkeyhint": "search", "autocapitalize": "off",
                                      "autocorrect": "off", "inputmode": None})

    def test_nothing_is_requested_but_the_page(self):
        self.look_up("12a")
        self.keys(Keys.ENTER)
        requests = set()
        for entry in self.browser.get_log("performance"):
            message = entry["message"]
            if '"Network.requestWillBeSent"' in message:
                import json
                requests.add(json.loads(message)["message"]["params"]["request"]["url"])
        self.assertEqual(requests, {self.url})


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
                self.assertEqual(self.field.get_attribute("value"), text)
                self.assertEqual(self.focused(), self.field)

    def test_click_enter_and_space_on_the_button_look_up(self):
        self.field.send_keys("1")
        self.button.click()
        self.assertEqual(self.result(), "Letra:  R")
        for key, text, letter in ((Keys.ENTER, "2", "W"), (Keys.SPACE, "3", "A")):
            self.js("arguments[0].value = arguments[1]", self.field, text)
            self.js("arguments[0].focus()", self.button)
            self.keys(key)
            self.assertEqual(self.result(), "Letra:  " + letter)

    def test_empty_field_is_ignored(self):
        self.assertEqual(self.result(), "Letra:")
        self.keys(Keys.ENTER)
        self.button.click()
        self.assertEqual(self.result(), "Letra:")
        self.assertIsNone(self.box())

    def test_result_is_a_polite_live_region_and_the_field_is_named_by_its_label(self):
        self.assertEqual(self.field.accessible_name, "Número DNI:")
        live = self.browser.find_element(By.CSS_SELECTOR, "[aria-live]:not([for])")
        self.assertEqual(live.get_attribute("aria-live"), "polite")
        self.look_up("12345678")
        self.assertEqual(live.text, "Letra:  Z")
        self.assertEqual(self.focused(), self.field)


class ErrorBox(PageTest):
    def open_box(self, text):
        self.look_up(text)
        box = self.box()
        self.assertIsNotNone(box, text)
        return box

    def test_invalid_number_opens_a_modal_alert_with_the_message(self):
        self.look_up("1")
        box = self.open_box("12a")
        self.assertEqual(box.get_attribute("role"), "alertdialog")
        self.assertTrue(self.js("return arguments[0].matches(':modal')", box))
        title = self.js("return document.getElementById(arguments[0].getAttribute("
                        "'aria-labelledby')).textContent", box)
        message = self.js("return document.getElementById(arguments[0].getAttribute("
                          "'aria-describedby')).textContent", box)
        self.assertEqual(title, "letra-dni")
        self.assertEqual(message, "'12a' is not a valid integer value.")
        self.assertEqual(box.accessible_name, "letra-dni")
        self.assertEqual(len(box.find_elements(By.CSS_SELECTOR, "button")), 1)
        self.assertTrue(box.find_element(By.CSS_SELECTOR, ".forms-box-icon").is_displayed())
        self.assertEqual(self.focused().text, "OK")
        self.assertEqual(self.result(), "Letra:  R")

    def test_enter_space_or_escape_on_ok_closes_it_and_the_field_has_the_focus(self):
        for key in (Keys.ENTER, Keys.SPACE, Keys.ESCAPE):
            with self.subTest(key=repr(key)):
                self.open_box("12a")
                self.keys(key)
                self.assertIsNone(self.box())
                self.assertEqual(self.focused(), self.field)
                self.assertEqual(self.field.get_attribute("value"), "12a")

    def test_nothing_else_takes_input_while_it_is_open(self):
        box = self.open_box(" ")
        ActionChains(self.browser).move_to_element(self.button).click().perform()
        ActionChains(self.browser).move_to_element(self.field).click().perform()
        self.keys("9", Keys.TAB, Keys.TAB, Keys.TAB)
        self.assertEqual(self.field.get_attribute("value"), " ")
        self.assertEqual(self.box(), box)
        self.assertTrue(self.js("return arguments[0].contains(document.activeElement)", box))

    def test_tab_and_shift_tab_stay_on_its_button(self):
        self.open_box("12a")
        ok = self.focused()
        steps = [("Tab", lambda: self.keys(Keys.TAB)),
                 ("Shift+Tab", lambda: self.chord(Keys.SHIFT, Keys.TAB)),
                 ("Tab twice", lambda: self.keys(Keys.TAB, Keys.TAB))]
        for name, step in steps:
            with self.subTest(step=name):
                step()
                self.assertEqual(self.focused(), ok)
        self.keys(Keys.ENTER)
        self.assertIsNone(self.box())
        self.assertEqual(self.focused(), self.field)

    def test_each_invalid_entry_gets_its_own_box(self):
        for text in ("12a", "1e3", "-"):
            self.open_box(text)
            self.keys(Keys.ENTER)
            self.assertIsNone(self.box())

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
                self.js("arguments[0].value = arguments[1]", self.field, text)
                self.field.send_keys(Keys.ENTER)
                box = self.box()
                self.assertEqual(box.find_element(By.ID, "forms-box-message").text, shown)
                self.keys(Keys.ESCAPE)

    def test_a_long_text_wraps_inside_the_screen(self):
        box = self.open_box("W" * 80)
        self.assertLessEqual(box.rect["x"] + box.rect["width"],
                             self.js("return innerWidth"))
        self.assertGreaterEqual(box.rect["x"], 0)


class PasteAndDrop(PageTest):
    def setUp(self):
        super().setUp()
        self.js("arguments[0].value = '5'; arguments[0].select()", self.field)

    def test_a_paste_keeps_its_first_line(self):
        cases = [("12\n34", "12"), ("7\rzz", "7"), ("1\r\n2", "1"), ("1\x002", "1"),
                 ("12\x0b34", "12"), ("12\x0c34", "12"), ("12\u008534", "12"),
                 ("12\u202834", "12"), ("12\u202934", "12")]
        for text, kept in cases:
            with self.subTest(text=text):
                self.js("arguments[0].value = '5'; arguments[0].select()", self.field)
                self.assertTrue(self.paste(text))
                self.assertEqual(self.field.get_attribute("value"), kept)

    def test_a_paste_of_one_line_is_the_browsers_own(self):
        for text in ("1\t2", "\u00d1", "9"):
            with self.subTest(text=text):
                self.assertFalse(self.paste(text))

    def test_ctrl_v_pastes_the_clipboards_first_line_as_one_undo_step(self):
        self.browser.execute_cdp_cmd("Browser.grantPermissions", {
            "permissions": ["clipboardReadWrite", "clipboardSanitizedWrite"]})
        for clipboard, kept in (("12\r\n34", "12"), ("3\t4", "3\t4")):
            with self.subTest(clipboard=clipboard):
                self.js("arguments[0].value = '5'; arguments[0].select()", self.field)
                written = self.browser.execute_async_script(
                    "navigator.clipboard.writeText(arguments[0]).then(() => arguments[1](true),"
                    "                                                () => arguments[1](false))",
                    clipboard)
                self.assertTrue(written)
                self.chord(Keys.CONTROL, "v")
                self.assertEqual(self.field.get_attribute("value"), kept)
                self.chord(Keys.CONTROL, "z")
                self.assertEqual(self.field.get_attribute("value"), "5")

    def test_a_paste_whose_first_line_is_empty_changes_nothing(self):
        for text in ("\n12", "\r\n", "\x00x", ""):
            with self.subTest(text=text):
                self.paste(text)
                self.assertEqual(self.field.get_attribute("value"), "5")
                self.assertEqual(self.js("return arguments[0].selectionEnd", self.field), 1)

    def test_a_paste_is_one_undo_step_and_ends_at_the_limit(self):
        self.js("arguments[0].setSelectionRange(1, 1)", self.field)
        self.paste("67\n8")
        self.assertEqual(self.field.get_attribute("value"), "567")
        self.chord(Keys.CONTROL, "z")
        self.assertEqual(self.field.get_attribute("value"), "5")
        self.js("arguments[0].select()", self.field)
        self.paste("1" * 40000)
        self.assertEqual(len(self.field.get_attribute("value")), 32767)

    def drag_onto_field(self, text):
        """A real drag from another program, offering to copy or move, dropped on the field.
        Returns what the drop told the source: copy, move or none."""
        self.js("window.dropEffects = [];"
                "addEventListener('drop', e => dropEffects.push(e.dataTransfer.dropEffect))")
        rect = self.field.rect
        at = {"x": rect["x"] + rect["width"] / 2, "y": rect["y"] + rect["height"] / 2}
        data = {"items": [{"mimeType": "text/plain", "data": text}], "dragOperationsMask": 3}
        for step in ("dragEnter", "dragOver", "drop"):
            self.browser.execute_cdp_cmd("Input.dispatchDragEvent", {"type": step, **at,
                                                                      "data": data})
        return self.js("return dropEffects")

    def test_a_drop_keeps_its_first_line_and_asks_the_source_to_keep_the_text(self):
        self.js("arguments[0].value = ''", self.field)
        self.assertEqual(self.drag_onto_field("12\n34"), ["copy"])
        self.assertEqual(self.field.get_attribute("value"), "12")

    def test_a_drop_whose_first_line_is_empty_changes_nothing(self):
        self.assertEqual(self.drag_onto_field("\n34"), ["copy"])
        self.assertEqual(self.field.get_attribute("value"), "5")

    def test_a_single_line_drop_is_the_browsers_own(self):
        self.js("arguments[0].value = ''", self.field)
        self.drag_onto_field("34")
        self.assertEqual(self.field.get_attribute("value"), "34")

    def test_typed_text_reaches_the_field(self):
        self.field.send_keys(Keys.END, "6ñ")
        self.assertEqual(self.field.get_attribute("value"), "56ñ")


class Names(unittest.TestCase):
    """The box's title follows the page's file name, as the desktop's does the program's."""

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

    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.mkdtemp(prefix="letra-dni-web-")
        for name, _ in cls.NAMES:
            shutil.copy(PAGE, os.path.join(cls.folder, name))
        cls.browser = start_browser()
        cls.server = StaticServer(cls.folder)

    @classmethod
    def tearDownClass(cls):
        cls.browser.quit()
        cls.server.stop()
        shutil.rmtree(cls.folder)

    def box_title(self, url):
        self.browser.get(url)
        WebDriverWait(self.browser, 10).until(
            lambda b: b.execute_script("return document.activeElement.tagName") == "INPUT")
        ActionChains(self.browser).send_keys("x", Keys.ENTER).perform()
        title = self.browser.find_element(By.ID, "forms-box-title").text
        self.assertEqual(self.browser.get_log("browser"), [])
        return title

    def test_renamed_copies_from_disk(self):
        for name, title in self.NAMES:
            with self.subTest(name=name):
                from urllib.parse import quote
                self.assertEqual(self.box_title("file://" + quote(os.path.join(self.folder, name))),
                                 title)

    def test_from_a_web_server_and_at_its_folder_address(self):
        from urllib.parse import quote
        self.assertEqual(self.box_title(self.server.url + quote("ÑANDÚ.html")), "Ñandú")
        self.assertEqual(self.box_title(self.server.url), "letra-dni")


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


class ScaledPage(unittest.TestCase):
    """The page in a browser of its own, whose screen or settings draw the form larger."""

    browser_options = {}

    @classmethod
    def setUpClass(cls):
        cls.browser = start_browser(**cls.browser_options)
        cls.browser.get("file://" + os.path.abspath(PAGE))
        WebDriverWait(cls.browser, 10).until(
            lambda b: b.execute_script("return document.activeElement.tagName") == "INPUT")

    @classmethod
    def tearDownClass(cls):
        cls.browser.quit()

    def tearDown(self):
        self.assertEqual(self.browser.get_log("browser"), [])

    def measure(self):
        return self.browser.execute_script(MEASURE)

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
        ActionChains(self.browser).send_keys("12a", Keys.ENTER).perform()
        return self.browser.find_element(By.CSS_SELECTOR, "dialog[open]")

    def close_box(self):
        ActionChains(self.browser).send_keys(Keys.ESCAPE).perform()
        self.browser.execute_script("arguments[0].value = ''", self.browser.find_element(
            By.CSS_SELECTOR, "input"))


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
            box = self.open_box()
            icon = self.browser.execute_script(
                "return document.querySelector('.forms-box-icon').getBoundingClientRect().width")
            self.assertAlmostEqual(icon, 32 * scale, delta=LAYOUT_UNIT)
            font = self.browser.execute_script(
                "return parseFloat(getComputedStyle(arguments[0]).fontSize)", box)
            self.assertAlmostEqual(font, 12 * scale, delta=0.01)
            ok = box.find_element(By.CSS_SELECTOR, "button").rect
            self.assertGreaterEqual(min(ok["width"], ok["height"]), self.TAP)
            self.assertGreaterEqual(ok["width"], 75 * scale - 1, "as wide as a desktop OK")
            self.assertLessEqual(box.rect["x"] + box.rect["width"], 360)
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


class SystemColours(PageTest):
    """The box as drawn in the system's colour schemes."""

    def box_colours(self, features):
        self.browser.execute_cdp_cmd("Emulation.setEmulatedMedia", {"features": features})
        try:
            self.open()
            self.look_up("12a")
            box = self.box()
            return {part: png_colours(box.find_element(By.CSS_SELECTOR, ".forms-box-" + part)
                                      .screenshot_as_png) for part in ("icon", "title")}
        finally:
            self.browser.execute_cdp_cmd("Emulation.setEmulatedMedia", {"features": []})

    def open(self, url=None):
        super().open(url or self.url)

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
        self.browser.execute_cdp_cmd("Emulation.setEmulatedMedia", {
            "features": [{"name": "prefers-color-scheme", "value": "dark"}]})
        try:
            self.open()
            background = self.js("return getComputedStyle(document.documentElement)"
                                 ".backgroundColor.match(/\\d+/g).slice(0, 3).map(Number)")
            self.assertLess(contrast(background, (0, 0, 0)), contrast(background, (255, 255, 255)))
        finally:
            self.browser.execute_cdp_cmd("Emulation.setEmulatedMedia", {"features": []})


class WithoutJavaScript(unittest.TestCase):
    def test_the_page_says_in_one_line_that_it_needs_it(self):
        browser = start_browser(javascript=False)
        try:
            browser.get("file://" + os.path.abspath(PAGE))
            text = browser.execute_script("return document.body.innerText").strip()
            self.assertIn("JavaScript", text)
            self.assertNotIn("\n", text)
        finally:
            browser.quit()


def save_screenshot():
    browser = start_browser()
    try:
        browser.get("file://" + os.path.abspath(PAGE))
        ActionChains(browser).send_keys("12345678", Keys.ENTER).perform()
        browser.find_element(By.CSS_SELECTOR, ".forms-form").screenshot(SCREENSHOT)
    finally:
        browser.quit()


if __name__ == "__main__":
    if webdriver is None:
        fail_or_skip("python3-selenium is not installed")
    for tool in (CHROMIUM, DRIVER):
        if not os.access(tool, os.X_OK):
            fail_or_skip(f"{tool} is not installed")
    try:
        if SCREENSHOT:
            save_screenshot()
    except WebDriverException as error:
        fail_or_skip(f"Chromium does not start: {error.msg}")
    unittest.main(argv=sys.argv[:1], verbosity=2)

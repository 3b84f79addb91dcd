"""The three browser engines behind the same few operations, for the page's tests and bench.

Chromium (headless, through chromedriver), Firefox ESR (a real window, through puppeteer-core
over WebDriver BiDi, run by firefox_driver.js) and WebKitGTK (MiniBrowser's real window,
through WebKitWebDriver). Firefox and WebKit run on the session's own X server, with a window
manager. Scripts are function bodies that read `arguments` and return JSON values, never
elements. Each engine names what it needs (`needs`), for the e2e helper's rule of skipping,
and starts what it runs in that helper's session.
"""
import glob
import json
import os
import subprocess
import time

HERE = os.path.dirname(os.path.abspath(__file__))
NODE_MODULES = os.environ.get("LETRA_DNI_NODE_MODULES", "")
WINDOW = (800, 600)


class Key(str):
    """A named key or chord, as opposed to text to type: Key("Enter"), Key("Shift+Tab")."""


ENTER, TAB, BACK_TAB, ESCAPE, SPACE, END = map(
    Key, ("Enter", "Tab", "Shift+Tab", "Escape", "Space", "End"))
PASTE, UNDO = Key("Control+v"), Key("Control+z")

X_KEYSYMS = {"Enter": "Return", "Tab": "Tab", "Shift+Tab": "shift+Tab", "Escape": "Escape",
             "Space": "space", "End": "End", "Control+v": "ctrl+v", "Control+z": "ctrl+z"}


X_TOOLS = ["Xvfb", "openbox", "xdotool", "xprop"]
FIELD_FOCUSED = "return document.activeElement && document.activeElement.tagName === 'INPUT'"


def start_desktop(session):
    """An X server of the session's own, with openbox, so that windows are focused and take
    real keys as on a desktop."""
    session.start_x_server("1280x1024")
    session.start_window_manager()


def press_x_keys(session, *keys):
    for key in keys:
        command = (["key", "--clearmodifiers", X_KEYSYMS[key]] if isinstance(key, Key)
                   else ["type", "--delay", "1", "--", key])
        session.run("xdotool", *command)


def focus_window(session, window_class):
    """Gives the keyboard to the program's window by a click near its bottom, as a person
    would; the window manager alone leaves a new Firefox without it."""
    window = session.run("xdotool", "search", "--sync", "--onlyvisible", "--class",
                         window_class).split()[0]
    session.run("xdotool", "mousemove", "--window", window, str(WINDOW[0] // 2),
                str(WINDOW[1] - 10), "click", "1")


class Engine:
    """What every engine does; `can` names the optional operations this one allows."""

    name = None
    can = frozenset()
    session = None

    def open(self, url, ready=FIELD_FOCUSED):
        """Loads the page afresh and waits until it is ready: by default, until its field has
        the focus, which is when a person can type."""
        self._navigate(url)
        self.wait_for(ready)

    def wait_for(self, script, *args, timeout=10):
        deadline = time.monotonic() + timeout
        while True:
            value = self.js(script, *args)
            if value:
                return value
            if time.monotonic() > deadline:
                raise AssertionError(f"timed out waiting for: {script}")
            time.sleep(0.02)

    def x_keys(self, *keys):
        """Real keys from the X server, then a wait until the page has seen the last of them."""
        self.js(WATCH_KEYS)
        press_x_keys(self.session, *keys)
        self.js(KEYS_SETTLED)


# The page counts the key events it sees, so that keys typed through the X server can be
# waited for: they are settled once none has come for a while.
WATCH_KEYS = """
if (!window.keyWatch) {
  window.keyWatch = {count: 0, at: 0};
  for (const type of ['keydown', 'keyup'])
    addEventListener(type, () => { keyWatch.count++; keyWatch.at = performance.now(); }, true);
}
keyWatch.before = keyWatch.count;"""
KEYS_SETTLED = """
return new Promise(resolve => {
  const start = performance.now();
  const poll = () => {
    const now = performance.now();
    if ((keyWatch.count > keyWatch.before && now - keyWatch.at > 60) || now - start > 1500)
      resolve(keyWatch.count - keyWatch.before);
    else
      setTimeout(poll, 10);
  };
  poll();
});"""


class SeleniumEngine(Engine):
    driver = None

    def _navigate(self, url):
        self.driver.get(url)

    def js(self, script, *args):
        return self.driver.execute_script(script, *args)

    def element(self, selector):
        from selenium.webdriver.common.by import By
        return self.driver.find_element(By.CSS_SELECTOR, selector)

    def keys(self, *keys):
        from selenium.webdriver.common.action_chains import ActionChains
        from selenium.webdriver.common.keys import Keys
        names = {"Enter": Keys.ENTER, "Tab": Keys.TAB, "Escape": Keys.ESCAPE,
                 "Space": Keys.SPACE, "End": Keys.END}
        chain = ActionChains(self.driver)
        for key in keys:
            if not isinstance(key, Key):
                chain.send_keys(key)
            elif "+" in key:
                modifier, last = key.split("+")
                modifier = {"Shift": Keys.SHIFT, "Control": Keys.CONTROL}[modifier]
                chain.key_down(modifier).send_keys(names.get(last, last)).key_up(modifier)
            else:
                chain.send_keys(names[key])
        chain.perform()

    def click(self, selector):
        """A click where the element stands, whatever covers it, as a mouse gives it."""
        from selenium.webdriver.common.actions.action_builder import ActionBuilder
        x, y = self.js("const r = document.querySelector(arguments[0]).getBoundingClientRect();"
                       "return [Math.round(r.left + r.width / 2), Math.round(r.top + r.height / 2)]",
                       selector)
        actions = ActionBuilder(self.driver)
        actions.pointer_action.move_to_location(x, y).click()
        actions.perform()

    def size(self, width, height):
        """Sets the page's inner size, whatever the window's frame takes."""
        self.driver.set_window_size(width, height)
        inner = self.js("return [innerWidth, innerHeight]")
        self.driver.set_window_size(2 * width - inner[0], 2 * height - inner[1])

    def screenshot(self, selector, path):
        self.element(selector).screenshot(path)

    def accessible_name(self, selector):
        return self.element(selector).accessible_name

    def quit(self):
        self.driver.quit()


class Chromium(SeleniumEngine):
    name = "chromium"
    binary, driver_binary = "/usr/bin/chromium", "/usr/bin/chromedriver"
    can = frozenset({"accessible_name", "devtools", "preload"})

    needs = {"files": [binary, driver_binary], "modules": ["selenium"]}

    def __init__(self, session=None, mobile=False, javascript=True, prefs=None):
        from selenium import webdriver
        from selenium.webdriver.chrome.service import Service
        options = webdriver.ChromeOptions()
        options.binary_location = self.binary
        for argument in ("--headless=new", "--no-sandbox", "--disable-gpu",
                         "--disable-dev-shm-usage", "--window-size=%d,%d" % WINDOW):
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
        self.driver = webdriver.Chrome(service=Service(self.driver_binary), options=options)

    def console(self):
        return [entry["message"] for entry in self.driver.get_log("browser")]

    def preload(self, source):
        self.devtools("Page.addScriptToEvaluateOnNewDocument", {"source": source})

    def devtools(self, command, parameters):
        return self.driver.execute_cdp_cmd(command, parameters)

    def requests(self):
        """The addresses that pages have asked for since the last call."""
        addresses = set()
        for entry in self.driver.get_log("performance"):
            message = json.loads(entry["message"])["message"]
            if message["method"] == "Network.requestWillBeSent":
                addresses.add(message["params"]["request"]["url"])
        return addresses


class WebKit(SeleniumEngine):
    name = "webkit"
    driver_binary = "/usr/bin/WebKitWebDriver"
    can = frozenset({"accessible_name"})

    # Debian's MiniBrowser stands in a folder named for the library's version.
    binary = (sorted(glob.glob("/usr/lib/*-linux-gnu/webkit2gtk-4.*/MiniBrowser"))
              or ["/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser"])[-1]
    needs = {"files": [binary, driver_binary], "modules": ["selenium"], "tools": X_TOOLS}

    def __init__(self, session):
        from selenium import webdriver
        from selenium.webdriver.webkitgtk.options import Options
        self.session = session
        start_desktop(session)
        # Without a GPU, pages drawn through DMA buffers come out black in screenshots.
        session.env["WEBKIT_DISABLE_DMABUF_RENDERER"] = "1"
        session.export("DISPLAY", "WEBKIT_DISABLE_DMABUF_RENDERER")
        options = Options()
        options.binary_location = self.binary
        options.add_argument("--automation")
        self.driver = webdriver.WebKitGTK(executable_path=self.driver_binary, options=options,
                                          service_log_path=os.path.join(session.dir,
                                                                        "webkit.log"))
        self.size(*WINDOW)

    def open(self, url, ready=FIELD_FOCUSED):
        super().open(url, ready)
        # WebKitWebDriver keeps no console log, and MiniBrowser writes none in automation.
        self.js(WATCH_CONSOLE)

    def console(self):
        return self.js("return window.consoleSeen ? consoleSeen.splice(0) : []")


# What the page logs or throws once it has loaded; before then, WebKit shows nothing.
WATCH_CONSOLE = """
window.consoleSeen = [];
for (const level of ['log', 'info', 'warn', 'error', 'debug']) {
  const original = console[level];
  console[level] = (...parts) => { consoleSeen.push(level + ': ' + parts.join(' '));
                                   original.apply(console, parts); };
}
addEventListener('error', event => consoleSeen.push('error: ' + event.message));
addEventListener('unhandledrejection', event => {
  if (!event.defaultPrevented) consoleSeen.push('unhandled rejection: ' + event.reason);
});"""


class Firefox(Engine):
    name = "firefox"
    binary = "/usr/bin/firefox-esr"
    can = frozenset({"preload"})

    needs = {"files": [binary, os.path.join(NODE_MODULES, "puppeteer-core")],
             "tools": ["node", *X_TOOLS]}

    def __init__(self, session):
        self.session = session
        start_desktop(session)
        self.process = session.start(
            ["node", os.path.join(HERE, "firefox_driver.js"), self.binary, *map(str, WINDOW)],
            "firefox.log", stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True,
            env=dict(session.env, NODE_PATH=NODE_MODULES))
        self._answer()
        self.size(*WINDOW)
        self._navigate("data:text/html,<title>Firefox</title>")

    def _answer(self):
        line = self.process.stdout.readline()
        if not line:
            raise RuntimeError("the Firefox driver ended")
        reply = json.loads(line)
        if "error" in reply:
            raise RuntimeError(f"Firefox: {reply['error']}")
        return reply["value"]

    def _call(self, op, *args):
        self.process.stdin.write(json.dumps({"op": op, "args": args}) + "\n")
        self.process.stdin.flush()
        return self._answer()

    def _navigate(self, url):
        self._call("open", url)
        # A Tab that left the page leaves the keyboard in the browser's toolbar.
        if not self.js("return document.hasFocus()"):
            focus_window(self.session, "firefox")
            self._call("open", url)

    def js(self, script, *args):
        return self._call("js", script, list(args))

    def keys(self, *keys):
        # The X server's keyboard map lacks most characters, and Firefox misses the first
        # typed after each change to it: text goes over BiDi, named keys through X.
        for key in keys:
            if isinstance(key, Key):
                self.x_keys(key)
            else:
                self._call("type", key)

    def click(self, selector):
        self._call("click", selector)

    def size(self, width, height):
        self._call("size", width, height)

    def screenshot(self, selector, path):
        self._call("screenshot", selector, path)

    def preload(self, source):
        self._call("preload", source)

    def console(self):
        return self._call("console")

    def quit(self):
        self.process.stdin.write(json.dumps({"op": "quit", "args": []}) + "\n")
        self.process.stdin.close()
        self.process.wait(timeout=30)


ENGINES = {engine.name: engine for engine in (Chromium, Firefox, WebKit)}

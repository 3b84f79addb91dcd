"""The three browser engines behind the same few operations, for the page's tests and bench.

Chromium (headless, through chromedriver), Firefox ESR (a real window, through puppeteer-core
over WebDriver BiDi, run by firefox_driver.js) and WebKitGTK (MiniBrowser's real window,
through WebKitWebDriver). Firefox and WebKit run on a private X server with a window manager.
Scripts are function bodies that read `arguments` and return JSON values, never elements.
"""
import glob
import json
import os
import shutil
import subprocess
import sys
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


class PrivateDisplay:
    """An X server of this process's own (Xvfb picks a free number), with openbox, so that
    windows are focused and take real keys as on a desktop."""

    def __init__(self):
        read_end, write_end = os.pipe()
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24",
             "-nolisten", "tcp"], pass_fds=[write_end], stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL)
        os.close(write_end)
        with os.fdopen(read_end) as numbers:
            number = numbers.readline().strip()
        if not number:
            raise RuntimeError("Xvfb did not start")
        self.name = ":" + number
        self.env = dict(os.environ, DISPLAY=self.name)
        self.window_manager = subprocess.Popen(["openbox"], env=self.env,
                                               stdout=subprocess.DEVNULL,
                                               stderr=subprocess.DEVNULL)
        deadline = time.monotonic() + 10
        while b"window id" not in subprocess.run(
                ["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=self.env,
                capture_output=True).stdout:
            if time.monotonic() > deadline:
                raise RuntimeError("openbox did not start")
            time.sleep(0.05)

    def keys(self, *keys):
        for key in keys:
            command = (["key", "--clearmodifiers", X_KEYSYMS[key]] if isinstance(key, Key)
                       else ["type", "--delay", "1", "--", key])
            subprocess.run(["xdotool", *command], env=self.env, check=True)

    def focus_window(self, window_class):
        """Gives the keyboard to the program's window by a click near its bottom, as a person
        would; the window manager alone leaves a new Firefox without it."""
        window = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--class",
                                 window_class], env=self.env, check=True, capture_output=True,
                                text=True).stdout.split()[0]
        subprocess.run(["xdotool", "mousemove", "--window", window, str(WINDOW[0] // 2),
                        str(WINDOW[1] - 10), "click", "1"], env=self.env, check=True)

    def close(self):
        for process in (self.window_manager, self.xvfb):
            process.terminate()
            process.wait()


class Engine:
    """What every engine does; `can` names the optional operations this one allows."""

    name = None
    can = frozenset()
    display = None

    def open(self, url):
        """Loads the page afresh and waits until its field has the focus."""
        self._navigate(url)
        self.wait_for("return document.activeElement && document.activeElement.tagName")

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
        self.display.keys(*keys)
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
        from selenium.webdriver.common.action_chains import ActionChains
        ActionChains(self.driver).move_to_element(self.element(selector)).click().perform()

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

    @classmethod
    def missing(cls):
        return missing_files(cls.binary, cls.driver_binary) or missing_selenium()

    def __init__(self, mobile=False, javascript=True):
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
        if not javascript:
            options.add_experimental_option(
                "prefs", {"profile.managed_default_content_settings.javascript": 2})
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

    @staticmethod
    def binary():
        found = sorted(glob.glob("/usr/lib/*-linux-gnu/webkit2gtk-4.*/MiniBrowser"))
        return found[-1] if found else None

    @classmethod
    def missing(cls):
        if not cls.binary():
            return "MiniBrowser (webkit2gtk-driver) is not installed"
        return missing_files(cls.driver_binary) or missing_selenium() or missing_x()

    def __init__(self):
        from selenium import webdriver
        from selenium.webdriver.webkitgtk.options import Options
        self.display = PrivateDisplay()
        options = Options()
        options.binary_location = self.binary()
        options.add_argument("--automation")
        os.environ["DISPLAY"] = self.display.name
        self.driver = webdriver.WebKitGTK(executable_path=self.driver_binary, options=options,
                                          service_log_path=os.devnull)
        self.size(*WINDOW)

    def open(self, url):
        super().open(url)
        # WebKitWebDriver keeps no console log, and MiniBrowser writes none in automation.
        self.js(WATCH_CONSOLE)

    def console(self):
        return self.js("return window.consoleSeen ? consoleSeen.splice(0) : []")

    def quit(self):
        super().quit()
        self.display.close()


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

    @classmethod
    def missing(cls):
        modules = os.path.join(NODE_MODULES, "puppeteer-core")
        if not os.path.isdir(modules):
            return f"puppeteer-core is not installed at {modules} (npm ci)"
        return missing_files(cls.binary, "/usr/bin/node") or missing_x()

    def __init__(self):
        self.display = PrivateDisplay()
        self.process = subprocess.Popen(
            ["node", os.path.join(HERE, "firefox_driver.js"), self.binary, *map(str, WINDOW)],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True,
            env=dict(self.display.env, NODE_PATH=NODE_MODULES))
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
            self.display.focus_window("firefox")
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
        self.display.close()


ENGINES = {engine.name: engine for engine in (Chromium, Firefox, WebKit)}


def missing_files(*paths):
    for path in paths:
        if not os.access(path, os.X_OK):
            return f"{path} is not installed"
    return None


def missing_selenium():
    try:
        import selenium  # noqa: F401
    except ImportError:
        return "python3-selenium is not installed"
    return None


def missing_x():
    for tool in ("Xvfb", "openbox", "xdotool", "xprop"):
        if not shutil.which(tool):
            return f"{tool} is not installed"
    return None


def skip_when_absent(reason):
    """The one way a test may skip: what it needs is absent before it starts. Once a browser
    has started, every error is a failure. In CI nothing may be absent."""
    if not reason:
        return
    if os.environ.get("CI"):
        sys.exit(f"FAIL: {reason} (scripts/install-deps.sh installs it)")
    print(f"SKIP: {reason}")
    sys.exit(77)

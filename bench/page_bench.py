#!/usr/bin/python3
"""The page's goals, in each browser engine: its weight, the time from navigation to a usable
form against a bare HTML page with the same four controls (loaded by turns in one browser),
and the time from Enter to the letter shown.
Usage: page_bench.py PATH_TO_LETRA_DNI_HTML [ROUNDS] [chromium|firefox|webkit]...
"""
import os
import statistics
import sys

TESTS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests")
sys.path[:0] = [os.path.join(TESTS, "web"), os.path.join(TESTS, "support", "python")]
import e2e  # noqa: E402
import engines  # noqa: E402

PAGE = os.path.abspath(sys.argv[1])
ROUNDS = int(sys.argv[2]) if len(sys.argv) > 2 else 40
ENGINES = sys.argv[3:] or list(engines.ENGINES)
BARE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "bare-page.html")

# Both pages are timed alike: from the start of the navigation to the moment the field takes
# the focus, which is when a person can type, marked by a script that runs before the page's
# own. WebKitWebDriver runs none before: there, the first paint of content, which for both
# pages is the form, drawn when its field takes the focus (the page hides its form until then).
MARK_USABLE = """
addEventListener('focusin', event => {
    if (event.target.tagName === 'INPUT' && window.usableAt === undefined)
        window.usableAt = performance.now();
}, true);"""
USABLE_AT = "return window.usableAt"
PAINTED_AT = """
if (document.activeElement.tagName !== 'INPUT') return null;
const paint = performance.getEntriesByName('first-contentful-paint')[0];
return paint ? paint.startTime : null;"""

# From the Enter key's event to the result label's change, as the page itself sees them.
MARK_ENTER_TO_LETTER = """
const field = document.querySelector('input');
const result = document.querySelector('.forms-form > label:not([for])');
window.lettersAt = [];
field.addEventListener('keydown', event => { window.enterAt = event.timeStamp; }, true);
new MutationObserver(() => lettersAt.push(performance.now() - enterAt))
    .observe(result, {childList: true, subtree: true, characterData: true});"""


def usable_ms(browser, path):
    browser.open("file://" + path)
    return browser.wait_for(USABLE_AT if "preload" in browser.can else PAINTED_AT)


def goal(label, value, at_most=None, unit=""):
    if at_most is None:
        print(f"{label:<56} {value:9.3f}{unit}   (for reference)")
    else:
        print(f"{label:<56} {value:9.3f}{unit}   goal <= {at_most}  "
              f"{'met' if value <= at_most else 'NOT MET'}")


def measure(engine):
    session = e2e.Session()
    browser = engine(session)
    try:
        if "preload" in browser.can:
            browser.preload(MARK_USABLE)
        # One warm-up of each, then by turns, so that both see the same machine. The goal is
        # on the medians: Firefox's bare page waits for a screen refresh to take its autofocus,
        # so its fastest load is a matter of luck (7 to 28 ms here), and its median is not.
        usable_ms(browser, PAGE), usable_ms(browser, BARE)
        page, bare = [], []
        for _ in range(ROUNDS):
            page.append(usable_ms(browser, PAGE))
            bare.append(usable_ms(browser, BARE))

        usable_ms(browser, PAGE)
        browser.js(MARK_ENTER_TO_LETTER)
        browser.keys("12345678")
        for _ in range(ROUNDS):
            browser.keys(engines.ENTER)
        letters = browser.js("return lettersAt")
    finally:
        browser.quit()
        session.stop()
    return page, bare, letters


def main():
    # Exceptions emulated in JavaScript, which every engine runs, cost the page its 64 KiB.
    goal("page KiB, uncompressed", os.path.getsize(PAGE) / 1024, 80)
    shortfalls = []
    for name in ENGINES:
        engine = engines.ENGINES[name]
        print(f"\n{name}, {ROUNDS} rounds by turns, "
              f"{'to the focus' if 'preload' in engine.can else 'to the first paint'}")
        page, bare, letters = measure(engine)
        print(f"{'letra-dni.html, fastest / median ms to a usable form':<56} "
              f"{min(page):.1f} / {statistics.median(page):.1f}")
        print(f"{'bare page, fastest / median ms to a usable form':<56} "
              f"{min(bare):.1f} / {statistics.median(bare):.1f}")
        goal("letra-dni.html / bare page, to a usable form (medians)",
             statistics.median(page) / statistics.median(bare), 1.5)
        if letters:
            goal("letra-dni.html, Enter to letter ms (median)", statistics.median(letters))
        if len(letters) != ROUNDS:
            shortfalls.append(f"{name}: {len(letters)} letters shown for {ROUNDS} Enters")
    if shortfalls:
        sys.exit("page_bench: " + "; ".join(shortfalls))


if __name__ == "__main__":
    main()

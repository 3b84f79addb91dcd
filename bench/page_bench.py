#!/usr/bin/python3
"""The page's goals: its weight, the time from navigation to a usable form against a bare
HTML page with the same four controls (loaded by turns in one browser), and the time from
Enter to the letter shown.
Usage: page_bench.py PATH_TO_LETRA_DNI_HTML [ROUNDS]
"""
import os
import statistics
import sys

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import WebDriverWait

PAGE = os.path.abspath(sys.argv[1])
ROUNDS = int(sys.argv[2]) if len(sys.argv) > 2 else 40
BARE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "bare-page.html")

# Both pages are timed alike: from the start of the navigation to the moment the field takes
# the focus, which is when a person can type.
MARK_USABLE = """
addEventListener('focusin', event => {
    if (event.target.tagName === 'INPUT' && window.usableAt === undefined)
        window.usableAt = performance.now();
}, true);"""

# From the Enter key's event to the result label's change, as the page itself sees them.
MARK_ENTER_TO_LETTER = """
const field = document.querySelector('input');
const result = document.querySelector('[aria-live]:not([for])');
window.lettersAt = [];
field.addEventListener('keydown', event => { window.enterAt = event.timeStamp; }, true);
new MutationObserver(() => lettersAt.push(performance.now() - enterAt))
    .observe(result, {childList: true, subtree: true, characterData: true});"""


def start_browser():
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    for argument in ("--headless=new", "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage"):
        options.add_argument(argument)
    browser = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
    browser.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": MARK_USABLE})
    return browser


def usable_ms(browser, path):
    browser.get("about:blank")
    browser.get("file://" + path)
    return WebDriverWait(browser, 10).until(lambda b: b.execute_script("return window.usableAt"))


def goal(label, value, at_most=None, unit=""):
    if at_most is None:
        print(f"{label:<48} {value:9.3f}{unit}   (for reference)")
    else:
        print(f"{label:<48} {value:9.3f}{unit}   goal <= {at_most}  "
              f"{'met' if value <= at_most else 'NOT MET'}")


def main():
    browser = start_browser()
    try:
        # One warm-up of each, then by turns, so that both see the same machine; the fastest
        # of each is the figure least disturbed by others.
        usable_ms(browser, PAGE), usable_ms(browser, BARE)
        page, bare = [], []
        for _ in range(ROUNDS):
            page.append(usable_ms(browser, PAGE))
            bare.append(usable_ms(browser, BARE))

        usable_ms(browser, PAGE)
        browser.execute_script(MARK_ENTER_TO_LETTER)
        field = browser.find_element(By.CSS_SELECTOR, "input")
        field.send_keys("12345678")
        for _ in range(ROUNDS):
            field.send_keys(Keys.ENTER)
        letters = browser.execute_script("return lettersAt")
    finally:
        browser.quit()

    print(f"\nPage, {ROUNDS} rounds by turns")
    print(f"{'letra-dni.html, fastest / median ms to a usable form':<48} "
          f"{min(page):.1f} / {statistics.median(page):.1f}")
    print(f"{'bare page, fastest / median ms to a usable form':<48} "
          f"{min(bare):.1f} / {statistics.median(bare):.1f}")
    print("\nRatios (the first over the second)")
    goal("page KiB, uncompressed", os.path.getsize(PAGE) / 1024, 64)
    goal("letra-dni.html / bare page, to a usable form", min(page) / min(bare), 1.5)
    goal("letra-dni.html, Enter to letter ms (median)", statistics.median(letters))
    if len(letters) != ROUNDS:
        sys.exit(f"page_bench: {len(letters)} letters shown for {ROUNDS} Enters")


if __name__ == "__main__":
    main()

"""The page object of the browser tests: opens rectifier.html in headless
Chromium and names every control of the calculator once, finding each by
its place in the layout table (app/Layout.h), as the desktop tests do.

Run with Debian's /usr/bin/python3 (python3-selenium). The page is
$RECT_WEB_PAGE, or build-web/rectifier.html in the source tree."""
import json
import os
import re
import sys
import time
import unittest
import urllib.parse

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
CHROMIUM = "/usr/bin/chromium"
CHROMEDRIVER = "/usr/bin/chromedriver"
SKIP = 77

INPUTS = ["EditVoltage", "EditRipple", "EditFrequency", "EditCurrent"]
OUTPUTS = ["EditDiodeVoltage", "EditDiodeCurrent", "EditCapacitance", "EditCapacitorVoltage"]


def page_path():
    return os.environ.get("RECT_WEB_PAGE", os.path.join(ROOT, "build-web", "rectifier.html"))


def file_url(path):
    """The file:// address of a path (text or bytes): each byte of the name
    that an address cannot hold as it is goes in percent-escaped, so a name
    that is not UTF-8 keeps its bytes."""
    return "file://" + urllib.parse.quote(os.path.abspath(os.fsencode(path)))


def layout():
    """name -> (kind, left, top, width, height) from the one layout table."""
    with open(os.path.join(ROOT, "app", "Layout.h"), encoding="utf-8") as f:
        text = f.read()
    rows = re.findall(r'\{"(\w+)",\s*TLayoutKind::(\w+),\s*(\d+),\s*(\d+),\s*(\d+),\s*(\d+)', text)
    return {r[0]: (r[1], int(r[2]), int(r[3]), int(r[4]), int(r[5])) for r in rows}


def golden_rows():
    """The worked cases: 4 inputs, then the 4 outputs or ERROR and a message."""
    with open(os.path.join(ROOT, "tests", "data", "network_golden.tsv"), encoding="utf-8") as f:
        return [line.rstrip("\n").split("\t") for line in f if line.strip("\n")]


def wait_for(fn, timeout=30.0, what="condition"):
    """Polls fn until it answers something true; fails after a generous bound."""
    end = time.monotonic() + timeout
    while True:
        value = fn()
        if value:
            return value
        if time.monotonic() > end:
            raise AssertionError("timed out waiting for " + what)
        time.sleep(0.02)


def main():
    """unittest's main, but exit 77 (skipped) when there is no browser to test in
    or when any test skipped itself; 1 when a test failed."""
    if not (os.path.exists(CHROMIUM) and os.path.exists(CHROMEDRIVER)):
        print("SKIP: chromium or chromium-driver is not installed")
        sys.exit(SKIP)
    try:
        import selenium  # noqa: F401
    except ImportError:
        # The browser is there, so the tests could run: a missing driver
        # module is a broken set-up (scripts/deps.sh --web), not a skip.
        print("FAIL: python3-selenium is not installed for " + sys.executable)
        sys.exit(1)
    if not os.path.exists(page_path()):
        print("FAIL: no page at " + page_path())
        sys.exit(1)
    result = unittest.main(verbosity=2, exit=False).result
    if not result.wasSuccessful():
        sys.exit(1)
    # A skipped test or row must not pass for a run one: the whole file then
    # reports itself skipped, and the runner lists it so.
    if result.skipped:
        print("SKIP: %d test(s) or row(s) skipped" % len(result.skipped))
        sys.exit(SKIP)


# Put into every page before its own scripts (from outside the page, so its
# policy does not apply to it): a violation of the page's policy is written
# to the browser's log, which outlives the page, under this mark.
VIOLATION = "securitypolicyviolation"
VIOLATION_HOOK = """
addEventListener('securitypolicyviolation', function(e) {
  console.error('%s: ' + e.effectiveDirective + ' ' + e.blockedURI + ' ' + e.sourceFile + ':' +
                e.lineNumber);
});
""" % VIOLATION


class Browser:
    """One headless Chromium with the performance log switched on, and every
    page it opens watched for violations of its policy."""

    def __init__(self, language="ru"):
        from selenium import webdriver
        from selenium.webdriver.chrome.options import Options
        from selenium.webdriver.chrome.service import Service

        options = Options()
        options.binary_location = CHROMIUM
        for a in ("--headless=new", "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage",
                  "--window-size=1000,900", "--lang=ru", "--no-first-run",
                  "--disable-background-networking", "--disable-component-update",
                  "--disable-default-apps", "--disable-sync"):
            options.add_argument(a)
        # navigator.language: a Russian browser unless told otherwise (--lang
        # alone leaves a headless one English).
        options.add_argument("--accept-lang=" + language)
        options.set_capability("goog:loggingPrefs", {"performance": "ALL", "browser": "ALL"})
        self.driver = webdriver.Chrome(service=Service(CHROMEDRIVER), options=options)
        self.driver.set_script_timeout(30)
        self.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument",
                                    {"source": VIOLATION_HOOK})
        self.console = []  # the browser's log, as it has been read so far

    def read_console(self):
        """Every entry of the browser's log since the start (the driver hands
        each out once)."""
        self.console += self.driver.get_log("browser")
        return self.console

    def violations(self):
        """The policy violations logged since the last call, which takes them."""
        found = [e["message"] for e in self.read_console()
                 if VIOLATION in e["message"] or "Content Security Policy" in e["message"]]
        self.console = [e for e in self.console if e["message"] not in found]
        return found

    def quit(self):
        self.driver.quit()


class BrowserTest(unittest.TestCase):
    """A test class whose tests share one headless Chromium, started once.
    Every test fails when a page it opened violated the page's policy (a
    cleanup, so a test's own setUp and tearDown need not call these)."""

    def __init__(self, methodName="runTest"):
        super().__init__(methodName)
        self.addCleanup(self.assert_no_violation)

    def assert_no_violation(self):
        self.assertEqual(self.browser.violations(), [], "the page's policy was violated")

    def assert_quiet(self, page):
        """Nothing in the browser's console above a warning, and no request but
        the page itself and data the page holds."""
        errors = [e["message"] for e in page.d.get_log("browser") if e["level"] == "SEVERE"]
        self.assertEqual(errors, [])
        self.assertEqual([u for u in page.requests()
                          if not u.startswith(("file://", "data:", "blob:", "about:"))], [])

    @classmethod
    def setUpClass(cls):
        cls.browser = Browser()

    @classmethod
    def tearDownClass(cls):
        cls.browser.quit()


# Every gzip stream of the page waits until window.__letGo() is called: the
# program is held back while the page's copy of the window shows.
HOLD_BACK = """
(function() {
  var gate = new Promise(function(go) { window.__letGo = go; });
  var pipe = ReadableStream.prototype.pipeThrough;
  ReadableStream.prototype.pipeThrough = function(through, options) {
    var out = pipe.call(this, through, options);
    return pipe.call(out, new TransformStream({start: function() { return gate; }}));
  };
})();
"""


def open_with_script(browser, source, query="", url=None):
    """The calculator's page opened with a script of the test's that runs
    before the page's own, for this page only."""
    d = browser.driver
    script = d.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": source})
    try:
        return CalculatorPage(browser, query, url=url)
    finally:
        d.execute_cdp_cmd("Page.removeScriptToEvaluateOnNewDocument",
                          {"identifier": script["identifier"]})


class CalculatorPage:
    """The calculator as the user sees it in the page."""

    def __init__(self, browser, query="", path=None, url=None):
        from selenium.webdriver.common.by import By

        self.By = By
        self.d = browser.driver
        self.layout = layout()
        self.d.get((url or file_url(path or page_path())) + query)

    # -- waiting
    def wait_started(self):
        """Until the program has shown its window, given the first box the focus
        and taken over the window the page came with."""
        wait_for(lambda: self.js("var h = document.getElementById('rect-host'),"
                                 " w = h.querySelector('.rect-window');"
                                 "return !!w && w.style.display !== 'none' &&"
                                 " !h.hasAttribute('data-pre') &&"
                                 " document.activeElement.tagName === 'INPUT';"),
                 what="the calculator window")
        return self

    def wait_taken_over(self):
        """Until the program has taken over the window the page came with,
        wherever the focus is."""
        wait_for(lambda: self.js("return !document.getElementById('rect-host')"
                                 ".hasAttribute('data-pre')"), 30, "the program")
        return self

    def wait_check_shown(self):
        """Until the supply check below the window shows: its module loads
        once the program runs."""
        wait_for(lambda: self.js("var s = document.getElementById('supply-check');"
                                 "return !!s && !s.hidden;"), 30, "the supply check")
        return self

    def js(self, script, *args):
        return self.d.execute_script(script, *args)

    # -- controls
    def element(self, name):
        kind, left, top, _, _ = self.layout[name]
        tag = {"Edit": "input", "Button": "button", "Label": "span", "Picture": "canvas"}[kind]
        found = self.js(
            "var l = arguments[1] + 'px', t = arguments[2] + 'px';"
            "return Array.from(document.querySelectorAll('#rect-host ' + arguments[0]))"
            ".filter(e => e.style.left === l && e.style.top === t);", tag, left, top)
        assert len(found) == 1, "%s: %d elements at its place" % (name, len(found))
        return found[0]

    def value(self, name):
        return self.element(name).get_property("value")

    def outputs(self):
        return [self.value(n) for n in OUTPUTS]

    def focused_name(self):
        active = self.d.switch_to.active_element
        for name in self.layout:
            if self.layout[name][0] in ("Edit", "Button") and self.element(name) == active:
                return name
        return None

    # -- the user
    def click(self, name):
        self.element(name).click()

    def keys(self, *keys):
        from selenium.webdriver.common.action_chains import ActionChains

        ActionChains(self.d).send_keys(*keys).perform()

    def type_into(self, name, text):
        """Focuses the box with a click, empties it with keys and types text."""
        from selenium.webdriver.common.action_chains import ActionChains
        from selenium.webdriver.common.keys import Keys

        self.click(name)
        ActionChains(self.d).key_down(Keys.CONTROL).send_keys("a").key_up(Keys.CONTROL) \
            .send_keys(Keys.BACKSPACE).perform()
        if text:
            self.keys(text)
        wait_for(lambda: self.value(name) == text, 10, "%s to hold %r" % (name, text))

    def enter_inputs(self, values):
        for name, text in zip(INPUTS, values):
            self.type_into(name, text)

    def press(self):
        self.click("ButtonCalc")

    # -- the page around the program
    def box(self):
        """(caption, text) of the report box while it shows, else None."""
        return self.js("var b = document.getElementById('rect-box');"
                       "return b.hidden ? null : [document.getElementById('rect-box-caption')"
                       ".textContent, document.getElementById('rect-box-text').textContent];")

    def exit_code(self):
        """The exit code the page shows once the program ended, else None."""
        return self.js("var e = document.getElementById('rect-ended');"
                       "return e.hidden ? null : document.getElementById('rect-exit-code')"
                       ".textContent;")

    def status(self):
        return self.js("return document.getElementById('rect-status').textContent;")

    def requests(self):
        """URLs the page asked the network for, from Chromium's performance log."""
        urls = []
        for entry in self.d.get_log("performance"):
            msg = json.loads(entry["message"])["message"]
            if msg.get("method") == "Network.requestWillBeSent":
                urls.append(msg["params"]["request"]["url"])
        return urls

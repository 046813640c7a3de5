#!/usr/bin/python3
"""Start-up of two pages in headless Chromium, alternating: the time from the
start of the navigation to the first input box accepting a key.

usage: measure_startup.py RUNS PAGE.html... (each page opened RUNS times)

Each run opens about:blank, then the page. The page's first enabled <input>
takes the focus as soon as it exists, and the driver keeps pressing "1"
through the DevTools protocol, one press after the other (each returns once
the page has handled it, about every 3 ms on these machines); it asks the page
for its stamps only every PRESSES_A_CHECK presses, since a script of the
driver's waits for the page's load event and for a busy page, and a key
behind it would be stamped when the driver got round to it. The page stamps
the first input event with performance.now(), which counts from the start of
the navigation. "Program running" is when a page that comes with its window
has handed it to its program (the window host loses data-pre); "check
shown" is when the supply check below the window, whose module loads only
after that, has shown (in a page that carries the module).
"""
import os
import statistics
import sys
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service

# Also stamps when the first enabled input box appears, which the key can
# only follow.
PROBE = """
window.__firstKey = 0;
window.__firstBox = 0;
window.__running = 0;
window.__check = 0;
document.addEventListener('input', function() {
  if (!window.__firstKey) window.__firstKey = performance.now();
}, true);
new MutationObserver(function(changes, observer) {
  var host = document.getElementById('rect-host');
  if (host && !host.hasAttribute('data-pre') && host.firstChild && !window.__running)
    window.__running = performance.now();
  var check = document.getElementById('supply-check');
  if (check && !check.hidden && !window.__check) window.__check = performance.now();
  var box = document.querySelector('input:not([disabled])');
  if (!box) return;
  if (!window.__firstBox) window.__firstBox = performance.now();
  if (!(document.activeElement && document.activeElement.tagName === 'INPUT')) box.focus();
}).observe(document, {childList: true, subtree: true, attributes: true});
"""

# The stamps, once the first key is in and, in the calculator's page, the
# program runs (and the supply check shows, where the page carries it).
DONE = """return window.__firstKey && (window.__running || !document.getElementById('rect-host')) &&
    (window.__check || !document.getElementById('rect-check-wasm'))
    ? [window.__firstKey, window.__firstBox, window.__running, window.__check] : null;"""

PRESSES_A_CHECK = 20

BOUND_S = 60  # a page that never takes a key fails the run after this


def driver():
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    for arg in ("--headless=new", "--no-sandbox", "--disable-gpu", "--window-size=917,748",
                "--disable-extensions", "--no-first-run"):
        options.add_argument(arg)
    options.page_load_strategy = "none"
    return webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)


def key(d, kind):
    d.execute_cdp_cmd("Input.dispatchKeyEvent", {
        "type": kind, "key": "1", "code": "Digit1", "text": "1" if kind == "keyDown" else "",
        "windowsVirtualKeyCode": 49, "nativeVirtualKeyCode": 49})


def one_run(d, url):
    d.get("about:blank")
    deadline = time.monotonic() + BOUND_S
    while d.execute_script("return location.href") != "about:blank":
        if time.monotonic() > deadline:
            raise RuntimeError("about:blank did not open")
    d.get(url)
    presses = 0
    while time.monotonic() < deadline:
        key(d, "keyDown")
        key(d, "keyUp")
        presses += 1
        if presses % PRESSES_A_CHECK == 0 and d.execute_script("return location.href") == url:
            got = d.execute_script(DONE)
            if got:
                return got
    raise RuntimeError(f"{url}: no input took a key within {BOUND_S} s")


def main():
    runs = int(sys.argv[1])
    pages = [os.path.abspath(p) for p in sys.argv[2:]]
    urls = ["file://" + p for p in pages]
    d = driver()
    try:
        d.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": PROBE})
        for url in urls:  # one run each to warm the browser's caches
            one_run(d, url)
        times = [[] for _ in urls]
        for _ in range(runs):
            for i, url in enumerate(urls):
                times[i].append(one_run(d, url))
    finally:
        d.quit()
    medians = []
    for page, runs_of_page in zip(pages, times):
        keys = sorted(t[0] for t in runs_of_page)
        boxes = sorted(t[1] for t in runs_of_page)
        running = [t[2] for t in runs_of_page if t[2]]
        check = [t[3] for t in runs_of_page if t[3]]
        medians.append(statistics.median(keys))
        print(f"{os.path.basename(page):16} key accepted: median {medians[-1]:7.1f} ms, "
              f"min {keys[0]:7.1f}, max {keys[-1]:7.1f};  first box there: median "
              f"{statistics.median(boxes):7.1f} ms" +
              (f"; program running: median {statistics.median(running):7.1f} ms" if running else "") +
              (f"; check shown: median {statistics.median(check):7.1f} ms" if check else "") +
              f"   ({runs} runs)")
    if len(medians) == 2:
        print(f"ratio {os.path.basename(pages[0])} / {os.path.basename(pages[1])}: "
              f"{medians[0] / medians[1]:.2f} (medians of the key times)")


if __name__ == "__main__":
    main()

#!/usr/bin/python3
"""A large paste into the page's first input box, then a press: how long the
page is busy with each step, in headless Chromium, and where the time goes.

Each text is pasted (as the browser inserts a paste: one insertText) into the
voltage box with 5, 50 and 1 in the other boxes, then the button is pressed
with a mouse press and release. Reported, in ms: the paste (the box's input
event, which hands the text to the program), the press (until its handler
returns, the outputs filled), then the page's work queued after the press
(the supply check below the window), until the page runs a task again. The
profile of the page's script (Chromium's sampling profiler) names the
functions the time went to. Nothing here is a test: the figures depend on
the machine.

usage: bench/web/measure_paste.py [PAGE] [MB]   (default build-web/rectifier.html, 10)"""
import json
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests",
                                "web"))
import rectpage  # noqa: E402
from rectpage import Browser, CalculatorPage, wait_for  # noqa: E402

STEP = """
var done = arguments[arguments.length - 1], text = arguments[0];
var boxes = Array.from(document.querySelectorAll('#rect-host input.rect-edit'))
  .sort((a, b) => (a.rectBox[0] - b.rectBox[0]) || (a.rectBox[1] - b.rectBox[1])).slice(0, 4);
var button = document.querySelector('#rect-host button');
var box = boxes[0];
box.focus();
box.select();
var t0 = performance.now();
document.execCommand('insertText', false, text);
var t1 = performance.now();
var r = button.getBoundingClientRect(), at = {bubbles: true, cancelable: true, button: 0,
  clientX: r.left + 5, clientY: r.top + 5, view: window};
button.dispatchEvent(new MouseEvent('mousedown', at));
button.dispatchEvent(new MouseEvent('mouseup', at));
button.dispatchEvent(new MouseEvent('click', at));
var t2 = performance.now();
// Everything the press queued (the check runs in a task of its own) is over
// when a task queued after it runs.
setTimeout(function() {
  setTimeout(function() {
    var t3 = performance.now();
    var out = document.querySelector('#supply-check output[data-key="v_mean_V"]');
    done({paste: t1 - t0, press: t2 - t1, after: t3 - t2, length: box.value.length,
      outputs: boxes.map(b => b.value.length),
      results: Array.from(document.querySelectorAll('#rect-host input.rect-edit')).map(
        b => b.value.length > 40 ? b.value.length + ' chars' : b.value),
      check: out ? out.value : null});
  }, 0);
}, 0);
"""


def main():
    page = sys.argv[1] if len(sys.argv) > 1 else rectpage.page_path()
    mb = float(sys.argv[2]) if len(sys.argv) > 2 else 10
    size = int(mb * 1000 * 1000)
    texts = {
        "digits after the point": "12." + "0" * (size - 3),
        "letters after the number": "12" + "x" * (size - 2),
    }
    browser = Browser()
    d = browser.driver
    d.set_script_timeout(600)
    try:
        for name, text in texts.items():
            p = CalculatorPage(browser, path=page).wait_started()
            p.enter_inputs(["1", "5", "50", "1"])
            p.press()
            wait_for(lambda: p.outputs()[0] != "", 10, "a first press")
            d.execute_cdp_cmd("Profiler.enable", {})
            d.execute_cdp_cmd("Profiler.setSamplingInterval", {"interval": 1000})
            d.execute_cdp_cmd("Profiler.start", {})
            got = d.execute_async_script(STEP, text)
            profile = d.execute_cdp_cmd("Profiler.stop", {})["profile"]
            print("%s, %.1f MB: paste %.0f ms, press %.0f ms, then %.0f ms; box %d chars;"
                  " outputs %s; check v_mean %s" % (
                      name, len(text) / 1e6, got["paste"], got["press"], got["after"],
                      got["length"], got["results"][4:] if len(got["results"]) > 4 else
                      got["results"], got["check"]))
            print("  most samples (self time):", top_functions(profile))
    finally:
        browser.quit()


def top_functions(profile, count=6):
    nodes = {n["id"]: n for n in profile["nodes"]}
    self_time = {}
    deltas = profile.get("timeDeltas", [])
    for sample, delta in zip(profile.get("samples", []), deltas):
        frame = nodes[sample]["callFrame"]
        name = frame["functionName"] or "(anonymous)"
        self_time[name] = self_time.get(name, 0) + delta / 1000.0
    ranked = sorted(self_time.items(), key=lambda kv: -kv[1])
    return ", ".join("%s %.0f ms" % (n, t) for n, t in ranked[:count]
                     if n not in ("(idle)", "(program)"))


if __name__ == "__main__":
    main()

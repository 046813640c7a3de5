#!/usr/bin/python3
"""A large paste into the page's first input box, then a press: how long the
page is busy with each step, in headless Chromium, and where the time goes.

Each text is put on the clipboard and pasted with Ctrl+V (the browser's
paste command) into the voltage box, with 5, 50 and 1 in the other boxes,
then the button is pressed with a mouse press and release, and a digit is
typed at the end of the box. Reported, in ms: the paste, from its key until
the page has painted and runs a task again; the press, until its handler
returns (the outputs filled); then until the page has painted and run a task
again (the supply check below the window runs in a task of its own); the
digit, from its key until the page has painted and runs a task again. The profile of the page's script (Chromium's
sampling profiler) names the functions the time went to; "(program)" is the
browser's own work. Nothing here is a test: the figures depend on the
machine.

usage: bench/web/measure_paste.py [PAGE] [MB]   (default build-web/rectifier.html, 10)"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests",
                                "web"))
import rectpage  # noqa: E402
from rectpage import Browser, CalculatorPage, wait_for  # noqa: E402

# Focuses the voltage box, selects its text and stamps the paste's key.
PREPARE = """
var boxes = Array.from(document.querySelectorAll('#rect-host input.rect-edit'))
  .sort((a, b) => (a.rectBox[0] - b.rectBox[0]) || (a.rectBox[1] - b.rectBox[1])).slice(0, 4);
var box = boxes[0];
box.focus();
box.select();
window.__paste = {};
box.addEventListener('keydown', () => { window.__paste.down = performance.now(); },
  {capture: true, once: true});
"""

# After the page has painted the next frame and run a task: how long since
# the paste's key, then the press (mouse press and release on the button),
# until the same.
PRESS = """
var done = arguments[arguments.length - 1], t = window.__paste;
function settled(then) { requestAnimationFrame(() => setTimeout(then, 0)); }
settled(function() {
  t.pasted = performance.now();
  var boxes = Array.from(document.querySelectorAll('#rect-host input.rect-edit'))
    .sort((a, b) => (a.rectBox[0] - b.rectBox[0]) || (a.rectBox[1] - b.rectBox[1]));
  var button = document.querySelector('#rect-host button'), r = button.getBoundingClientRect();
  var at = {bubbles: true, cancelable: true, button: 0, clientX: r.left + 5, clientY: r.top + 5,
    view: window};
  var t1 = performance.now();
  button.dispatchEvent(new MouseEvent('mousedown', at));
  button.dispatchEvent(new MouseEvent('mouseup', at));
  button.dispatchEvent(new MouseEvent('click', at));
  var t2 = performance.now();
  settled(function() {
    var out = document.querySelector('#supply-check output[data-key="v_mean_V"]');
    done({paste: t.pasted - t.down, press: t2 - t1, after: performance.now() - t2,
      length: boxes[0].value.length, results: boxes.slice(4).map(b => b.value),
      state: (document.getElementById('supply-check-state') || {}).textContent});
  });
});
"""

# The box focused with the caret at its end, and the digit's key stamped.
TYPE_PREPARE = """
var box = Array.from(document.querySelectorAll('#rect-host input.rect-edit'))
  .sort((a, b) => (a.rectBox[0] - b.rectBox[0]) || (a.rectBox[1] - b.rectBox[1]))[0];
box.focus();
box.setSelectionRange(box.value.length, box.value.length);
window.__typed = {box: box};
box.addEventListener('keydown', () => { window.__typed.down = performance.now(); },
  {capture: true, once: true});
"""

TYPED = """
var done = arguments[arguments.length - 1], t = window.__typed;
requestAnimationFrame(() => setTimeout(function() {
  done({typed: performance.now() - t.down, length: t.box.value.length});
}, 0));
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
    d.execute_cdp_cmd("Browser.grantPermissions",
                      {"permissions": ["clipboardReadWrite", "clipboardSanitizedWrite"]})
    try:
        for name, text in texts.items():
            p = CalculatorPage(browser, path=page).wait_started()
            p.enter_inputs(["1", "5", "50", "1"])
            p.press()
            wait_for(lambda: p.outputs()[0] != "", 10, "a first press")
            copied = d.execute_async_script(
                "var done = arguments[1]; navigator.clipboard.writeText(arguments[0])"
                ".then(() => done(''), e => done(String(e)));", text)
            if copied:
                sys.exit("measure_paste.py: the clipboard refused the text: " + copied)
            p.js(PREPARE)
            d.execute_cdp_cmd("Profiler.enable", {})
            d.execute_cdp_cmd("Profiler.setSamplingInterval", {"interval": 1000})
            d.execute_cdp_cmd("Profiler.start", {})
            # Ctrl+V as the keyboard gives it: the browser's paste command.
            key = {"key": "v", "code": "KeyV", "modifiers": 2, "windowsVirtualKeyCode": 86}
            d.execute_cdp_cmd("Input.dispatchKeyEvent",
                              dict(key, type="keyDown", commands=["paste"]))
            d.execute_cdp_cmd("Input.dispatchKeyEvent", dict(key, type="keyUp"))
            got = d.execute_async_script(PRESS)
            p.js(TYPE_PREPARE)
            d.execute_cdp_cmd("Input.dispatchKeyEvent", {"type": "keyDown", "key": "5",
                                                         "code": "Digit5", "text": "5",
                                                         "windowsVirtualKeyCode": 53})
            d.execute_cdp_cmd("Input.dispatchKeyEvent", {"type": "keyUp", "key": "5",
                                                         "code": "Digit5",
                                                         "windowsVirtualKeyCode": 53})
            typed = d.execute_async_script(TYPED)
            profile = d.execute_cdp_cmd("Profiler.stop", {})["profile"]
            print("%s, %.1f MB: paste %.0f ms, press %.0f ms, then %.0f ms, a digit typed"
                  " %.0f ms (each until the next frame); box %d chars, then %d; outputs %s;"
                  " check: %s" % (
                      name, len(text) / 1e6, got["paste"], got["press"], got["after"],
                      typed["typed"], got["length"], typed["length"], got["results"],
                      got["state"]))
            print("  script, most samples (self time):", top_functions(profile))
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

#!/usr/bin/python3
"""The page on any screen. At least as wide as the window (917 CSS px) the
window is the designed one, centred on whole pixels, every control where the
layout table puts it and its pixels the same at every such width. Narrower
(a phone, a laptop at 200 % zoom) the same controls stand in one column: the
title, each caption with its box and unit on a row, the button, the results,
the schematic, the credit line; boxes at least 44 px high, text at least
16 px, nothing overlapping and nothing beyond the viewport's width, while the
Tab order and the worked results stay the design's. On paper the page shows
the inputs, the results and the schematic, not the button nor the end bar."""
import base64

import rectpage
from rectpage import BrowserTest, CalculatorPage, INPUTS, OUTPUTS, wait_for
from selenium.webdriver.common.keys import Keys

# The rows of the narrow layout, top to bottom.
ROWS = [["LabelTitle"]] + [["Label" + n[4:], n, "Unit" + n[4:]] for n in INPUTS] + \
    [["ButtonCalc"]] + [["Label" + n[4:], n, "Unit" + n[4:]] for n in OUTPUTS] + \
    [["Schematic"], ["LabelCredit"]]
# name, CSS width and height, device pixels per CSS pixel, a phone (touch,
# the viewport meta in force).
NARROW = [
    ("phone 390 x 844", 390, 844, 3, True),
    ("small phone 320 x 568", 320, 568, 2, True),
    ("1366 x 768 at 200 % zoom", 683, 384, 2, False),
    ("one pixel short of the window", 916, 700, 1, False),
]
WIDE = [917, 1000, 1366, 1920]
TAB_ORDER = ["EditRipple", "EditFrequency", "EditCurrent", "EditVoltage", "ButtonCalc",
             "EditCapacitance", "EditDiodeCurrent", "EditDiodeVoltage", "EditCapacitorVoltage"]
WORKED = (["12", "5", "50", "1"], ["18", "1.45", "5307.85562632696", "15.6"])

RECTS = """
return arguments[0].map(e => { var r = e.getBoundingClientRect(), s = getComputedStyle(e);
  return {left: r.left, top: r.top, right: r.right, bottom: r.bottom, height: r.height,
          font: parseFloat(s.fontSize), display: s.display}; });"""


class ScreenTest(BrowserTest):
    def screen(self, width, height, scale=1, mobile=False):
        d = self.browser.driver
        d.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
            "width": width, "height": height, "deviceScaleFactor": scale, "mobile": mobile})
        d.execute_cdp_cmd("Emulation.setTouchEmulationEnabled",
                          {"enabled": mobile, "maxTouchPoints": 5 if mobile else 1})
        self.addCleanup(d.execute_cdp_cmd, "Emulation.clearDeviceMetricsOverride", {})
        self.addCleanup(d.execute_cdp_cmd, "Emulation.setTouchEmulationEnabled", {"enabled": False})

    def rects(self, page, names):
        got = page.js(RECTS, [page.element(n) for n in names])
        return dict(zip(names, got))

    def test_narrow_screens_show_one_column(self):
        names = [n for row in ROWS for n in row]
        for label, width, height, scale, mobile in NARROW:
            with self.subTest(label):
                self.screen(width, height, scale, mobile)
                p = CalculatorPage(self.browser).wait_started()
                # The viewport is the device's own width, not a desktop's.
                self.assertEqual(p.js("return innerWidth"), width)
                view = p.js("return document.documentElement.clientWidth")
                self.assertLessEqual(p.js("return document.documentElement.scrollWidth"), view)
                r = self.rects(p, names)
                for n in names:
                    self.assertGreaterEqual(r[n]["left"], 0, n)
                    self.assertLessEqual(r[n]["right"], view, n)
                    self.assertGreaterEqual(r[n]["font"] if n != "Schematic" else 16, 16, n)
                    if n.startswith(("Edit", "Button")):
                        self.assertGreaterEqual(r[n]["height"], 44, n)
                # Each row's controls side by side in reading order, each row
                # below the one before.
                above = 0
                for row in ROWS:
                    top = min(r[n]["top"] for n in row)
                    self.assertGreaterEqual(top, above, row[0])
                    above = max(r[n]["bottom"] for n in row)
                    for a, b in zip(row, row[1:]):
                        self.assertLessEqual(r[a]["right"], r[b]["left"], (a, b))
                    mid = (r[row[-1]]["top"] + r[row[-1]]["bottom"]) / 2
                    for n in row:
                        self.assertTrue(r[n]["top"] <= mid <= r[n]["bottom"], (n, row))
                for i, a in enumerate(names):
                    for b in names[i + 1:]:
                        ra, rb = r[a], r[b]
                        apart = (ra["right"] <= rb["left"] or rb["right"] <= ra["left"] or
                                 ra["bottom"] <= rb["top"] or rb["bottom"] <= ra["top"])
                        self.assertTrue(apart, "%s overlaps %s" % (a, b))
                self.assert_quiet(p)

    def test_narrow_screen_keeps_tab_order_and_results(self):
        self.screen(390, 844, 3, True)
        p = CalculatorPage(self.browser).wait_started()
        seen = [p.focused_name()]
        for _ in TAB_ORDER:
            p.keys(Keys.TAB)
            seen.append(p.focused_name())
        self.assertEqual(seen, TAB_ORDER + TAB_ORDER[:1])
        p.enter_inputs(WORKED[0])
        p.press()
        wait_for(lambda: p.outputs() == WORKED[1], 10, "the worked results")
        self.assert_quiet(p)

    def window_shot(self, p):
        """The window's rectangle as PNG bytes, with no box focused (a caret
        blinks)."""
        p.js("document.activeElement.blur()")
        box = p.js("var r = document.querySelector('#rect-host .rect-window')"
                   ".getBoundingClientRect(); return [r.left, r.top, r.width, r.height];")
        shot = p.d.execute_cdp_cmd("Page.captureScreenshot", {"format": "png", "clip": {
            "x": box[0], "y": box[1], "width": box[2], "height": box[3], "scale": 1}})
        return base64.b64decode(shot["data"])

    def test_wide_screens_show_the_designed_window_centred(self):
        table = rectpage.layout()
        first = None
        for width in WIDE:
            with self.subTest(width=width):
                self.screen(width, 900)
                p = CalculatorPage(self.browser).wait_started()
                # The window needs 917 px of page: a scrollbar that takes
                # room of its own (the supply check makes the page taller
                # than the screen) needs that much more screen.
                bar = p.js("return innerWidth - document.documentElement.clientWidth")
                if width == WIDE[0] and bar:
                    self.screen(width + bar, 900)
                    p = CalculatorPage(self.browser).wait_started()
                p.enter_inputs(WORKED[0])
                p.press()
                wait_for(lambda: p.outputs() == WORKED[1], 10, "the worked results")
                view = p.js("return document.documentElement.clientWidth")
                win = p.js("var r = document.querySelector('#rect-host .rect-window')"
                           ".getBoundingClientRect(); return [r.left, r.top, r.width, r.height];")
                self.assertEqual(win, [max(0, (view - 917) // 2), 0, 917, 748])
                for name, (kind, left, top, w, h) in table.items():
                    got = p.js("var r = arguments[0].getBoundingClientRect();"
                               "return [r.left, r.top, r.width, r.height];", p.element(name))
                    self.assertEqual(got[:2], [win[0] + left, top], name)
                    if kind != "Label":
                        self.assertEqual(got[2:], [w, h], name)
                shot = self.window_shot(p)
                if first is None:
                    first = shot
                else:
                    self.assertTrue(shot == first, "the window's pixels differ at %d px" % width)
                self.assert_quiet(p)

    def test_print_shows_inputs_results_and_schematic_not_the_button(self):
        d = self.browser.driver
        p = CalculatorPage(self.browser).wait_started()
        p.enter_inputs(WORKED[0])
        p.press()
        wait_for(lambda: p.outputs() == WORKED[1], 10, "the worked results")
        p.wait_check_shown()
        # The end bar shows (as after the program ended): paper leaves it out.
        p.js("document.getElementById('rect-ended').hidden = false")
        d.execute_cdp_cmd("Emulation.setEmulatedMedia", {"media": "print"})
        self.addCleanup(d.execute_cdp_cmd, "Emulation.setEmulatedMedia", {"media": ""})
        shown = [n for row in ROWS for n in row if n != "ButtonCalc"]
        r = self.rects(p, shown + ["ButtonCalc"])
        for n in shown:
            self.assertNotEqual(r[n]["display"], "none", n)
            self.assertGreater(r[n]["bottom"] - r[n]["top"], 0, n)
        self.assertEqual(r["ButtonCalc"]["display"], "none")
        self.assertEqual(p.js("return getComputedStyle(document.getElementById('rect-ended'))"
                              ".display"), "none")
        check = p.js("var s = document.getElementById('supply-check');"
                     "return s ? getComputedStyle(s).display : null")
        self.assertNotEqual(check, "none")
        # The page prints (to PDF here).
        pdf = d.execute_cdp_cmd("Page.printToPDF", {"printBackground": False})
        self.assertTrue(base64.b64decode(pdf["data"]).startswith(b"%PDF"))
        self.assert_quiet(p)


if __name__ == "__main__":
    rectpage.main()

#!/usr/bin/python3
"""The page's structure as assistive technology reads it: a main landmark
holding the window; the window a group named by its title, with no
application role; the title caption the page's one level-1 heading; the
schematic a picture named by its description; every box showing its focus
by an outline outside it, which moves nothing. axe-core (the pinned copy that
scripts/deps.sh --web fetches) finds no violation on the page as it starts,
with the report box of an overflow open, after the program ended, and on
a phone's screen."""
import os

import rectpage
from rectpage import BrowserTest, CalculatorPage, INPUTS, OUTPUTS, wait_for
from selenium.webdriver.common.keys import Keys

AXE_VERSION = "4.14.1"
AXE = os.path.join(rectpage.ROOT, ".cache", "npm", "axe-core-" + AXE_VERSION, "axe.min.js")
TITLE = "Расчёт выпрямителя"
WORKED = (["12", "5", "50", "1"], ["18", "1.45", "5307.85562632696", "15.6"])

# Chromium's own accessibility tree: role and name of the nodes that matter.
AX_NODES = """
var win = document.querySelector('#rect-host .rect-window');
return {main: !!document.querySelector('main #rect-host'),
        applications: document.querySelectorAll('[role=application]').length,
        headings: Array.from(document.querySelectorAll('h1, [role=heading][aria-level="1"]'))
          .map(e => e.textContent),
        window: win.getAttribute('role'),
        windowName: (win.getAttribute('aria-labelledby') || '').split(' ').map(
          id => document.getElementById(id).textContent).join(' ') || win.getAttribute('aria-label'),
        picture: [win.querySelector('canvas').getAttribute('role'),
                  win.querySelector('canvas').getAttribute('aria-label')]};"""


class StructureTest(BrowserTest):
    def axe_violations(self, page):
        """axe-core's violations on the page as it is: rule, impact and the
        elements concerned."""
        # A missing copy is a broken set-up, not a reason to skip.
        self.assertTrue(os.path.exists(AXE), AXE + " is missing (scripts/deps.sh --web fetches it)")
        with open(AXE, encoding="utf-8") as f:
            page.js(f.read() + "\n;window.axe = axe;")
        self.assertEqual(page.js("return axe.version"), AXE_VERSION)
        return page.d.execute_async_script(
            "var done = arguments[arguments.length - 1];"
            "axe.run(document, {resultTypes: ['violations']}).then(r => done(r.violations.map("
            " v => [v.id, v.impact, v.nodes.map(n => n.target.join(' '))])),"
            " e => done([['axe failed', String(e), []]]));")

    def assert_worked_row_clean(self, p):
        """The worked row computed, the supply check shown, and then no
        violation and nothing in the console."""
        p.enter_inputs(WORKED[0])
        p.press()
        wait_for(lambda: p.outputs() == WORKED[1], 10, "the worked results")
        p.wait_check_shown()
        self.assertEqual(self.axe_violations(p), [])
        self.assert_quiet(p)

    def test_landmark_heading_group_and_picture(self):
        p = CalculatorPage(self.browser).wait_started()
        got = p.js(AX_NODES)
        self.assertTrue(got["main"])
        self.assertEqual(got["applications"], 0)
        self.assertEqual(got["headings"], [TITLE])
        self.assertEqual((got["window"], got["windowName"]), ("group", TITLE))
        self.assertEqual(got["picture"][0], "img")
        self.assertIn("выпрямителя", got["picture"][1])
        # The same as the page came with it, before the program took it over.
        with open(rectpage.page_path(), encoding="utf-8") as f:
            html = f.read()
        self.assertIn('role="heading" aria-level="1"', html)
        self.assertIn('role="img" aria-label="Схема', html)
        self.assertNotIn('role="application"', html)
        self.assert_quiet(p)

    def test_focus_outline_outside_the_box_moves_nothing(self):
        p = CalculatorPage(self.browser).wait_started()
        rects = ("return Array.from(document.querySelectorAll('#rect-host *')).map(e => {"
                 " var r = e.getBoundingClientRect(); return [e.id, r.left, r.top, r.width,"
                 " r.height]; })")
        p.js("document.activeElement.blur()")
        before = p.js(rects)
        for name in INPUTS + OUTPUTS:
            with self.subTest(name):
                p.click(name)
                self.assertEqual(p.focused_name(), name)
                style = p.js("var s = getComputedStyle(document.activeElement);"
                             "return [s.outlineStyle, parseFloat(s.outlineWidth),"
                             " parseFloat(s.outlineOffset)];")
                self.assertNotEqual(style[0], "none")
                self.assertGreaterEqual(style[1], 2)
                self.assertGreaterEqual(style[2], 0)  # outside the box's edge
                self.assertEqual(p.js(rects), before)
        self.assert_quiet(p)

    def test_axe_finds_no_violation(self):
        overflow = [r for r in rectpage.golden_rows() if r[4] == "ERROR"][0][:4]
        p = CalculatorPage(self.browser).wait_started()
        self.assert_worked_row_clean(p)
        p.enter_inputs(overflow)
        p.press()
        wait_for(p.box, 10, "the report box")
        with self.subTest("the report box open"):
            self.assertEqual(self.axe_violations(p), [])
        p.d.find_element(p.By.ID, "rect-box-ok").send_keys(Keys.ENTER)
        wait_for(p.exit_code, 10, "the ended state")
        with self.subTest("the program ended"):
            self.assertEqual(self.axe_violations(p), [])
        self.assert_quiet(p)

    def test_axe_finds_no_violation_on_a_phone(self):
        d = self.browser.driver
        d.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
            "width": 390, "height": 844, "deviceScaleFactor": 3, "mobile": True})
        self.addCleanup(d.execute_cdp_cmd, "Emulation.clearDeviceMetricsOverride", {})
        p = CalculatorPage(self.browser).wait_started()
        self.assert_worked_row_clean(p)


if __name__ == "__main__":
    rectpage.main()

#!/usr/bin/python3
"""The shared key-rule table (tests/toolkit/shared/KeyRuleTable.h) against the web
backend: keyprobe.html shows the table's window and hands out the rows and
its event log (window.keyprobe); for each row the test puts the focus where
the row starts, presses the row's keys through the browser as a user would,
and compares the log with the row's expected one. The rows and their
expected logs come from the probe, so they are the ones the headless, FLTK
and Win32 backends are held to."""
import os
import sys

# The page object and the browser set-up live with the page tests.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "web"))
import rectpage  # noqa: E402
from rectpage import BrowserTest, wait_for
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.keys import Keys

# Virtual-key codes and shift bits of toolkit/Values.h.
NAMED = {9: Keys.TAB, 13: Keys.ENTER, 27: Keys.ESCAPE, 32: Keys.SPACE,
         37: Keys.LEFT, 38: Keys.UP, 39: Keys.RIGHT, 40: Keys.DOWN}
NAMED.update({112 + n: getattr(Keys, "F%d" % (n + 1)) for n in range(12)})
SHIFT, CTRL, ALT = 0x04, 0x08, 0x20


def probe_path():
    return os.path.join(os.environ.get("RECT_WEB_BUILD", os.path.join(rectpage.ROOT, "build-web")),
                        "keyprobe.html")


def keystroke(key):
    """What WebDriver sends for one key of a row, or (None, why not)."""
    vk, ch, shift = key["vk"], key["ch"], key["shift"]
    if shift & ALT:
        # Alt with a key is the browser's and the window manager's (menus,
        # closing the window); a page is not sure to see it at all.
        return None, "Alt+key belongs to the browser, not the page"
    if vk in NAMED:
        return NAMED[vk], None
    if (65 <= vk <= 90 or 48 <= vk <= 57) and ch:
        return chr(ch), None
    return None, "no WebDriver key for virtual key %d" % vk


class KeyRulesTest(BrowserTest):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.d = cls.browser.driver
        cls.d.get("file://" + os.path.abspath(probe_path()))
        wait_for(lambda: cls.d.execute_script(
            "return !!window.keyprobe && !!document.querySelector('#rect-host .rect-window')"
            " && document.querySelector('#rect-host .rect-window').style.display !== 'none';"),
            what="the key-rule window")
        cls.rows = cls.d.execute_script("return keyprobe.rows();")

    def js(self, script, *args):
        return self.d.execute_script(script, *args)

    def press(self, strokes):
        chain = ActionChains(self.d)
        for stroke, shift in strokes:
            mods = [m for bit, m in ((SHIFT, Keys.SHIFT), (CTRL, Keys.CONTROL)) if shift & bit]
            for m in mods:
                chain.key_down(m)
            chain.send_keys(stroke)
            for m in reversed(mods):
                chain.key_up(m)
        chain.perform()

    def test_the_probe_has_the_table(self):
        self.assertGreater(len(self.rows), 0)
        for row in self.rows:
            self.assertTrue(row["name"] and row["start"] and row["keys"] and row["expected"], row)

    def test_every_row_leaves_its_expected_log(self):
        for i, row in enumerate(self.rows):
            with self.subTest(row=row["name"]):
                strokes, why = [], None
                for key in row["keys"]:
                    stroke, why = keystroke(key)
                    if stroke is None:
                        break
                    strokes.append((stroke, key["shift"]))
                if why:
                    self.skipTest(why)
                wait_for(lambda: self.js("return keyprobe.focus(arguments[0]);", i), 10,
                         "the focus on " + row["start"])
                self.assertTrue(self.js("return keyprobe.begin(arguments[0]);", i))
                self.press(strokes)
                # The marker goes behind whatever the keys posted to the loop.
                self.js("keyprobe.end();")
                log = wait_for(lambda: (lambda l: l["ended"] and l)(self.js(
                    "return keyprobe.log();")), 10, "the end of row " + row["name"])
                self.assertEqual(log["log"], row["expected"])


if __name__ == "__main__":
    if os.path.exists(rectpage.CHROMIUM) and not os.path.exists(probe_path()):
        print("FAIL: no probe page at " + probe_path())
        sys.exit(1)
    rectpage.main()

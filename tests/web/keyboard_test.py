#!/usr/bin/python3
"""The keyboard in the page behaves as in the Linux window: Tab walks the
boxes and the button in creation order and wraps, typing no character;
Space presses the focused button; Enter presses nothing (there is no default
button); arrows, page keys and Escape never move the focus. Copy and paste
are the browser's own."""

import rectpage
from rectpage import BrowserTest, CalculatorPage, wait_for
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.keys import Keys

# Creation order of the tab stops (app/Layout.h), with what each holds after
# the inputs 12, 5, 50, 1 and one press.
WALK = [
    ("EditRipple", "5"),
    ("EditFrequency", "50"),
    ("EditCurrent", "1"),
    ("EditVoltage", "12"),
    ("ButtonCalc", None),
    ("EditCapacitance", "5307.85562632696"),
    ("EditDiodeCurrent", "1.45"),
    ("EditDiodeVoltage", "18"),
    ("EditCapacitorVoltage", "15.6"),
]


class KeyboardTest(BrowserTest):
    def setUp(self):
        self.page = CalculatorPage(self.browser).wait_started()

    def test_first_focus_and_tab_order_both_ways(self):
        p = self.page
        self.assertEqual(p.focused_name(), "EditRipple")
        p.enter_inputs(["12", "5", "50", "1"])
        p.click("EditRipple")
        for name, _ in WALK[1:] + WALK[:1]:  # forward, wrapping to the first
            p.keys(Keys.TAB)
            wait_for(lambda: p.focused_name() == name, 10, "focus on " + name)
        for name, _ in reversed(WALK):  # backward from the first: the last, then on down
            ActionChains(p.d).key_down(Keys.SHIFT).send_keys(Keys.TAB).key_up(Keys.SHIFT).perform()
            wait_for(lambda: p.focused_name() == name, 10, "focus back on " + name)
        # No Tab left a character behind.
        self.assertEqual([p.value(n) for n in ("EditVoltage", "EditRipple", "EditFrequency",
                                               "EditCurrent")], ["12", "5", "50", "1"])

    def test_space_presses_the_focused_button_and_enter_does_not(self):
        p = self.page
        p.enter_inputs(["12", "5", "50", "1"])
        p.click("EditVoltage")
        p.keys(Keys.TAB)  # the button follows the voltage box
        wait_for(lambda: p.focused_name() == "ButtonCalc", 10, "focus on the button")
        p.keys(Keys.ENTER)
        p.click("EditVoltage")
        self.assertEqual(p.outputs(), ["", "", "", ""])  # Enter pressed nothing
        p.keys(Keys.TAB)
        wait_for(lambda: p.focused_name() == "ButtonCalc", 10, "focus on the button")
        p.keys(Keys.SPACE)
        wait_for(lambda: p.outputs() == [w[1] for w in (WALK[7], WALK[6], WALK[5], WALK[8])],
                 10, "the results of a press by Space")
        self.assertEqual(p.focused_name(), "ButtonCalc")

    def test_arrows_page_keys_and_escape_keep_the_focus(self):
        p = self.page
        p.enter_inputs(["12", "5", "50", "1"])
        p.click("EditFrequency")
        for key in (Keys.DOWN, Keys.UP, Keys.RIGHT, Keys.LEFT, Keys.PAGE_DOWN, Keys.PAGE_UP,
                    Keys.END, Keys.HOME, Keys.ESCAPE):
            with self.subTest(key=repr(key)):
                p.keys(key)
                self.assertEqual(p.focused_name(), "EditFrequency")
                self.assertEqual(p.value("EditFrequency"), "50")
        self.assertIsNone(p.exit_code())

    def test_copy_and_paste_are_the_browsers_own(self):
        p = self.page
        p.type_into("EditVoltage", "220")
        ActionChains(p.d).key_down(Keys.CONTROL).send_keys("a").send_keys("c") \
            .key_up(Keys.CONTROL).perform()
        p.type_into("EditCurrent", "")
        ActionChains(p.d).key_down(Keys.CONTROL).send_keys("v").key_up(Keys.CONTROL).perform()
        wait_for(lambda: p.value("EditCurrent") == "220", 10, "the pasted text")
        # The program reads what the browser pasted.
        p.type_into("EditRipple", "10")
        p.type_into("EditFrequency", "50")
        p.press()
        wait_for(lambda: p.value("EditDiodeCurrent") == "319", 10, "1.45 x the pasted current")


if __name__ == "__main__":
    rectpage.main()

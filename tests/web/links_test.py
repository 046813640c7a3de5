#!/usr/bin/python3
"""The address keeps the inputs: each press writes the four input texts into
the fragment (#U=..&p=..&f=..&I=.., percent-encoded, a text over 64
characters left out) without a new history entry; a page opened with such a
fragment types them in and presses the button as soon as the program runs,
before what the user did meanwhile; any other fragment is left alone; "Start
again" keeps the fragment and drops the information switch; a new fragment
given to the open page is opened as well."""
import urllib.parse

import rectpage
from rectpage import BrowserTest, CalculatorPage, HOLD_BACK, INPUTS, open_with_script, wait_for
from selenium.webdriver.common.keys import Keys

KEYS = ["U", "p", "f", "I"]  # of the boxes in INPUTS' order


def fragment(texts):
    return "#" + "&".join(k + "=" + urllib.parse.quote(t, safe="") for k, t in zip(KEYS, texts))


class LinksTest(BrowserTest):
    def hash(self, p):
        return p.js("return location.hash")

    def test_each_press_writes_the_inputs_into_the_address(self):
        long64, long65 = "1" * 64, "1" * 65
        cases = {
            "plain numbers": (["12", "5", "50", "1"], "#U=12&p=5&f=50&I=1"),
            "a decimal comma, as typed": (["12,5", "5", "50", "1"], "#U=12%2C5&p=5&f=50&I=1"),
            "empty, spaces and Cyrillic": (["", "5 В", "50", "1"],
                                           "#U=&p=5%20%D0%92&f=50&I=1"),
            "64 characters kept, 65 left out": ([long64, "5", long65, "1"],
                                                "#U=" + long64 + "&p=5&I=1"),
        }
        p = CalculatorPage(self.browser).wait_started()
        entries = p.js("return history.length")
        for case, (texts, expected) in cases.items():
            with self.subTest(case):
                p.enter_inputs(texts)
                self.assertNotEqual(self.hash(p), expected)  # typing alone writes nothing
                p.press()
                wait_for(lambda: self.hash(p) == expected, 10, "the address " + expected)
        # Space on the focused button is a press as well.
        p.enter_inputs(["12", "5", "50", "2"])
        p.element("ButtonCalc").send_keys(Keys.SPACE)
        wait_for(lambda: self.hash(p) == "#U=12&p=5&f=50&I=2", 10, "the address after Space")
        self.assertEqual(p.js("return history.length"), entries)

    def test_a_page_opened_with_the_inputs_computes_them(self):
        rows = [r for r in rectpage.golden_rows() if r[4] != "ERROR"]
        picked = rows[:3] + rows[500::900]
        picked += [r for r in rows if "," in "".join(r[:4])][:1]
        for row in picked:
            with self.subTest(inputs=row[:4]):
                self.browser.driver.get("about:blank")
                p = CalculatorPage(self.browser, fragment(row[:4])).wait_started()
                self.assertEqual([p.value(n) for n in INPUTS], row[:4])
                wait_for(lambda: p.outputs() == row[4:8], 10, "the results " + str(row[4:8]))
                self.assertEqual(p.focused_name(), "EditRipple")  # where the program put it
                self.assertIsNone(p.exit_code())
        # Keys left out keep their boxes as the program shows them; the
        # press then writes all four.
        self.browser.driver.get("about:blank")
        p = CalculatorPage(self.browser, "#U=12&I=1").wait_started()
        wait_for(lambda: self.hash(p) == "#U=12&p=&f=&I=1", 10, "the press")
        self.assertEqual([p.value(n) for n in INPUTS], ["12", "", "", "1"])

    def test_other_fragments_are_left_alone(self):
        for text in ("#U=12&x=5", "#U=12&U=13", "#U=12&&p=5", "#U", "#u=12", "#U=%E0%A4%A",
                     "#U=%FF", "#U=" + "1" * 65, "#results", "#"):
            with self.subTest(fragment=text):
                self.browser.driver.get("about:blank")
                p = CalculatorPage(self.browser, text).wait_started()
                # The program has taken the window over: a press from the
                # fragment would have been made by now.
                self.assertEqual([p.value(n) for n in INPUTS], ["", "", "", ""])
                self.assertEqual(p.outputs(), ["", "", "", ""])
                self.assertEqual(self.hash(p), "" if text == "#" else text)
                # The calculator works as ever, and its press takes the address.
                p.enter_inputs(["12", "5", "50", "1"])
                p.press()
                wait_for(lambda: self.hash(p) == "#U=12&p=5&f=50&I=1", 10, "the address")

    def test_a_new_fragment_in_the_open_page_is_opened(self):
        p = CalculatorPage(self.browser).wait_started()
        p.enter_inputs(["12", "5", "50", "1"])
        p.press()
        wait_for(lambda: p.outputs() == ["18", "1.45", "5307.85562632696", "15.6"], 10,
                 "the first results")
        rows = [r for r in rectpage.golden_rows() if r[4] != "ERROR"]
        # A fragment typed into the address of the open page: the page
        # computes its inputs; another fragment leaves the page as it was.
        # (The test's own listener hears each change after the page's.)
        p.js("window.__heard = 0; addEventListener('hashchange', () => window.__heard++);")
        last = (["12", "5", "50", "1"], ["18", "1.45", "5307.85562632696", "15.6"])
        for text, row in [(fragment(rows[7][:4]), rows[7]), ("#results", None),
                          (fragment(rows[400][:4]), rows[400]), ("#U=1&x=2", None)]:
            with self.subTest(fragment=text):
                heard = p.js("return window.__heard;")
                p.js("location.hash = arguments[0];", text)
                wait_for(lambda: p.js("return window.__heard;") == heard + 1, 10, "the change")
                if row:
                    last = (row[:4], row[4:8])
                self.assertEqual([p.value(n) for n in INPUTS], last[0])
                self.assertEqual(p.outputs(), last[1])
                self.assertIsNone(p.exit_code())
        # One that overflows: the report box, then the program's end. While
        # the box shows and once the program has ended, a new fragment
        # changes nothing.
        p.js("location.hash = arguments[0];", fragment(["1e309", "5", "50", "1"]))
        wait_for(p.box, 10, "the report box")
        for state, row in (("the report box", rows[9]), ("the end", rows[11])):
            with self.subTest(state):
                heard = p.js("return window.__heard;")
                p.js("location.hash = arguments[0];", fragment(row[:4]))
                wait_for(lambda: p.js("return window.__heard;") == heard + 1, 10, "the change")
                self.assertEqual([p.value(n) for n in INPUTS], ["1e309", "5", "50", "1"])
                if state == "the report box":
                    p.d.find_element(p.By.ID, "rect-box-ok").click()
                    self.assertEqual(wait_for(p.exit_code, 10, "the ended state"), "1")

    def test_the_inputs_go_in_before_what_the_user_did_meanwhile(self):
        d = self.browser.driver
        d.get("about:blank")
        p = open_with_script(self.browser, HOLD_BACK, "#U=12&p=5&f=50&I=1")
        # The page's copy of the window shows them at once.
        self.assertFalse(p.js("return !!window.Module && !!Module.calledRun"))
        self.assertEqual([p.value(n) for n in INPUTS], ["12", "5", "50", "1"])
        # Meanwhile the user goes on to the next box and types there (held
        # by the page): handed over first, that would change the press.
        p.keys(Keys.TAB, "9")
        p.js("window.__letGo()")
        p.wait_started()
        wait_for(lambda: "9" in p.value("EditFrequency"), 10, "the held typing")
        self.assertEqual(p.outputs(), ["18", "1.45", "5307.85562632696", "15.6"])
        self.assertEqual(self.hash(p), "#U=12&p=5&f=50&I=1")
        self.assertEqual(p.focused_name(), "EditFrequency")

    def test_start_again_keeps_the_inputs_and_leaves_the_information_switch(self):
        p = CalculatorPage(self.browser, "?ih#U=12&p=5&f=50&I=1")
        wait_for(p.box, 30, "the information box")
        p.d.find_element(p.By.ID, "rect-box-ok").click()
        self.assertEqual(wait_for(p.exit_code, 10, "the ended state"), "0")
        p.d.find_element(p.By.ID, "rect-restart").click()
        wait_for(lambda: p.js("return location.search") == "", 30, "the page without ?ih")
        p.wait_started()
        self.assertTrue(p.js("return location.href").endswith("/rectifier.html#U=12&p=5&f=50&I=1"))
        wait_for(lambda: p.outputs() == ["18", "1.45", "5307.85562632696", "15.6"], 10,
                 "the results")
        self.assertIsNone(p.box())


if __name__ == "__main__":
    rectpage.main()

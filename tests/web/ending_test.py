#!/usr/bin/python3
"""Faults and endings in the page: an overflow shows the report box (the
system's caption in the browser's language, the desktop's two lines, OK)
while the calculator takes no input; after OK a bar at the top of the page
says, in Russian, that the program ended with exit code 1 and offers to
start it again, and the controls look disabled. "?ih" and "?/ih" show the information box and nothing
else, then exit code 0."""
import os
import tempfile

import rectpage
from rectpage import BrowserTest, CalculatorPage, INPUTS, OUTPUTS, wait_for
from selenium.webdriver.common.keys import Keys

INFO_TEXT = "Сделано в Nodra."


class EndingTest(BrowserTest):
    def controls_disabled(self, page):
        return page.js("return Array.from(document.querySelectorAll('#rect-host input,"
                       " #rect-host button')).map(e => e.disabled);")

    def test_overflow_reports_once_then_the_page_shows_exit_code_1(self):
        overflow_rows = [r for r in rectpage.golden_rows() if r[4] == "ERROR"]
        self.assertEqual(overflow_rows[0][5], "Floating point overflow")
        p = CalculatorPage(self.browser).wait_started()
        p.enter_inputs(["12", "5", "50", "1"])
        p.press()
        wait_for(lambda: p.outputs() == ["18", "1.45", "5307.85562632696", "15.6"], 10, "results")
        p.enter_inputs(overflow_rows[0][:4])
        p.press()
        caption, text = wait_for(p.box, 10, "the report box")
        self.assertEqual(caption, "Ошибка")  # the browser speaks Russian (rectpage)
        self.assertRegex(text, r"\AException Exception in module rectifier\.html at [0-9A-F]{8}\."
                               r"\nFloating point overflow\Z")
        self.assertEqual(p.js("return document.activeElement.id"), "rect-box-ok")
        # The calculator takes no input while the box is up.
        self.assertTrue(p.js("return document.getElementById('rect-host').inert"))
        p.js("document.getElementById('rect-host').querySelector('input').focus()")
        p.keys("7")
        self.assertEqual(p.outputs(), ["18", "1.45", "5307.85562632696", "15.6"])
        self.assertEqual([p.value(n) for n in INPUTS], overflow_rows[0][:4])
        self.assertIsNone(p.exit_code())
        p.d.find_element(p.By.ID, "rect-box-ok").send_keys(Keys.ENTER)
        self.assertEqual(wait_for(p.exit_code, 10, "the ended state"), "1")
        self.assertIsNone(p.box())
        self.assertEqual(p.js("return document.getElementById('rect-ended').textContent"),
                         "Программа завершилась с кодом 1.Запустить снова")
        # A bar at the top of the page, above the window.
        bar, window = p.js("return [document.getElementById('rect-ended'),"
                           " document.querySelector('#rect-host .rect-window')]"
                           ".map(e => e.getBoundingClientRect().top);")
        self.assertEqual(bar, 0)
        self.assertGreater(window, bar)
        self.assertTrue(all(self.controls_disabled(p)))
        # ... and they look it: grey text, the boxes on the face colour.
        looks = p.js("return Array.from(document.querySelectorAll('#rect-host input,"
                     " #rect-host button')).map(e => [e.tagName, getComputedStyle(e).color,"
                     " getComputedStyle(e).backgroundColor]);")
        for tag, color, background in looks:
            self.assertEqual(color, "rgb(109, 109, 109)" if tag == "INPUT" else "rgb(160, 160, 160)")
            self.assertEqual(background, "rgb(240, 240, 240)")
        self.assertEqual(len(self.controls_disabled(p)), len(INPUTS) + len(OUTPUTS) + 1)
        # Starting again loads a fresh program, with the inputs of the last
        # press it came through (the address keeps them) pressed again.
        p.d.find_element(p.By.ID, "rect-restart").click()
        wait_for(lambda: p.js("return document.readyState") == "complete" and
                 p.js("return Module.rectEnded !== true && !!document.querySelector("
                      "'#rect-host .rect-window')"), 30, "the program again")
        p.wait_started()
        wait_for(lambda: p.outputs() == ["18", "1.45", "5307.85562632696", "15.6"], 10,
                 "the results again")
        self.assertEqual([p.value(n) for n in INPUTS], ["12", "5", "50", "1"])
        self.assertIsNone(p.exit_code())
        self.assertIsNone(p.box())
        self.assertFalse(any(self.controls_disabled(p)))

    def test_the_report_box_caption_is_in_the_browsers_language(self):
        overflow = next(r for r in rectpage.golden_rows() if r[4] == "ERROR")
        for language, caption in {"ru-RU": "Ошибка", "en-US": "Error", "uk": "Error"}.items():
            with self.subTest(language=language):
                browser = rectpage.Browser(language)
                try:
                    p = CalculatorPage(browser).wait_started()
                    self.assertEqual(p.js("return navigator.language"), language)
                    p.enter_inputs(overflow[:4])
                    p.press()
                    self.assertEqual(wait_for(p.box, 10, "the report box")[0], caption)
                    self.assertEqual(browser.violations(), [])
                finally:
                    browser.quit()

    def test_info_switch_shows_the_box_and_nothing_else(self):
        for query in ("?ih", "?/ih"):
            with self.subTest(query=query):
                p = CalculatorPage(self.browser, query)
                caption, text = wait_for(p.box, 30, "the information box")
                self.assertEqual((caption, text), ("Nodra Info", INFO_TEXT))
                self.assertEqual(p.js("return document.querySelectorAll('#rect-host *').length"), 0)
                p.d.find_element(p.By.ID, "rect-box-ok").click()
                self.assertEqual(wait_for(p.exit_code, 10, "the ended state"), "0")

    def test_a_damaged_page_says_the_program_could_not_start(self):
        # A copy of the page whose packed program is damaged: the page must
        # say that the program could not start, not stay blank.
        with open(rectpage.page_path(), encoding="utf-8") as f:
            page = f.read()
        begin = page.index(">", page.index('id="rect-wasm"')) + 1
        middle = (begin + page.index("</script>", begin)) // 2
        damages = {
            "bytes that do not inflate": page[middle:middle + 64][::-1],
            "text that is not base64": "!" * 64,
        }
        d = self.browser.driver
        with tempfile.TemporaryDirectory() as folder:
            for damage, text in damages.items():
                with self.subTest(damage=damage):
                    path = os.path.join(folder, "rectifier.html")
                    with open(path, "w", encoding="utf-8") as f:
                        f.write(page[:middle] + text + page[middle + 64:])
                    d.get("about:blank")
                    d.get("file://" + path)
                    notice = wait_for(lambda: d.execute_script(
                        "var e = document.getElementById('rect-ended');"
                        "return e && !e.hidden && e.textContent;"), 30, "the ended notice")
                    self.assertRegex(notice, r"\AПрограмма не смогла распаковаться \(.+\) и"
                                             r" завершилась с кодом 1\.")
                    self.assertEqual(d.execute_script(
                        "return document.getElementById('rect-exit-code').textContent"), "1")
                    self.assertEqual(d.execute_script(
                        "return document.querySelectorAll('#rect-host *').length"), 0)

    def test_other_queries_start_the_calculator(self):
        worked = next(r for r in rectpage.golden_rows() if r[:4] == ["12", "5", "50", "1"])
        for query in ("?ih=1", "?IH", "?x"):
            with self.subTest(query=query):
                p = CalculatorPage(self.browser, query).wait_started()
                self.assertIsNone(p.box())
                self.assertIsNone(p.exit_code())
                self.assertEqual(p.outputs(), ["", "", "", ""])
                # The calculator itself, not only its window: a press computes.
                p.enter_inputs(worked[:4])
                p.press()
                wait_for(lambda: p.outputs() != ["", "", "", ""], 10, "the results")
                self.assertEqual(p.outputs(), worked[4:8])
                self.assertIsNone(p.exit_code())


if __name__ == "__main__":
    rectpage.main()

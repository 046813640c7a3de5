#!/usr/bin/python3
"""Worked cases typed into the page give the desktop's digits; each input box
is named by its caption and unit; a press announces the four results."""

import rectpage
from rectpage import BrowserTest, CalculatorPage, OUTPUTS, wait_for


def chosen_rows():
    """A spread of the golden rows without faults: the first twelve (zeros,
    empty boxes, signs), the first one with units typed after the numbers,
    and every 250th row after those."""
    rows = [r for r in rectpage.golden_rows() if r[4] != "ERROR"]
    picked = rows[:12]
    picked += [r for r in rows if any(ch.isalpha() and ch not in "eE" for ch in "".join(r[:4]))][:1]
    picked += rows[12::250]
    return picked


# No press writes this.
MARKER = "marker"


class CalculationTest(BrowserTest):
    def setUp(self):
        self.page = CalculatorPage(self.browser).wait_started()

    def test_golden_rows_give_the_desktop_digits(self):
        rows = chosen_rows()
        self.assertGreater(len(rows), 15)
        for row in rows:
            with self.subTest(inputs=row[:4]):
                self.page.enter_inputs(row[:4])
                # A box that shows its expected text already would pass with
                # a press that left it alone: it shows a marker first, typed
                # as the user would (every output box is editable).
                for name, shown, expected in zip(OUTPUTS, self.page.outputs(), row[4:8]):
                    if shown == expected:
                        self.page.type_into(name, MARKER)
                before = self.page.outputs()
                self.page.press()
                # The press fills all four boxes at once.
                got = wait_for(lambda: (lambda o: o if o != before else None)(
                    self.page.outputs()), 10, "the outputs to change")
                self.assertEqual(got, row[4:8])
        self.assertIsNone(self.page.exit_code())

    def test_each_input_box_is_named_by_its_caption_and_unit(self):
        cases = {
            "EditVoltage": "Амплитуда входного напряжения В",
            "EditRipple": "Пульсации %",
            "EditFrequency": "Частота тока Гц",
            "EditCurrent": "Выходной ток А",
            "EditDiodeVoltage": "Напряжение диодов В",
            "EditDiodeCurrent": "Ток диодов А",
            "EditCapacitance": "Ёмкость конденсатора, не менее мкФ",
            "EditCapacitorVoltage": "Напряжение конденсатора В",
        }
        for name, expected in cases.items():
            with self.subTest(name):
                el = self.page.element(name)
                self.assertEqual(el.accessible_name, expected)
                self.assertEqual(el.aria_role, "textbox")
        self.assertEqual(self.page.element("ButtonCalc").accessible_name, "Расчёт")

    def test_a_press_announces_the_four_results_in_a_live_region(self):
        live = self.page.d.find_element(self.page.By.ID, "rect-status")
        self.assertEqual(live.get_attribute("role"), "status")
        # Visually hidden: in the page but one clipped pixel.
        self.assertLessEqual(live.size["width"] * live.size["height"], 1)
        self.assertEqual(self.page.status(), "")
        self.page.enter_inputs(["12", "5", "50", "1"])
        self.page.press()
        wait_for(self.page.status, 10, "an announcement")
        self.assertEqual(self.page.status(),
                         "Напряжение диодов: 18 В; Ток диодов: 1.45 А; "
                         "Ёмкость конденсатора, не менее: 5307.85562632696 мкФ; "
                         "Напряжение конденсатора: 15.6 В.")
        # The next press announces again, with the new results.
        self.page.type_into("EditCurrent", "2")
        self.page.press()
        wait_for(lambda: "Ток диодов: 2.9 А" in self.page.status(), 10, "a new announcement")
        self.assertEqual(len(OUTPUTS), self.page.status().count(":"))


if __name__ == "__main__":
    rectpage.main()

#!/usr/bin/python3
"""The mouse in the page reaches the program's controls as the browser's own
events would: the control under the pointer gets the move with its own
coordinates, enter and leave come as the pointer crosses from one control to
the next (the window around them sees no crossing), and a click gives the
control its press, release and click and moves the focus. The test reads
what the page hands the program."""

import rectpage
from rectpage import BrowserTest, CalculatorPage, wait_for
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.actions.action_builder import ActionBuilder

DOWN, UP, CLICK, FOCUS, BLUR, MOVE, ENTER, LEAVE = 1, 2, 3, 4, 5, 9, 10, 11

# Every event the page hands the program, as [control, type, a, b, c].
RECORD = """
window.__events = [];
if (!Module.__recorded) {
  var send = Module['_rect_web_event'];
  Module['_rect_web_event'] = function(id, type, a, b, c) {
    window.__events.push([id, type, a, b, c]);
    return send(id, type, a, b, c);
  };
  Module.__recorded = true;
}
"""


class PointerTest(BrowserTest):
    def setUp(self):
        self.page = CalculatorPage(self.browser).wait_started()

    def control_id(self, element):
        return int(element.get_attribute("id")[len("rect-c"):])

    def events(self):
        return self.page.js("return window.__events;")

    def move_to(self, element):
        ActionChains(self.page.d).move_to_element(element).perform()

    def test_moves_crossings_and_a_click_reach_the_control_under_the_pointer(self):
        p = self.page
        # The caption and its box: nothing else lies between them.
        label_el, edit_el = p.element("LabelVoltage"), p.element("EditVoltage")
        label_id, edit_id = self.control_id(label_el), self.control_id(edit_el)
        window_id = int(p.js("return +document.querySelector('#rect-host .rect-window')"
                             ".id.slice('rect-c'.length);"))
        first_id = self.control_id(p.d.switch_to.active_element)
        self.move_to(label_el)
        p.js(RECORD)

        self.move_to(edit_el)
        wait_for(lambda: any(e[:2] == [edit_id, MOVE] for e in self.events()), 10,
                 "a move over the box")
        crossings = [e[:2] for e in self.events() if e[1] in (ENTER, LEAVE)]
        self.assertEqual(crossings, [[label_id, LEAVE], [edit_id, ENTER]])
        _, _, _, w, h = p.layout["EditVoltage"]
        move = next(e for e in self.events() if e[:2] == [edit_id, MOVE])
        self.assertTrue(0 <= move[3] < w and 0 <= move[4] < h, move)  # the box's own coordinates

        p.js("window.__events = [];")
        edit_el.click()
        wait_for(lambda: [edit_id, CLICK] in [e[:2] for e in self.events()], 10, "the click")
        mine = [e[1] for e in self.events() if e[0] == edit_id and e[1] != MOVE]
        self.assertEqual([t for t in mine if t in (DOWN, UP, CLICK)], [DOWN, UP, CLICK])
        self.assertIn(FOCUS, mine)
        self.assertIn([first_id, BLUR], [e[:2] for e in self.events()])
        self.assertEqual([e[2] for e in self.events() if e[:2] in ([edit_id, DOWN], [edit_id, UP])],
                         [1, 1])  # the left button

        # Out of the window altogether: the box and then the window are left.
        p.js("window.__events = [];")
        out = ActionBuilder(p.d)
        out.pointer_action.move_to_location(960, 100)
        out.perform()
        wait_for(lambda: [window_id, LEAVE] in [e[:2] for e in self.events()], 10,
                 "the pointer leaving the window")
        crossings = [e[:2] for e in self.events() if e[1] in (ENTER, LEAVE)]
        self.assertEqual(crossings, [[edit_id, LEAVE], [window_id, LEAVE]])


if __name__ == "__main__":
    rectpage.main()

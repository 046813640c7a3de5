#!/usr/bin/python3
"""An edit box holding a very long text (a paste of more than 64 K
characters) keeps only a part of it in the page's element, yet behaves as a
box holding all of it: the same keys, edits, selections, copy, cut and paste
on a plain box of the browser's with the same text give the same text and
selection, step by step, for a fixed sequence of random steps; focus leaving
and coming back keeps the text and shows its start while away; Ctrl+Z does
not bring back a part of the text; the program reads the whole text."""

import random

import rectpage
from rectpage import BrowserTest, CalculatorPage, wait_for

# The browser's own properties of a box, past the ones the page gives a box
# of the window, and the state compared after every step: the text (its
# length and a hash of it), the selection and what the clipboard holds.
HELPERS = """
var P = HTMLInputElement.prototype;
window.__raw = function(el) { return Object.getOwnPropertyDescriptor(P, 'value').get.call(el); };
window.__hash = function(v) {
  var h = 2166136261;
  for (var i = 0; i < v.length; i++) { h ^= v.charCodeAt(i); h = Math.imul(h, 16777619); }
  return h >>> 0;
};
window.__state = function(el, done) {
  var v = el.value, dir = el.selectionDirection === 'backward' ? 'backward' : 'forward';
  var state = [v.length, __hash(v), el.selectionStart, el.selectionEnd, dir];
  var held = __raw(el).length;
  navigator.clipboard.readText().then(function(c) {
    done([state.concat([c.length, __hash(c)]), held]);
  }, function(e) { done([state.concat([String(e)]), held]); });
};
if (!document.getElementById('plain-box')) {
  var box = document.createElement('input');
  box.id = 'plain-box';
  box.type = 'text';
  box.spellcheck = false;
  box.style.cssText = 'position: fixed; left: 0; bottom: 0; width: 120px';
  document.body.appendChild(box);
}
"""

# CDP key events: (key, code, virtual key code); a character types itself.
NAMED = {
    "Home": ("Home", "Home", 36), "End": ("End", "End", 35),
    "ArrowLeft": ("ArrowLeft", "ArrowLeft", 37), "ArrowRight": ("ArrowRight", "ArrowRight", 39),
    "Backspace": ("Backspace", "Backspace", 8), "Delete": ("Delete", "Delete", 46),
    "ArrowUp": ("ArrowUp", "ArrowUp", 38), "ArrowDown": ("ArrowDown", "ArrowDown", 40),
    "PageUp": ("PageUp", "PageUp", 33), "PageDown": ("PageDown", "PageDown", 34),
}
SHIFT, CTRL = 8, 2
COMMANDS = {"a": "selectAll", "c": "copy", "x": "cut", "v": "paste"}
CHARS = "0123456789 .,xyzАБВабв" + "\U0001F600"


def steps(seed, count):
    """A fixed sequence of steps: where the selection goes (anywhere in the
    text, as a fraction of its length, so the part shown must move), edits
    through the box's calls, keys and the clipboard's commands."""
    rnd = random.Random(seed)
    out = []
    for _ in range(count):
        kind = rnd.choices(["select", "range", "key", "char", "clip", "grow"],
                           [3, 2, 6, 3, 2, 1])[0]
        if kind == "select":
            out.append(("select", rnd.random(), rnd.choice([0, 0, 1, 50, 3000, 9000, 40000]),
                        rnd.choice(["forward", "backward"])))
        elif kind == "range":
            text = "".join(rnd.choice(CHARS) for _ in range(rnd.choice([0, 1, 7, 300, 3000])))
            out.append(("range", text, rnd.random(), rnd.choice([0, 5, 2000]),
                        rnd.choice(["select", "start", "end", "preserve"])))
        elif kind == "key":
            out.append(("key", rnd.choice(list(NAMED)),
                        rnd.choice([0, 0, SHIFT, CTRL, CTRL | SHIFT])))
        elif kind == "grow":  # keys and cuts take much away: a long text put in
            text = initial_text(rnd.randrange(1000), 100000)
            out.append(("range", text, rnd.random(), 0, rnd.choice(["start", "end"])))
        elif kind == "char":
            out.append(("char", rnd.choice(CHARS)))
        else:
            out.append(("clip", rnd.choice("acxv")))
    return out


def initial_text(seed, length):
    rnd = random.Random(seed)
    return "".join(rnd.choice(CHARS[:-1]) for _ in range(length))


class LongTextTest(BrowserTest):
    def setUp(self):
        self.page = CalculatorPage(self.browser).wait_started()
        self.d = self.page.d
        self.d.execute_cdp_cmd("Browser.grantPermissions",
                               {"permissions": ["clipboardReadWrite", "clipboardSanitizedWrite"]})
        self.page.js(HELPERS)

    def key(self, key, code, vk, modifiers=0, text=None, command=None):
        ev = {"key": key, "code": code, "windowsVirtualKeyCode": vk, "modifiers": modifiers}
        down = dict(ev, type="keyDown" if text else "rawKeyDown")
        if text:
            down.update(text=text, unmodifiedText=text)
        if command:
            down["commands"] = [command]
        self.d.execute_cdp_cmd("Input.dispatchKeyEvent", down)
        self.d.execute_cdp_cmd("Input.dispatchKeyEvent", dict(ev, type="keyUp"))

    def run_step(self, step, box=None):
        if step[0] == "select":
            self.page.js("var b = arguments[0], s = Math.floor(arguments[1] * b.value.length);"
                         " b.setSelectionRange(s, s + arguments[2], arguments[3]);",
                         box, *step[1:])
        elif step[0] == "range":
            self.page.js("var b = arguments[0], s = Math.floor(arguments[2] * b.value.length);"
                         " b.setRangeText(arguments[1], s, Math.min(b.value.length, s +"
                         " arguments[3]), arguments[4]);", box, *step[1:])
        elif step[0] == "key":
            key, code, vk = NAMED[step[1]]
            self.key(key, code, vk, step[2])
        elif step[0] == "char":
            self.key(step[1], "", 0, 0, text=step[1])
        else:
            letter = step[1]
            self.key(letter, "Key" + letter.upper(), ord(letter.upper()), CTRL,
                     command=COMMANDS[letter])

    def run_steps(self, box, text, plan):
        """Each step on the focused box; the state after each."""
        d = self.d
        d.execute_async_script("var done = arguments[1]; navigator.clipboard.writeText("
                               "arguments[0]).then(() => done(), () => done());", "start")
        self.page.js("arguments[0].value = arguments[1]; arguments[0].focus();"
                     " arguments[0].setSelectionRange(0, 0);", box, text)
        states = []
        for step in plan:
            self.run_step(step, box)
            states.append(d.execute_async_script("__state(arguments[0], arguments[1]);", box))
        return states

    def test_steps_give_what_a_plain_box_gives(self):
        text = initial_text(27, 150000)
        plan = steps(2027, 400)
        long_box = self.page.element("EditVoltage")
        plain = self.d.find_element(self.page.By.ID, "plain-box")
        got = self.run_steps(long_box, text, plan)
        want = self.run_steps(plain, text, plan)
        for i, (step, g, w) in enumerate(zip(plan, got, want)):
            self.assertEqual(g[0], w[0], "step %d %r: the long box against a plain one"
                             % (i, step[:4]))
        # While the text was long the element held only a part of it.
        lengths = [g[0][0] for g in got]
        self.assertEqual([i for i, g in enumerate(got) if g[0][0] > 65536 and g[1] > 10000], [])
        # Many steps were taken on a long text, the others on a short one.
        self.assertGreater(sum(n > 65536 for n in lengths), len(lengths) * 0.4, lengths)
        self.assertTrue(any(n <= 65536 for n in lengths), lengths)
        # The program has what the box holds: it read every edit.
        self.page.js("arguments[0].value = '12' + ' '.repeat(70000); arguments[0]"
                     ".dispatchEvent(new Event('input', {bubbles: true}));", long_box)
        for name, value in zip(rectpage.INPUTS[1:], ["5", "50", "1"]):
            self.page.type_into(name, value)
        self.page.press()
        wait_for(lambda: self.page.outputs()[0] == "18", 30, "the press")

    def test_keys_that_reach_past_the_part(self):
        text = initial_text(5, 200000)
        long_box = self.page.element("EditVoltage")
        plain = self.d.find_element(self.page.By.ID, "plain-box")
        middle, wide = ("select", 0.5, 0, "forward"), ("select", 0.2, 40000, "forward")
        cases = [
            ("delete to the line's start", [middle, ("key", "Backspace", CTRL | SHIFT)]),
            ("delete to the line's end", [middle, ("key", "Delete", CTRL | SHIFT)]),
            ("Shift+Home, then typing over it", [middle, ("key", "Home", SHIFT), ("char", "7")]),
            ("Shift+Up, then Backspace", [middle, ("key", "ArrowUp", SHIFT),
                                          ("key", "Backspace", 0)]),
            ("Shift+End, Shift+Left, Ctrl+Shift+Left, then copy",
             [middle, ("key", "End", SHIFT), ("key", "ArrowLeft", SHIFT),
              ("key", "ArrowLeft", CTRL | SHIFT), ("clip", "c")]),
            ("the whole text cut, then pasted twice",
             [("clip", "a"), ("clip", "x"), ("clip", "v"), ("clip", "v")]),
            ("a wide selection collapsed to its start", [wide, ("key", "ArrowLeft", 0)]),
            ("a wide selection collapsed to its end", [wide, ("key", "ArrowRight", 0)]),
            ("Ctrl+Right from a wide backward selection",
             [("select", 0.2, 40000, "backward"), ("key", "ArrowRight", CTRL)]),
            ("a wide selection grown by Shift+Right and cut",
             [wide, ("key", "ArrowRight", SHIFT), ("key", "ArrowRight", CTRL | SHIFT),
              ("clip", "x")]),
        ]
        for name, plan in cases:
            with self.subTest(name):
                got = [g[0] for g in self.run_steps(long_box, text, plan)]
                self.assertEqual(got, [w[0] for w in self.run_steps(plain, text, plan)])

    def test_the_caret_stays_in_view(self):
        # After a paste and after keys, each box shows its caret: scrolled to
        # its start or to its end, as the plain box of the browser's is.
        text = initial_text(9, 200000)
        # (after the next frame)
        where = ("var b = arguments[0]; return new Promise(r => requestAnimationFrame(() => {"
                 " var end = b.scrollWidth - b.clientWidth;"
                 " r(b.scrollLeft <= 1 ? 'start' : Math.abs(b.scrollLeft - end) <= 2 ? 'end' :"
                 " 'at ' + b.scrollLeft + ' of ' + end); }));")
        steps = [("the paste", ("clip", "v")), ("Home", ("key", "Home", 0)),
                 ("End", ("key", "End", 0)), ("Shift+Home", ("key", "Home", SHIFT)),
                 ("Right, collapsing", ("key", "ArrowRight", 0)),
                 ("Up", ("key", "ArrowUp", 0)), ("Ctrl+A", ("clip", "a")),
                 ("Left, collapsing", ("key", "ArrowLeft", 0)),
                 ("Shift+Down", ("key", "ArrowDown", SHIFT)),
                 ("typed over", ("char", "5"))]
        seen = {}
        for name in ("EditVoltage", "plain"):
            box = (self.d.find_element(self.page.By.ID, "plain-box") if name == "plain"
                   else self.page.element(name))
            self.d.execute_async_script("var done = arguments[1]; navigator.clipboard"
                                        ".writeText(arguments[0]).then(() => done(),"
                                        " () => done());", text)
            self.page.js("arguments[0].value = ''; arguments[0].focus();", box)
            seen[name] = []
            for _, step in steps:
                self.run_step(step)
                seen[name].append(self.page.js(where, box))
        self.assertEqual(seen["EditVoltage"], seen["plain"], [n for n, _ in steps])
        self.assertEqual(seen["plain"][:3], ["end", "start", "end"])

    def test_focus_away_and_back(self):
        box = self.page.element("EditRipple")
        text = "12." + "0" * 200000 + "5"
        short = "12.05"
        # How the window's box leaves and takes the focus with a short text
        # and with the long one, the caret in the long one far from its start:
        # Tab away, then Shift+Tab back.
        cases = {"short": (short, 3), "long": (text, 150000)}
        results = {}
        for name, (value, at) in cases.items():
            self.page.js("arguments[0].focus(); arguments[0].value = arguments[1];"
                         " arguments[0].setSelectionRange(arguments[2], arguments[2] + 1);",
                         box, value, at)
            self.key("Tab", "Tab", 9)
            wait_for(lambda: self.page.focused_name() == "EditFrequency", 10, "the focus to move")
            away = self.page.js("return [arguments[0].value === arguments[1],"
                                " __raw(arguments[0]).slice(0, 5)];", box, value)
            self.key("Tab", "Tab", 9, SHIFT)
            wait_for(lambda: self.page.focused_name() == "EditRipple", 10, "the focus back")
            back = self.page.js("return [arguments[0].value === arguments[1], arguments[0]"
                                ".selectionStart, arguments[0].selectionEnd];", box, value)
            # Where the selection went, by what it was.
            named = {0: "start", at: "caret", at + 1: "caret+1", len(value): "end"}
            results[name] = (away, [back[0]] + [named.get(p, p) for p in back[1:]])
        # Away, the long box shows its text's start, as the short one does.
        self.assertEqual(results["short"][0], [True, "12.05"])
        self.assertEqual(results["long"][0], [True, "12.00"])
        # Back, it has the selection the short one gets.
        self.assertEqual(results["long"][1], results["short"][1])
        self.assertTrue(results["long"][1][0])

    def test_a_long_paste_before_the_program_ran(self):
        d = self.d
        d.get("about:blank")
        page = rectpage.open_with_script(self.browser, rectpage.HOLD_BACK)
        self.assertFalse(page.js("return !!window.Module && !!Module.calledRun"))
        # Pasted into the page's copy of the window, whose first box has the
        # focus, then the caret moved into the middle.
        text = "5" + " " * 199999
        d.execute_async_script("var done = arguments[1]; navigator.clipboard.writeText("
                               "arguments[0]).then(() => done(), () => done());", text)
        self.key("v", "KeyV", 86, CTRL, command="paste")
        box = page.element("EditRipple")
        wait_for(lambda: page.js("return arguments[0].value.length;", box) == len(text), 30,
                 "the paste")
        page.js("arguments[0].setSelectionRange(100000, 100000);", box)
        page.js("window.__letGo()")
        page.wait_started()
        self.page = page
        page.js(HELPERS)
        # The program took the box over with its text and caret, holding a part.
        self.assertEqual(page.js("var b = arguments[0]; return [b.value === arguments[1],"
                                 " b.selectionStart, b.selectionEnd, __raw(b).length < 20000];",
                                 box, text), [True, 100000, 100000, True])
        self.key("7", "Digit7", 55, text="7")
        self.assertEqual(page.js("return arguments[0].value.indexOf('7');", box), 100000)
        page.js("arguments[0].setRangeText('', 100000, 100001);", box)
        for name, value in [("EditVoltage", "12"), ("EditFrequency", "50"),
                            ("EditCurrent", "1")]:
            page.type_into(name, value)
        page.press()
        wait_for(lambda: page.outputs() == ["18", "1.45", "5307.85562632696", "15.6"], 30,
                 "the press")

    def test_undo_does_not_bring_back_a_part(self):
        box = self.page.element("EditVoltage")
        self.d.execute_async_script(
            "var done = arguments[1]; navigator.clipboard.writeText(arguments[0])"
            ".then(() => done(), () => done());", "12." + "0" * (10 * 1000 * 1000 - 3))
        self.page.js("arguments[0].focus(); arguments[0].select();", box)
        self.key("v", "KeyV", 86, CTRL, command="paste")
        wait_for(lambda: self.page.js("return arguments[0].value.length;", box) == 10000000, 60,
                 "the paste")
        self.assertLess(self.page.js("return __raw(arguments[0]).length;", box), 20000)
        self.key("9", "Digit9", 57, text="9")
        for mods, letter in [(CTRL, "z"), (CTRL | SHIFT, "z"), (CTRL, "y")]:
            self.key(letter, "Key" + letter.upper(), ord(letter.upper()), mods,
                     command="undo" if letter == "z" and mods == CTRL else "redo")
            self.assertEqual(self.page.js("var v = arguments[0].value; return [v.length,"
                                          " v.slice(0, 3), v.slice(-2)];", box),
                             [10000001, "12.", "09"])
        for name, value in zip(rectpage.INPUTS[1:], ["5", "50", "1"]):
            self.page.type_into(name, value)
        self.page.press()
        wait_for(lambda: self.page.outputs()[0] == "18", 30, "the press")


if __name__ == "__main__":
    rectpage.main()

#!/usr/bin/python3
"""rectifier.html is one self-contained file of at most 1 MB: it opens from
file://, asks the network for nothing (Chromium's performance log), carries
the licence of its embedded face, takes the program's title and icon, and
places the window's client area at 917 x 748, and shows every control where
the hand-written table tests/data/window_layout.tsv puts it, in its font."""
import base64
from html import unescape
import os
import re
import struct

import rectpage
from rectpage import BrowserTest, CalculatorPage, wait_for

LOCAL = ("data:", "blob:", "about:")
TABLE = os.path.join(rectpage.ROOT, "tests", "data", "window_layout.tsv")
# The element each kind of control is, and the face the page draws the
# Windows faces with (Liberation Sans, embedded as "RectSans").
TAGS = {"edit": "INPUT", "button": "BUTTON", "label": "SPAN", "picture": "CANVAS"}
FACES = {"MS Sans Serif": "RectSans", "Arial": "RectSans"}


def window_layout():
    """The rows of tests/data/window_layout.tsv as dicts, in creation order."""
    names = ("name", "kind", "left", "top", "width", "height", "face", "points", "charset",
             "text")
    rows = []
    with open(TABLE, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\r\n")
            if not line or line.startswith("#"):
                continue
            fields = line.split("\t")
            if len(fields) != len(names):
                raise ValueError("%s:%d: %d fields" % (TABLE, number, len(fields)))
            row = dict(zip(names, fields))
            for key in ("left", "top", "width", "height", "points", "charset"):
                row[key] = int(row[key])
            # The em in pixels at 96 pixels per inch, rounded.
            row["px"] = (row["points"] * 96 + 36) // 72
            rows.append(row)
    if not rows:
        raise ValueError(TABLE + ": no rows")
    return rows


class PageTest(BrowserTest):
    def test_one_file_of_at_most_a_megabyte(self):
        size = os.path.getsize(rectpage.page_path())
        self.assertLessEqual(size, 1024 * 1024)
        with open(rectpage.page_path(), encoding="utf-8") as f:
            html = f.read()
        # Nothing to fetch: no tag's source or link points outside the page.
        markup = re.sub(r"(?s)(<script[^>]*>).*?</script>", r"\1</script>", html)
        for ref in re.findall(r'''<[^>]*\s(?:src|href)\s*=\s*["']?([^"'\s>]+)''', markup):
            with self.subTest(ref=ref[:40]):
                self.assertTrue(ref.startswith(LOCAL), ref[:80])
        # In a style attribute the quotes of a url() are written as &quot;.
        for ref in re.findall(r"url\(([^)]*)\)", html):
            with self.subTest(url=ref[:40]):
                self.assertTrue(unescape(ref).strip("'\"").startswith("data:"), ref[:80])

    def test_no_network_request_while_opening_and_calculating(self):
        b = self.browser
        b.driver.get_log("performance")  # drop what came before
        p = CalculatorPage(b).wait_started()
        p.enter_inputs(["12", "5", "50", "1"])
        p.press()
        wait_for(lambda: p.outputs()[0] == "18", 10, "results")
        page_url = "file://" + os.path.abspath(rectpage.page_path())
        requests = p.requests()
        self.assertIn(page_url, requests)  # the log is on: it saw the page itself
        others = [u for u in requests if u != page_url and not u.startswith(LOCAL)]
        self.assertEqual(others, [])

    def test_controls_sit_where_the_table_says(self):
        p = CalculatorPage(self.browser).wait_started()
        # The window's controls in the order the program made them: their
        # element ids count up from the window's own.
        controls = p.js(
            "var w = document.querySelector('#rect-host .rect-window'),"
            " o = w.getBoundingClientRect(), n = id => +id.slice('rect-c'.length);"
            "return Array.from(w.children).filter(e => /^rect-c\\d+$/.test(e.id))"
            ".sort((a, b) => n(a.id) - n(b.id)).map(e => {"
            " var r = e.getBoundingClientRect(), s = getComputedStyle(e);"
            " return {tag: e.tagName, left: r.left - o.left, top: r.top - o.top,"
            " width: r.width, height: r.height, family: s.fontFamily, size: s.fontSize,"
            " weight: s.fontWeight, style: s.fontStyle,"
            " text: e.tagName === 'INPUT' ? e.value : e.textContent}; });")
        rows = window_layout()
        self.assertEqual(len(controls), len(rows))
        for row, got in zip(rows, controls):
            with self.subTest(row["name"]):
                self.assertEqual(got["tag"], TAGS[row["kind"]])
                self.assertEqual([got["left"], got["top"]], [row["left"], row["top"]])
                family = FACES[row["face"]]
                if row["kind"] != "picture":  # the canvas draws no text
                    self.assertEqual(got["family"].split(",")[0].strip().strip('"'), family)
                    self.assertEqual(got["size"], "%dpx" % row["px"])
                    self.assertEqual((got["weight"], got["style"]), ("400", "normal"))
                if row["kind"] == "button":
                    self.assertEqual(got["text"], row["text"])
                if row["kind"] != "label":
                    self.assertEqual([got["width"], got["height"]], [row["width"], row["height"]])
                    continue
                # A label: its caption (the credit's wording is the program's),
                # as large as the text measures in the table's font on one
                # line, plus one pixel each way.
                text = got["text"] if row["text"] == "*" else row["text"]
                self.assertTrue(text)
                self.assertEqual(got["text"], text)
                width, height = p.js(
                    "var c = document.createElement('canvas').getContext('2d');"
                    "c.font = arguments[0]; var m = c.measureText(arguments[1]);"
                    "return [Math.ceil(m.width), Math.ceil(m.fontBoundingBoxAscent) +"
                    " Math.ceil(m.fontBoundingBoxDescent)];",
                    '%dpx "%s"' % (row["px"], family), text)
                self.assertEqual([got["width"], got["height"]], [width + 1, height + 1])

    def test_title_icon_licence_and_client_area(self):
        p = CalculatorPage(self.browser).wait_started()
        # The page takes both in the task after the program's start.
        prefix = "data:image/x-icon;base64,"
        wait_for(lambda: p.d.title == "Расчёт выпрямителя" and p.js(
            "return document.getElementById('rect-icon').href").startswith(prefix), 10,
            "the program's title and icon")
        # The icon is the program's icon as an .ico file of one 32-bit image.
        icon = p.js("return document.getElementById('rect-icon').href")
        self.assertTrue(icon.startswith(prefix), icon[:60])
        ico = base64.b64decode(icon[len(prefix):])
        kind, count, width, height, bits = struct.unpack_from("<2xHHBB4xH", ico)
        self.assertEqual((kind, count, bits), (1, 1, 32))
        self.assertEqual((width, height), (48, 48))  # ICON0's size
        pixels = ico[22 + 40:22 + 40 + width * height * 4]
        self.assertGreater(len({pixels[i:i + 3] for i in range(0, len(pixels), 4)}), 1)
        licence = p.js("return document.getElementById('rect-font-licence').textContent")
        self.assertIn("Liberation Sans", licence)
        self.assertIn("Red Hat", licence)
        self.assertIn("GNU General Public License", licence)
        self.assertTrue(p.js("return document.fonts.check('13px RectSans')"))
        window = p.js("var r = document.querySelector('#rect-host .rect-window')"
                      ".getBoundingClientRect(); return [r.width, r.height];")
        self.assertEqual(window, [917, 748])
        # The schematic is drawn (before the page's next frame): its canvas is
        # not one colour.
        colours = lambda: p.js("var c = arguments[0], d = c.getContext('2d').getImageData(0, 0, c.width,"
                       " c.height).data, s = new Set(); for (var i = 0; i < d.length; i += 4)"
                       " s.add(d[i] << 16 | d[i + 1] << 8 | d[i + 2]); return s.size;",
                       p.element("Schematic"))
        wait_for(lambda: colours() > 1, what="the schematic drawn")


if __name__ == "__main__":
    rectpage.main()

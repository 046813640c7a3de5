#!/usr/bin/python3
"""rectifier.html is one self-contained file of at most 1 MB: it opens from
file://, asks the network for nothing (Chromium's performance log), carries
the licence of its embedded face, takes the program's title and icon, and
places the window's client area at 917 x 748 with the layout's rectangles."""
import base64
from html import unescape
import os
import re
import struct

import rectpage
from rectpage import BrowserTest, CalculatorPage, wait_for

LOCAL = ("data:", "blob:", "about:")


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
        # Boxes and the button at the layout's rectangles; labels at their
        # corner (their size follows the text, as on the desktop).
        for name, (kind, left, top, width, height) in p.layout.items():
            with self.subTest(name):
                r = p.js("var e = arguments[0], w = e.parentElement.getBoundingClientRect(),"
                         " r = e.getBoundingClientRect();"
                         " return [r.left - w.left, r.top - w.top, r.width, r.height];",
                         p.element(name))
                expected = [left, top] + ([] if kind == "Label" else [width, height])
                self.assertEqual(r[:len(expected)], expected)
        # The schematic is drawn (before the page's next frame): its canvas is
        # not one colour.
        colours = lambda: p.js("var c = arguments[0], d = c.getContext('2d').getImageData(0, 0, c.width,"
                       " c.height).data, s = new Set(); for (var i = 0; i < d.length; i += 4)"
                       " s.add(d[i] << 16 | d[i + 1] << 8 | d[i + 2]); return s.size;",
                       p.element("Schematic"))
        wait_for(lambda: colours() > 1, what="the schematic drawn")


if __name__ == "__main__":
    rectpage.main()

#!/usr/bin/python3
"""The page's Content-Security-Policy: nothing from the network, no script or
style but the page's own (by their hashes), WebAssembly from the page's own
bytes, data: for the face and the pictures. It is in force (a script put
into the page does not run and is reported; rectpage fails every test whose
page reported a violation), a script typed into a box or put into the
address never runs, and the page works as well from a static server, its
window styled before the program runs."""
import functools
import http.server
import json
import os
import re
import threading
import urllib.parse

import rectpage
from rectpage import BrowserTest, CalculatorPage, INPUTS, wait_for

RESULTS = ["18", "1.45", "5307.85562632696", "15.6"]  # of 12, 5, 50, 1
HASH = re.compile(r"'sha256-[A-Za-z0-9+/]{43}='")


class PolicyTest(BrowserTest):
    def test_the_policy_allows_only_what_the_page_came_with(self):
        p = CalculatorPage(self.browser).wait_started()
        metas = p.js("return Array.from(document.querySelectorAll("
                     "'meta[http-equiv=\"Content-Security-Policy\"]')).map(m => m.content);")
        self.assertEqual(len(metas), 1)
        directives = {}
        for part in metas[0].split(";"):
            name, *values = part.split()
            directives[name] = values
        self.assertEqual(directives.pop("default-src"), ["'none'"])
        self.assertEqual(directives.pop("font-src"), ["data:"])
        self.assertEqual(directives.pop("img-src"), ["data:"])
        self.assertEqual(directives.pop("base-uri"), ["'none'"])
        self.assertEqual(directives.pop("form-action"), ["'none'"])
        scripts = directives.pop("script-src")
        self.assertEqual([s for s in scripts if not HASH.fullmatch(s)], ["'wasm-unsafe-eval'"])
        # the page's inline scripts and the program's script the loader inserts
        self.assertGreaterEqual(len(scripts) - 1, 2)
        styles = directives.pop("style-src")
        self.assertEqual([s for s in styles if not HASH.fullmatch(s)], ["'unsafe-hashes'"])
        self.assertEqual(directives, {})

    def test_the_policy_is_in_force(self):
        p = CalculatorPage(self.browser).wait_started()
        self.assertEqual(self.browser.violations(), [])
        p.d.get_log("performance")  # drop what came before
        # A script element the page did not come with, an inline handler, a
        # style sheet and a picture from the network: none of them takes.
        p.js("var s = document.createElement('script'); s.textContent = 'window.ran = 1';"
             "document.body.appendChild(s);"
             "var i = document.createElement('img'); i.setAttribute('onerror', 'window.ran = 2');"
             "i.src = 'http://127.0.0.1:9/x.png'; document.body.appendChild(i);"
             "var c = document.createElement('style'); c.textContent = 'body { color: red }';"
             "document.head.appendChild(c);")
        found = []

        def three():
            found.extend(self.browser.violations())
            return len(found) >= 3

        wait_for(three, 10, "the three violations")
        self.assertIsNone(p.js("return window.ran"))
        self.assertNotEqual(p.js("return getComputedStyle(document.body).color"), "rgb(255, 0, 0)")
        text = " ".join(found)
        for directive in ("script-src", "img-src", "style-src"):
            self.assertIn(directive, text)
        # The picture's request was stopped by the policy, before the network.
        asked, stopped = {}, {}
        for entry in p.d.get_log("performance"):
            msg = json.loads(entry["message"])["message"]
            params = msg.get("params", {})
            if msg.get("method") == "Network.requestWillBeSent":
                asked[params["requestId"]] = params["request"]["url"]
            elif msg.get("method") == "Network.loadingFailed":
                stopped[params["requestId"]] = params.get("blockedReason")
        network = [i for i, url in asked.items() if url.startswith("http")]
        self.assertEqual([asked[i] for i in network], ["http://127.0.0.1:9/x.png"])
        self.assertEqual(stopped.get(network[0]), "csp")

    def test_a_script_in_the_address_or_a_box_never_runs(self):
        attempts = ['<img src=x onerror="window.injected=1">', "<script>window.injected=2</script>",
                    "javascript:window.injected=3", '"><svg onload="window.injected=4">']
        address = "#" + "&".join(k + "=" + urllib.parse.quote(t, safe="")
                                 for k, t in zip(["U", "p", "f", "I"], attempts))
        p = CalculatorPage(self.browser, address).wait_started()
        self.assertEqual([p.value(n) for n in INPUTS], attempts)
        wait_for(lambda: p.outputs() != ["", "", "", ""] or p.box(), 10, "the press")
        typed = "<b onmouseover=window.injected=5>x</b>"
        if p.box() is None:
            p.type_into("EditCurrent", typed)
            p.press()
            wait_for(lambda: typed in p.js("return location.hash") or
                     urllib.parse.quote(typed, safe="") in p.js("return location.hash") or
                     p.box(), 10, "the second press")
        self.assertIsNone(p.js("return window.injected"))
        # The texts are only ever text: nothing of them became an element.
        # (The supply check's plot is the one picture the page makes itself.)
        self.assertEqual(p.js("return Array.from(document.querySelectorAll('svg, b, img'))"
                              ".filter(function(e) { return !e.closest('#supply-check-plot'); })"
                              ".length"), 0)

    def test_the_page_works_from_a_static_server(self):
        folder = os.path.dirname(os.path.abspath(rectpage.page_path()))
        handler = functools.partial(Quiet, directory=folder)
        server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        thread = threading.Thread(target=server.serve_forever, daemon=True)
        thread.start()
        try:
            page = "http://127.0.0.1:%d/%s" % (server.server_address[1],
                                               os.path.basename(rectpage.page_path()))
            d = self.browser.driver
            d.get("about:blank")
            d.get_log("performance")  # drop what came before
            p = rectpage.open_with_script(self.browser, rectpage.HOLD_BACK, "#U=12&p=5&f=50&I=1",
                                          url=page)
            # Styled before the program runs: the button at its place and size.
            self.assertFalse(p.js("return !!window.Module && !!Module.calledRun"))
            kind, left, top, width, height = p.layout["ButtonCalc"]
            self.assertEqual(p.js("var r = arguments[0].getBoundingClientRect(),"
                                  " w = arguments[0].parentElement.getBoundingClientRect();"
                                  " return [r.left - w.left, r.top - w.top, r.width, r.height];",
                                  p.element("ButtonCalc")), [left, top, width, height])
            p.js("window.__letGo()")
            p.wait_started()
            wait_for(lambda: p.outputs() == RESULTS, 10, "the results")
            # The page itself and nothing else (data: addresses are the page's own).
            self.assertEqual([u for u in p.requests() if not u.startswith("data:")], [page])
        finally:
            server.shutdown()
            server.server_close()


class Quiet(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


if __name__ == "__main__":
    rectpage.main()

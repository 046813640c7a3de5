#!/usr/bin/python3
"""Puts the window into the page as the program first shows it, so that the
page shows it and its first box takes typing before the program has even
been unpacked; the program takes those elements over as it starts.

Opens PAGE.html in headless Chromium (Debian's chromium and chromedriver,
driven by python3-selenium), waits until the program has started, and
writes the page again with the window's elements, the box that has the focus
and the window's title in it.

usage: prerender.py PAGE.html"""
import html
import os
import sys
import time

CHROMIUM = "/usr/bin/chromium"
CHROMEDRIVER = "/usr/bin/chromedriver"
BOUND_S = 60  # a page whose program does not start fails the build after this

# The program's start is over once its window shows, one of its boxes has
# the focus, the title has reached the tab (the page writes it in the task
# after the start) and the pictures are painted (after the next frame). Boxes
# keep their text in a property: it goes into the markup as the box's first
# value. A picture goes in as its element's background until the program
# paints it.
SNAPSHOT = """
var host = document.getElementById('rect-host');
var win = host && host.querySelector('.rect-window');
var focus = document.activeElement;
if (!win || win.style.display === 'none' || !focus || !host.contains(focus) || !focus.id ||
    !document.title) return null;
var copy = host.cloneNode(true), from = host.querySelectorAll('input, canvas'),
    to = copy.querySelectorAll('input, canvas');
for (var i = 0; i < from.length; i++) {
  if (from[i].tagName === 'INPUT') {
    to[i].setAttribute('value', from[i].value);
    continue;
  }
  var c = from[i], w = c.width, h = c.height, painted = false;
  if (w && h && c.style.display !== 'none') {
    var px = c.getContext('2d').getImageData(0, 0, w, h).data;
    for (var j = 3; j < px.length && !painted; j += 4) painted = px[j] !== 0;
    if (!painted) return null;
    to[i].style.backgroundImage = 'url(' + c.toDataURL('image/png') + ')';
    to[i].style.backgroundSize = '100% 100%';  // as the canvas stretches its pixels
  }
}
return [copy.innerHTML, focus.id, document.title];
"""


def snapshot(page):
    from selenium import webdriver
    from selenium.webdriver.chrome.service import Service

    options = webdriver.ChromeOptions()
    options.binary_location = CHROMIUM
    args = ["--headless=new", "--disable-gpu", "--disable-dev-shm-usage", "--no-first-run",
            "--disable-background-networking", "--disable-component-update", "--disable-sync",
            "--disable-extensions"]
    if hasattr(os, "geteuid") and os.geteuid() == 0:
        args.append("--no-sandbox")  # Chromium refuses to start as root without it
    for a in args:
        options.add_argument(a)
    d = webdriver.Chrome(service=Service(CHROMEDRIVER), options=options)
    try:
        d.get("file://" + os.path.abspath(page))
        deadline = time.monotonic() + BOUND_S
        while True:
            got = d.execute_script(SNAPSHOT)
            if got:
                return got
            if time.monotonic() > deadline:
                sys.exit(f"prerender.py: the program in {page} did not start within {BOUND_S} s")
            time.sleep(0.05)
    finally:
        d.quit()


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    page = sys.argv[1]
    for tool in (CHROMIUM, CHROMEDRIVER):
        if not os.path.exists(tool):
            sys.exit(f"prerender.py: {tool} is missing (scripts/deps.sh --web installs it)")
    window, focus, title = snapshot(page)
    with open(page, encoding="utf-8") as f:
        text = f.read()
    host = '<div id="rect-host"></div>'
    if text.count(host) != 1 or text.count("<title></title>") != 1:
        sys.exit(f"prerender.py: {page} has no empty window host and title")
    text = text.replace(host, f'<div id="rect-host" data-pre="{html.escape(focus)}">'
                        f'{window}</div>')
    text = text.replace("<title></title>", f"<title>{html.escape(title)}</title>")
    with open(page, "w", encoding="utf-8") as f:
        f.write(text)


if __name__ == "__main__":
    main()

#!/usr/bin/python3
"""Makes plain.html: the calculator as a web calculator is usually written, by
hand in HTML and JavaScript with the four formulas in plain double, to compare
the start-up of rectifier.html against. It uses the same assets as the real
page: the layout table (from rect-layout), the embedded Liberation Sans subset
(made by the page's own make-page.py), the schematic and the icon.

usage: make-plain.py RECT-LAYOUT MAKE-PAGE.py BITMAP0.bmp ICON0.png FONT.ttf LICENCE OUT.html"""
import base64
import html
import importlib.util
import struct
import subprocess
import sys
import zlib


def load_page_tool(path):
    spec = importlib.util.spec_from_file_location("make_page", path)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


def png_chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))


def bmp_to_png(path):
    """An uncompressed 24- or 32-bit BMP as a PNG: indexed when it has at most
    256 colours (the schematic has a handful), else RGB."""
    with open(path, "rb") as f:
        data = f.read()
    offset = struct.unpack_from("<I", data, 10)[0]
    width, height, _, bits, compression = struct.unpack_from("<iiHHI", data, 18)
    if bits not in (24, 32) or compression not in (0, 3):
        raise SystemExit(f"{path}: only uncompressed 24- and 32-bit bitmaps")
    stride = (width * bits // 8 + 3) & ~3
    rows = []
    for y in range(abs(height)):
        src = y if height < 0 else abs(height) - 1 - y
        row = data[offset + src * stride: offset + src * stride + width * bits // 8]
        step = bits // 8
        rows.append([(row[i + 2], row[i + 1], row[i]) for i in range(0, len(row), step)])
    colours = sorted({p for row in rows for p in row})
    if len(colours) <= 256:
        index = {c: i for i, c in enumerate(colours)}
        raw = b"".join(b"\0" + bytes(index[p] for p in row) for row in rows)
        header = struct.pack(">IIBBBBB", width, abs(height), 8, 3, 0, 0, 0)
        extra = png_chunk(b"PLTE", b"".join(bytes(c) for c in colours))
    else:
        raw = b"".join(b"\0" + b"".join(bytes(p) for p in row) for row in rows)
        header = struct.pack(">IIBBBBB", width, abs(height), 8, 2, 0, 0, 0)
        extra = b""
    return (b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", header) + extra +
            png_chunk(b"IDAT", zlib.compress(raw, 9)) + png_chunk(b"IEND", b""))


def px(points):
    return round(int(points) * 96 / 72)  # the window's 96 pixels per inch


# The formulas of the network, in plain double: what a hand-written web
# calculator does.
SCRIPT = r"""
function num(id) {
  var v = parseFloat(document.getElementById(id).value.replace(',', '.'));
  return isNaN(v) ? 0 : v;
}
function put(id, v) { document.getElementById(id).value = String(v); }
document.getElementById('ButtonCalc').addEventListener('click', function() {
  var u = num('EditVoltage'), p = num('EditRipple'), f = num('EditFrequency'), i = num('EditCurrent');
  put('EditDiodeVoltage', 1.5 * u);
  put('EditDiodeCurrent', 1.45 * i);
  put('EditCapacitance', i * 1e8 / (6.28 * f * u * p));
  put('EditCapacitorVoltage', 1.3 * u);
});
"""


def main():
    layout_tool, page_tool, bitmap, icon, ttf, licence, output = sys.argv[1:8]
    rows = [line.split("\t") for line in
            subprocess.run([layout_tool], capture_output=True, text=True,
                           check=True).stdout.splitlines()]
    window, controls = rows[0], rows[1:]
    woff = base64.b64encode(load_page_tool(page_tool).subset_woff(ttf)).decode("ascii")
    schematic = base64.b64encode(bmp_to_png(bitmap)).decode("ascii")
    with open(icon, "rb") as f:
        icon64 = base64.b64encode(f.read()).decode("ascii")
    with open(licence, encoding="utf-8") as f:
        licence_text = html.escape(f.read()).replace("</", "&lt;/")

    body = []
    # The first box of the tab order takes the focus, as in the window.
    for name, kind, left, top, width, height, _face, size, _charset, text in controls:
        style = (f"left:{left}px;top:{top}px;width:{width}px;height:{height}px;"
                 f"font-size:{px(size)}px")
        if kind == "edit":
            body.append(f'<input id="{name}" style="{style}" value="">')
        elif kind == "button":
            body.append(f'<button id="{name}" style="{style}">{html.escape(text)}</button>')
        elif kind == "picture":
            body.append(f'<img id="{name}" style="{style}" alt="" '
                        f'src="data:image/png;base64,{schematic}">')
        else:
            body.append(f'<span id="{name}" style="{style}">{html.escape(text)}</span>')

    page = f"""<!doctype html>
<html lang="ru">
<head>
<meta charset="utf-8">
<title>{html.escape(window[9])}</title>
<link rel="icon" href="data:image/png;base64,{icon64}">
<style>
@font-face {{ font-family: "RectSans"; src: url(data:font/woff;base64,{woff}) format("woff"); }}
html, body {{ margin: 0; padding: 0; background: #f0f0f0; }}
body {{ font: 13px "RectSans", sans-serif; }}
#main {{ position: relative; width: {window[4]}px; height: {window[5]}px; overflow: hidden; }}
#main > * {{ position: absolute; box-sizing: border-box; margin: 0; }}
#main > span {{ white-space: pre; overflow: hidden; }}
#main > input {{ padding: 0 2px; border: 1px solid #a0a0a0; font-family: inherit; }}
#main > button {{ padding: 0; border: 1px solid #adadad; background: #e1e1e1; font-family: inherit; }}
</style>
</head>
<body>
<div id="main">
{chr(10).join(body)}
</div>
<script type="text/plain" id="font-licence">
The text of this page is set in a subset of Liberation Sans (embedded above as "RectSans").
{licence_text}
</script>
<script>{SCRIPT}document.getElementById('EditVoltage').focus();
</script>
</body>
</html>
"""
    with open(output, "w", encoding="utf-8") as f:
        f.write(page)


if __name__ == "__main__":
    main()

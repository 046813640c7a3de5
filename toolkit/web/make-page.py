#!/usr/bin/python3
"""Makes the one self-contained page: the template with the program's script
(its WebAssembly inlined), the embedded face cut down to the characters a
Windows-1251 program can show, and the face's licence text.

usage: make-page.py TEMPLATE SCRIPT.js FONT.ttf LICENCE OUTPUT.html"""
import base64
import html
import io
import sys

from fontTools import subset
from fontTools.ttLib import TTFont


def cp1251_characters():
    chars = set()
    for b in range(0x20, 0x100):
        if b == 0x7F:
            continue
        try:
            chars.add(bytes([b]).decode("cp1251"))
        except UnicodeDecodeError:
            pass  # 0x98 has no character
    return chars


def subset_woff(path):
    options = subset.Options()
    options.flavor = "woff"
    options.layout_features = ["kern"]
    options.name_IDs = ["*"]  # keep the copyright and licence entries
    options.notdef_outline = True
    # Hinting instructions are most of the file; the browser's rasteriser
    # hints these sizes on its own, as fontconfig's slight hinting does.
    options.hinting = False
    options.drop_tables += ["FFTM"]
    font = TTFont(path, recalcTimestamp=False)
    sub = subset.Subsetter(options)
    sub.populate(unicodes=[ord(c) for c in cp1251_characters()])
    sub.subset(font)
    out = io.BytesIO()
    # A fixed timestamp keeps the page the same from build to build.
    font["head"].modified = font["head"].created
    font.flavor = "woff"
    font.save(out, reorderTables=False)
    return out.getvalue()


WASM_URI = 'wasmBinaryFile="data:application/octet-stream;base64,'


def split_wasm(code):
    """Takes the inlined WebAssembly out of the script: it goes into a block of
    its own that a small script before the program's script decodes. Left as
    a data: URL in the script, Chromium parses it with the code and then
    fetches it through its network stack, which costs a loaded machine 100 ms
    and more at start-up. Answers the base64 text and the script without it."""
    start = code.find(WASM_URI)
    if start < 0:
        sys.exit("make-page.py: no inlined WebAssembly in the script")
    begin = start + len(WASM_URI)
    end = code.index('"', begin)
    return code[begin:end], code[:begin] + code[end:]


# Runs before the program's script: decodes the WebAssembly (natively where the
# browser can, atob otherwise) and compiles it, so that the program's script
# only instantiates the compiled module. All of it in this one task, as the
# parser runs it: on a busy machine every promise, stream or worker thread the
# start waited for (an inflating stream, compiling off the main thread) cost
# more than the work itself. The browser compiles a function when it is first
# called, so compiling here is mostly checking the module.
WASM_LOADER = """<script>
(function() {
  var block = document.getElementById('rect-wasm'), text = block.textContent, bytes;
  block.textContent = '';
  if (typeof Uint8Array.fromBase64 === 'function') {
    bytes = Uint8Array.fromBase64(text);
  } else {
    var b = atob(text);
    bytes = new Uint8Array(b.length);
    for (var i = 0; i < b.length; i++) bytes[i] = b.charCodeAt(i);
  }
  var module = null, failure = null;
  try {
    module = new WebAssembly.Module(bytes);
  } catch (e) {
    failure = e;  // reported when the program instantiates it
  }
  Module.instantiateWasm = function(imports, receive) {
    if (failure) abort(failure);
    var instance = new WebAssembly.Instance(module, imports);
    receive(instance, module);
    return instance.exports;
  };
})();
</script>
"""


def main():
    template, script, ttf, licence, output = sys.argv[1:6]
    with open(template, encoding="utf-8") as f:
        page = f.read()
    woff = base64.b64encode(subset_woff(ttf)).decode("ascii")
    with open(licence, encoding="utf-8") as f:
        text = html.escape(f.read()).replace("</", "&lt;/")
    with open(script, encoding="utf-8") as f:
        code = f.read().replace("</script", "<\\/script")
    wasm, code = split_wasm(code)
    page = page.replace("@RECT_SANS_WOFF@", woff).replace("@RECT_FONT_LICENCE@", text)
    page = page.replace("{{{ SCRIPT }}}",
                        '<script type="application/octet-stream" id="rect-wasm">' + wasm +
                        "</script>\n" + WASM_LOADER + "<script>\n" + code + "\n</script>")
    with open(output, "w", encoding="utf-8") as f:
        f.write(page)


if __name__ == "__main__":
    main()

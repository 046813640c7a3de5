#!/usr/bin/python3
"""Makes the one self-contained page: the template with the program's script
(its WebAssembly inlined), the embedded face cut down to the characters a
Windows-1251 program can show, and the face's licence text.

usage: make-page.py TEMPLATE SCRIPT.js FONT.ttf LICENCE OUTPUT.html [CHECK.wasm]
       make-page.py --policy PAGE.html   (the page's policy again, after a change)"""
import base64
import gzip
import hashlib
import html
import io
import os
import re
import subprocess
import sys
import tempfile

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
    its own that the page's loader decodes. Left as
    a data: URL in the script, Chromium parses it with the code and then
    fetches it through its network stack, which costs a loaded machine 100 ms
    and more at start-up. Answers the base64 text and the script without it."""
    start = code.find(WASM_URI)
    if start < 0:
        sys.exit("make-page.py: no inlined WebAssembly in the script")
    begin = start + len(WASM_URI)
    end = code.index('"', begin)
    return code[begin:end], code[:begin] + code[end:]


# Runs when the parser reaches it, after the packed block: decodes it (natively
# where the browser can, atob otherwise) and inflates it with the browser's own
# gzip. The block holds the WebAssembly followed by the program's script, so
# the parser never reads the script as text of the page. The inflated bytes are
# read from the stream here, which finishes within this script's own task
# (Response.arrayBuffer waited for further tasks, 5 ms and more). Then the
# module is compiled (the browser compiles a function when it is first called,
# so this mostly checks the module) and only then the program's script runs,
# which instantiates the module at once. On a busy machine every further
# promise or worker thread the start waited for cost more than the work
# itself.
WASM_LOADER = """<script>
(function() {
  var block = document.getElementById('rect-wasm'), text = block.textContent;
  var wasmBytes = Number(block.getAttribute('data-wasm-bytes'));
  block.textContent = '';
  var module = null, failure = null;
  function runProgramScript(code) {
    var script = document.createElement('script');
    script.textContent = code;
    document.body.appendChild(script);
  }
  // Without its script the program cannot even report: the page says so.
  function unpackFailed(e) { rectEnding.failed('не смогла распаковаться', e); }
  Module.instantiateWasm = function(imports, receive) {
    var instance;
    // The runtime only logs a failure here and never runs the program: the
    // page says that it could not start.
    try {
      if (failure) throw failure;
      instance = new WebAssembly.Instance(module, imports);
    } catch (e) {
      rectEnding.failed('не смогла запуститься', e);
      throw e;
    }
    receive(instance, module);
    // The runtime wraps every export to follow a stack it may suspend, but
    // only main's stack is ever suspended (the loop's wait and the report
    // box). The helpers that the exception trampolines call thousands of
    // times while the program starts go to the module directly.
    var exports = instance.exports;
    for (var name in exports)
      if (/^dynCall_|^stack(Save|Restore|Alloc)$/.test(name)) Module['asm'][name] = exports[name];
    return exports;
  };
  // A packed block's text as the stream of its inflated bytes (the supply
  // check unpacks its module with it as well).
  window.rectUnpack = function(text) {
    var packed;
    if (typeof Uint8Array.fromBase64 === 'function') {
      packed = Uint8Array.fromBase64(text);
    } else {
      var b = atob(text);
      packed = new Uint8Array(b.length);
      for (var i = 0; i < b.length; i++) packed[i] = b.charCodeAt(i);
    }
    // A stream over the bytes themselves: a Blob would copy them first.
    return new ReadableStream({start: function(c) { c.enqueue(packed); c.close(); }})
        .pipeThrough(new DecompressionStream('gzip'));
  };
  try {
    var stream = rectUnpack(text);
  } catch (e) {
    unpackFailed(e);
    return;
  }
  var reader = stream.getReader(), chunks = [], size = 0;
  function readAll() {
    return reader.read().then(function(part) {
      if (!part.done) {
        chunks.push(part.value);
        size += part.value.length;
        return readAll();
      }
      var all = new Uint8Array(size), at = 0;
      for (var i = 0; i < chunks.length; i++) {
        all.set(chunks[i], at);
        at += chunks[i].length;
      }
      return all;
    });
  }
  // A page that came with its window starts the program in a task after its
  // load event: the window shows and its first box takes keys while the
  // program starts, rather than the page's loading (and its first frame)
  // waiting for the program's start.
  var prebuilt = document.getElementById('rect-host').hasAttribute('data-pre');
  function afterLoad() {
    return new Promise(function(go) {
      if (!prebuilt || document.readyState === 'complete') go();
      else window.addEventListener('load', function() { setTimeout(go, 0); }, {once: true});
    });
  }
  Promise.all([readAll(), afterLoad()]).then(function(done) {
    var bytes = done[0];
    if (bytes.length < wasmBytes) throw new Error('the page is cut short');
    try {
      module = new WebAssembly.Module(bytes.subarray(0, wasmBytes));
    } catch (e) {
      failure = e;
    }
    runProgramScript(new TextDecoder().decode(bytes.subarray(wasmBytes)));
  }).catch(unpackFailed);
})();
</script>
"""


def pack(wasm_base64, script):
    """The WebAssembly and then the program's script, gzipped, in base64: a
    third of their size, so the browser reads and parses far less of the page
    before the program starts. The same bytes give the same page from build
    to build. Answers the text and the WebAssembly's length."""
    code = base64.b64decode(wasm_base64)
    blob = code + script.encode("utf-8")
    packed = zopfli_gzip(blob)
    return base64.b64encode(packed).decode("ascii"), len(code)


# The page's Content-Security-Policy: nothing from the network and nothing
# the page did not come with. Its scripts and styles are allowed by their
# hashes: the inline ones, the program's script that the loader inserts (it
# travels packed), and the style attributes of the window the page comes with
# (hence 'unsafe-hashes', which allows no attribute but those). The face and
# the pictures are data: addresses; WebAssembly is compiled from the page's
# own bytes.
POLICY_META = re.compile(r'(<meta http-equiv="Content-Security-Policy" content=")[^"]*(">)')
ELEMENT = re.compile(r"<(script|style)\b([^>]*)>(.*?)</\1>", re.S)
SCRIPT_TYPE = re.compile(r'\btype="([^"]*)"')
STYLE_ATTRIBUTE = re.compile(r'<[a-zA-Z][^<>]*?\sstyle="([^"]*)"')


def source_hash(text):
    digest = hashlib.sha256(text.encode("utf-8")).digest()
    return "'sha256-" + base64.b64encode(digest).decode("ascii") + "'"


def program_script(page):
    """The program's script as the loader inserts it: after the WebAssembly in
    the packed block."""
    m = re.search(r'<script type="application/octet-stream" id="rect-wasm" '
                  r'data-wasm-bytes="(\d+)">([^<]*)</script>', page)
    if not m:
        sys.exit("make-page.py: the page has no packed program")
    blob = gzip.decompress(base64.b64decode(m.group(2)))
    return blob[int(m.group(1)):].decode("utf-8")


def policy(page):
    scripts, styles = [], []
    for m in ELEMENT.finditer(page):
        kind, attributes, text = m.groups()
        if kind == "style":
            styles.append(source_hash(text))
            continue
        t = SCRIPT_TYPE.search(attributes)
        if t is None or t.group(1) in ("text/javascript", "module"):
            scripts.append(source_hash(text))
    scripts.append(source_hash(program_script(page)))
    # Style attributes are looked for outside the scripts and style sheets.
    markup = ELEMENT.sub("", page)
    attributes = [source_hash(html.unescape(v)) for v in STYLE_ATTRIBUTE.findall(markup)]
    if attributes:
        styles += ["'unsafe-hashes'"] + attributes

    def unique(items):
        return " ".join(dict.fromkeys(items))

    return ("default-src 'none'; script-src " + unique(scripts) + " 'wasm-unsafe-eval'; "
            "style-src " + unique(styles) + "; font-src data:; img-src data:; "
            "base-uri 'none'; form-action 'none'")


def with_policy(page):
    if len(POLICY_META.findall(page)) != 1:
        sys.exit("make-page.py: the page needs one Content-Security-Policy meta element")
    return POLICY_META.sub(lambda m: m.group(1) + policy(page) + m.group(2), page, count=1)


def zopfli_gzip(data):
    """The gzip stream zopfli makes, about 5% smaller than gzip -9's (it
    writes no time into the header); the browser inflates it the same way."""
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "program")
        with open(path, "wb") as f:
            f.write(data)
        try:
            return subprocess.run(["zopfli", "--gzip", "-c", path], check=True,
                                  stdout=subprocess.PIPE).stdout
        except FileNotFoundError:
            sys.exit("make-page.py: zopfli is missing (scripts/deps.sh --web installs it)")


def check_block(path):
    """The supply check's module (a bare WebAssembly module), gzipped, in
    base64, in a block the parser only reads: nothing decodes or compiles it
    before the window's program runs (supply-check.js)."""
    if not path:
        return ""
    with open(path, "rb") as f:
        packed = zopfli_gzip(f.read())
    return ('<script type="application/octet-stream" id="rect-check-wasm">' +
            base64.b64encode(packed).decode("ascii") + "</script>\n")


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "--policy":
        with open(sys.argv[2], encoding="utf-8") as f:
            page = f.read()
        with open(sys.argv[2], "w", encoding="utf-8") as f:
            f.write(with_policy(page))
        return
    if len(sys.argv) not in (6, 7):
        sys.exit(__doc__)
    template, script, ttf, licence, output = sys.argv[1:6]
    check = sys.argv[6] if len(sys.argv) == 7 else None
    with open(template, encoding="utf-8") as f:
        page = f.read()
    woff = base64.b64encode(subset_woff(ttf)).decode("ascii")
    with open(licence, encoding="utf-8") as f:
        text = html.escape(f.read()).replace("</", "&lt;/")
    with open(script, encoding="utf-8") as f:
        code = f.read()
    wasm, code = split_wasm(code)
    packed, wasm_bytes = pack(wasm, code)
    page = page.replace("@RECT_SANS_WOFF@", woff).replace("@RECT_FONT_LICENCE@", text)
    # The supply check's script lives beside the template, in a file of its own.
    with open(os.path.join(os.path.dirname(template), "supply-check.js"), encoding="utf-8") as f:
        page = page.replace("@RECT_SUPPLY_CHECK_JS@", f.read().rstrip("\n"))
    page = page.replace("@RECT_CHECK_MODULE@\n", check_block(check))
    page = page.replace("{{{ SCRIPT }}}",
                        f'<script type="application/octet-stream" id="rect-wasm" '
                        f'data-wasm-bytes="{wasm_bytes}">' + packed + "</script>\n" +
                        WASM_LOADER)
    page = with_policy(page)
    with open(output, "w", encoding="utf-8") as f:
        f.write(page)


if __name__ == "__main__":
    main()

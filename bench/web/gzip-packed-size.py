#!/usr/bin/env python3
"""The size a built page would have with its program packed by gzip -9 rather
than zopfli, the packing pages had before: so a change to the program's code
can be weighed against older pages in the same unit.

    bench/web/gzip-packed-size.py build-web/rectifier.html
prints the page's bytes as built, the bytes with gzip packing, and both
gzipped whole (as a server would send them)."""
import base64
import gzip
import re
import sys

PACKED = re.compile(r'(<script type="application/octet-stream" id="rect-wasm" '
                    r'data-wasm-bytes="\d+">)([^<]*)(</script>)')


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    page = open(sys.argv[1], encoding="utf-8").read()
    m = PACKED.search(page)
    if not m:
        sys.exit("gzip-packed-size.py: the page has no packed program")
    blob = gzip.decompress(base64.b64decode(m.group(2)))
    repacked = base64.b64encode(gzip.compress(blob, compresslevel=9, mtime=0)).decode("ascii")
    other = page[:m.start(2)] + repacked + page[m.end(2):]
    for name, text in (("as built", page), ("gzip packing", other)):
        data = text.encode("utf-8")
        print(f"{name:13} {len(data):8,} bytes {len(gzip.compress(data, 9, mtime=0)):8,} gzipped")


if __name__ == "__main__":
    main()

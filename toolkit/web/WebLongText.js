// Edit boxes with a very long text (a pasted 10 MB): the browser shapes the
// whole value of an <input> as one run of text on every layout, which took it
// more than a second for 10 MB. Such a box holds its text beside the element
// and shows only a part of it around the selection; the browser edits that
// part as it edits any text, and each edit is put back into the whole text.
// The box's own value, selection and editing calls (value, selectionStart,
// setSelectionRange, setRangeText, select) keep meaning the whole text, for
// the program's reads and for every script of the page alike.
// Linked into the page by emcc --js-library, beside WebDom.js.
mergeInto(LibraryManager.library, {
  $RectLong: {
    LONG: 65536,   // longer texts are held beside the box
    SHOWN: 8192,   // characters of such a text in the element
    MARGIN: 1024,  // how near the selection may come to an end of the part
    // The keys that move to the start (0) or the end (1) of a one-line box.
    ENDS: {Home: 0, End: 1, ArrowUp: 0, ArrowDown: 1},
    raw: null,     // the element's own properties and methods
    // Gives a box of the page the whole-text properties; a box that already
    // holds a long text (typed into the page's copy of the window before the
    // program ran) is shortened to its part at once.
    adopt: function(el) {
      var L = RectLong;
      if (!L.raw) {
        var P = HTMLInputElement.prototype, raw = {};
        ['value', 'selectionStart', 'selectionEnd', 'selectionDirection'].forEach(function(k) {
          raw[k] = Object.getOwnPropertyDescriptor(P, k);
        });
        raw.setSelectionRange = P.setSelectionRange;
        raw.setRangeText = P.setRangeText;
        L.raw = raw;
      }
      var R = L.raw;
      el.rectLong = null;
      function own(k, get, set) {
        Object.defineProperty(el, k, {configurable: true, enumerable: true, get: get, set: set});
      }
      own('value', function() { return el.rectLong ? el.rectLong.text : R.value.get.call(el); },
        function(v) { L.setValue(el, v); });
      own('selectionStart', function() { return L.sel(el)[0]; },
        function(v) { var x = L.sel(el); el.setSelectionRange(v, Math.max(v, x[1]), x[2]); });
      own('selectionEnd', function() { return L.sel(el)[1]; },
        function(v) { var x = L.sel(el); el.setSelectionRange(Math.min(x[0], v), v, x[2]); });
      own('selectionDirection', function() { return L.sel(el)[2]; },
        function(v) { var x = L.sel(el); el.setSelectionRange(x[0], x[1], v); });
      el.setSelectionRange = function(s, e, dir) {
        if (!el.rectLong) return R.setSelectionRange.call(el, s, e, dir);
        var n = el.rectLong.text.length;
        e = Math.min(Math.max(0, e | 0), n);
        L.show(el, Math.min(Math.max(0, s | 0), e), e, dir === 'backward' ? 'backward' : 'forward');
      };
      el.setRangeText = function(text, s, e, mode) {
        var x = L.sel(el);
        if (arguments.length < 3) { s = x[0]; e = x[1]; mode = 'preserve'; }
        L.replace(el, String(text), s | 0, e | 0, mode || 'preserve');
      };
      el.select = function() { el.setSelectionRange(0, el.value.length); };
      var v = R.value.get.call(el);
      if (v.length > L.LONG) {
        var x = L.shown(el);
        L.setValue(el, v);
        el.setSelectionRange(x[0], x[1], x[2]);
      }
    },
    // The whole text's selection as [start, end, direction]. A selection
    // wider than the part (span) shows in the element from the end of the
    // part on the side of its anchor to where it moves: the browser's own
    // Shift+keys then move that end as they would the whole selection's.
    // Away from the box, the part is the text's start and the selection is
    // kept (away). A selection the browser changed otherwise (a click) is the
    // truth from then on.
    sel: function(el) {
      var L = el.rectLong, shown = RectLong.shown(el), s = shown[0], e = shown[1], dir = shown[2];
      if (!L) return shown;
      if (L.away && s === 0 && e === 0) return L.away;
      L.away = null;
      var anchor = dir === 'backward' ? e : s, focus = L.at + (dir === 'backward' ? s : e);
      if (L.span && anchor === L.span.edge) {
        var A = L.span.anchor;
        return focus < A ? [focus, A, 'backward'] : [A, focus, 'forward'];
      }
      L.span = null;
      return [L.at + s, L.at + e, dir];
    },
    // The element's own selection, in the part.
    shown: function(el) {
      var R = RectLong.raw;
      return [R.selectionStart.get.call(el) | 0, R.selectionEnd.get.call(el) | 0,
        R.selectionDirection.get.call(el) === 'backward' ? 'backward' : 'forward'];
    },
    setValue: function(el, v) {
      var L = RectLong;
      // As the browser takes a one-line box's value: without line breaks.
      v = String(v).replace(/[\r\n]/g, '');
      if (v.length <= L.LONG) {
        el.rectLong = null;
        if (v !== L.raw.value.get.call(el)) L.raw.value.set.call(el, v);
        return;
      }
      // A new value puts the caret at its end, as the browser's does.
      el.rectLong = {text: v, at: -1, len: 0, span: null, away: null};
      L.show(el, v.length, v.length, 'forward');
    },
    // Selects start..end of the whole text, moving the part when the
    // selection comes too near one of its ends.
    show: function(el, s, e, dir) {
      var L = el.rectLong, t = L.text, n = t.length, M = RectLong.MARGIN, N = RectLong.SHOWN;
      var fits = e - s <= N - 2 * M, focus = dir === 'backward' ? s : e;
      // What must stay in the part, that far from its ends (unless an end of
      // the part is the text's): all of the selection, or where it moves.
      var lo = fits ? s : focus, hi = fits ? e : focus, at = L.at, end = L.at + L.len;
      if (at < 0 || (at > 0 && lo - at < M) || (end < n && end - hi < M)) {
        at = Math.max(0, Math.min(Math.round((fits ? (s + e) / 2 : focus) - N / 2), n - N));
        end = Math.min(n, at + N);
        // Never between the halves of a surrogate pair.
        if (at > 0 && (t.charCodeAt(at) & 0xFC00) === 0xDC00) at--;
        if (end < n && (t.charCodeAt(end) & 0xFC00) === 0xDC00) end++;
        L.at = at;
        L.len = end - at;
        RectLong.raw.value.set.call(el, t.slice(at, end));
      }
      var R = RectLong.raw;
      L.away = null;
      if (fits) {
        L.span = null;
        R.setSelectionRange.call(el, s - at, e - at, dir);
        return;
      }
      var anchor = dir === 'backward' ? e : s, edge = Math.max(0, Math.min(anchor, end) - at);
      R.setSelectionRange.call(el, Math.min(edge, focus - at), Math.max(edge, focus - at),
        focus < anchor ? 'backward' : 'forward');
      L.span = edge + at === anchor ? null : {anchor: anchor, edge: edge};
    },
    // setRangeText on the whole text, with its selection modes.
    replace: function(el, text, s, e, mode) {
      var L = RectLong, t = el.value;
      text = text.replace(/[\r\n]/g, '');
      if (s > e) throw new DOMException('The start is after the end.', 'IndexSizeError');
      e = Math.min(Math.max(0, e), t.length);
      s = Math.min(Math.max(0, s), e);
      if (!el.rectLong && t.length - (e - s) + text.length <= L.LONG)
        return L.raw.setRangeText.call(el, text, s, e, mode);
      var x = L.sel(el);
      var v = t.slice(0, s) + text + t.slice(e), after = s + text.length;
      var sel = mode === 'select' ? [s, after] : mode === 'start' ? [s, s] :
        mode === 'end' ? [after, after] : x.slice(0, 2).map(function(p, i) {
          return p > e ? p + after - e : p > s ? (i ? after : s) : p;
        });
      L.setValue(el, v);
      el.setSelectionRange(sel[0], sel[1]);
    },
    // An edit of the browser's in the part, put into the whole text before
    // anyone reads the box.
    edited: function(e) {
      var el = e.target, L = el.rectLong;
      if (!L) return;
      var R = RectLong.raw, part = R.value.get.call(el), x = RectLong.shown(el);
      var v = L.text.slice(0, L.at) + part + L.text.slice(L.at + L.len);
      L.text = v;
      L.len = part.length;
      L.span = null;
      if (v.length <= RectLong.LONG) {
        el.rectLong = null;
        R.value.set.call(el, v);
        R.setSelectionRange.call(el, L.at + x[0], L.at + x[1], x[2]);
      }
    },
    // After an edit of the user's: the caret in view, then the program told.
    tell: function(el) {
      RectLong.reveal(el);
      RectDom.on.input({target: el});
    },
    // The browser scrolls a box to its caret after the user's keys and edits
    // (not after a script's): as it would for the whole text, for what this
    // page did in its stead. The caret's place is the part's text before it,
    // measured in the box's font.
    reveal: function(el) {
      var part = RectLong.raw.value.get.call(el), x = RectLong.shown(el);
      var at = x[2] === 'backward' ? x[0] : x[1];
      var style = getComputedStyle(el);
      var c = RectLong.ctx || (RectLong.ctx = document.createElement('canvas').getContext('2d'));
      c.font = style.font;
      var before = el.type === 'password' ? '\u2022'.repeat(at) : part.slice(0, at);
      var x = c.measureText(before).width;
      var w = el.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
      if (x < el.scrollLeft) el.scrollLeft = x;
      else if (x > el.scrollLeft + w) el.scrollLeft = x - w + 1;
    },
    // Keys on a long box the program let through, before the browser's own
    // handling: what reaches past the part is done on the whole text.
    key: function(el, e) {
      var L = el.rectLong;
      if (!L || e.altKey) return;
      var k = e.key, ctrl = e.ctrlKey || e.metaKey, x = RectLong.sel(el), n = L.text.length;
      var anchor = x[2] === 'backward' ? x[1] : x[0], focus = x[2] === 'backward' ? x[0] : x[1];
      var to = null;
      if (ctrl && (e.code === 'KeyZ' || e.code === 'KeyY')) {
        // The browser's undo steps were taken on parts that have moved since.
        e.preventDefault();
        return;
      }
      if (ctrl && e.code === 'KeyA') {
        anchor = 0;
        to = n;
      } else if (k in RectLong.ENDS) {
        to = RectLong.ENDS[k] ? n : 0;
      } else if (L.span && !e.shiftKey && !ctrl && (k === 'ArrowLeft' || k === 'ArrowRight')) {
        to = k === 'ArrowLeft' ? x[0] : x[1]; // to the selection's start or end
      } else {
        // Anything else the browser does in the part (Shift+arrows move the
        // selection's end there), once that end is far enough from the
        // part's ends.
        RectLong.show(el, x[0], x[1], x[2]);
        return;
      }
      e.preventDefault();
      if (!e.shiftKey && !(ctrl && e.code === 'KeyA')) anchor = to;
      el.setSelectionRange(Math.min(anchor, to), Math.max(anchor, to),
        to < anchor ? 'backward' : 'forward');
      if (!(ctrl && e.code === 'KeyA')) RectLong.reveal(el); // selecting all scrolls nothing
    },
    listen: function(host) {
      var L = RectLong;
      function long(e) {
        var el = e.target;
        return el && el.tagName === 'INPUT' && el.rectLong && !el.disabled ? el : null;
      }
      host.addEventListener('input', L.edited, true);
      host.addEventListener('beforeinput', function(e) {
        var el = long(e);
        if (!el) return;
        var type = e.inputType || '';
        if (type.indexOf('history') === 0) {
          e.preventDefault();
          return;
        }
        // Deleting to the start or end of the line reaches past the part.
        var line = /^delete.*Line/.test(type);
        L.sel(el); // a span the browser's selection still shows, or none
        if ((!el.rectLong.span && !line) || type === 'insertCompositionText') return;
        // A selection wider than the part: the edit is the whole text's.
        e.preventDefault();
        if (el.readOnly) return;
        var text = type.indexOf('insert') === 0 ? e.data || (e.dataTransfer &&
          e.dataTransfer.getData('text/plain')) || '' : '';
        var s = el.selectionStart, end = el.selectionEnd;
        if (line && s === end) {
          if (!/Forward/.test(type)) s = 0;
          if (!/Backward/.test(type)) end = el.value.length;
        }
        el.setRangeText(text, s, end, 'end');
        L.tell(el);
      }, true);
      host.addEventListener('compositionstart', function(e) {
        var el = long(e);
        if (el && L.sel(el) && el.rectLong.span && !el.readOnly) {
          el.setRangeText('', el.selectionStart, el.selectionEnd, 'end');
          L.tell(el);
        }
      }, true);
      host.addEventListener('dragstart', function(e) {
        // What the element shows of a wider selection is not what would move.
        var el = long(e);
        if (el && L.sel(el) && el.rectLong.span) e.preventDefault();
      }, true);
      function clip(cut) {
        return function(e) {
          var el = long(e);
          if (!el || el.type === 'password' || !e.clipboardData) return;
          e.preventDefault();
          var s = el.selectionStart, end = el.selectionEnd;
          if (s === end) return;
          e.clipboardData.setData('text/plain', el.value.slice(s, end));
          if (cut && !el.readOnly) {
            el.setRangeText('', s, end, 'end');
            L.tell(el);
          }
        };
      }
      host.addEventListener('copy', clip(false), true);
      host.addEventListener('cut', clip(true), true);
      host.addEventListener('paste', L.paste, true);
      // Away from the box, it shows the start of its text, as the browser
      // shows a long value; back in it, the selection it had.
      host.addEventListener('focusout', function(e) {
        var el = long(e);
        if (!el || el.rectLong.at === 0) return;
        var Lg = el.rectLong, x = L.sel(el);
        Lg.at = 0;
        Lg.len = Math.min(Lg.text.length, L.SHOWN);
        L.raw.value.set.call(el, Lg.text.slice(0, Lg.len));
        L.raw.setSelectionRange.call(el, 0, 0);
        Lg.span = null;
        Lg.away = x;
      }, true);
      host.addEventListener('mousedown', function(e) {
        // Where the pointer puts the caret is the truth, in what it showed.
        var el = long(e);
        if (el) el.rectLong.span = el.rectLong.away = null;
      }, true);
      host.addEventListener('focusin', function(e) {
        var el = long(e);
        if (!el || !el.rectLong.away) return;
        var x = L.sel(el);
        if (!el.rectLong.away) return;
        L.show(el, x[0], x[1], x[2]);
        L.reveal(el);
      }, true);
    },
    // A paste into a long box, or one that makes a box long, goes in as the
    // box's new text, on the whole text's selection. Such a paste is not
    // undone by Ctrl+Z (nor is any edit while the box is long); a smaller
    // paste into a short box is the browser's, as before.
    paste: function(e) {
      var el = e.target, data = e.clipboardData;
      if (!data || el.tagName !== 'INPUT' || el.readOnly || el.disabled || Module['rectEnded'])
        return;
      var text = data.getData('text/plain');
      if (!el.rectLong && text.length <= RectLong.LONG) return;
      e.preventDefault();
      el.setRangeText(text, el.selectionStart, el.selectionEnd, 'end');
      RectLong.tell(el);
    },
  },
});

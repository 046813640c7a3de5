// The page side of the web peer: the DOM elements of the controls, the
// browser events handed to the program and what the live region says after a
// press (WebDomServices.js has the rest).
// Linked into the page by emcc --js-library.
mergeInto(LibraryManager.library, {
  $RectDom__postset: 'RectDom.init();',
  $RectDom__deps: ['$RectLong'],
  $RectDom: {
    // Control id -> element (its kind in rectKind). The program calls only
    // for an element it made and has not removed, so the calls below take
    // the element as there.
    els: {},
    wake: null,     // resumes a waiting loop
    wakeSoon: false,
    pressed: null,  // edits filled during a press
    timers: {},
    tips: {},
    paints: {},     // paint boxes waiting to be painted
    paintFrame: 0,
    // The page may come with the window already in it, as this program
    // first shows it (the page's build takes it from a run of the program):
    // the first box then takes typing before the program runs. The program
    // takes those elements over as it creates its controls, instead of
    // making new ones, and gets whatever the user did meanwhile.
    adopting: false,
    init: function() {
      var host = RectDom.host();
      RectDom.adopting = !!(host && host.hasAttribute('data-pre') && window['rectPrebuilt']);
    },
    host: function() { return document.getElementById('rect-host'); },
    tab: null,      // title and icon waiting for the page's next task
    later: function(what, value) {
      if (!RectDom.tab) {
        RectDom.tab = {};
        setTimeout(function() {
          var tab = RectDom.tab;
          RectDom.tab = null;
          if ('title' in tab && document.title !== tab.title) document.title = tab.title;
          if ('icon' in tab) RectDom.showIcon(tab.icon);
        }, 0);
      }
      RectDom.tab[what] = value;
    },
    showIcon: function(bytes) {
      var text;
      if (typeof bytes.toBase64 === 'function') {
        text = bytes.toBase64();
      } else {
        var s = '';
        for (var i = 0; i < bytes.length; i += 0x8000)
          s += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
        text = btoa(s);
      }
      var link = document.getElementById('rect-icon');
      if (link) link.href = 'data:image/x-icon;base64,' + text;
    },
    // Windows virtual-key code of a browser key event.
    vk: function(e) {
      var named = {Tab: 9, Enter: 13, Escape: 27, Backspace: 8, Delete: 46, Home: 36, End: 35,
        PageUp: 33, PageDown: 34, Insert: 45, ArrowLeft: 37, ArrowUp: 38, ArrowRight: 39,
        ArrowDown: 40, Shift: 16, Control: 17, Alt: 18, Pause: 19, CapsLock: 20};
      var codes = {Space: 32, NumpadDecimal: 110, NumpadAdd: 107, NumpadSubtract: 109,
        NumpadMultiply: 106, NumpadDivide: 111, NumpadEnter: 13, Comma: 188, Minus: 189,
        Period: 190, Equal: 187, Slash: 191, Semicolon: 186, Quote: 222, BracketLeft: 219,
        BracketRight: 221, Backslash: 220, Backquote: 192};
      if (e.key in named) return named[e.key];
      var c = e.code || '';
      if (c in codes) return codes[c];
      var m;
      if ((m = /^Key([A-Z])$/.exec(c))) return m[1].charCodeAt(0);
      if ((m = /^Digit([0-9])$/.exec(c))) return 48 + +m[1];
      if ((m = /^Numpad([0-9])$/.exec(c))) return 96 + +m[1];
      if ((m = /^F([0-9]+)$/.exec(e.key))) return 111 + +m[1];
      return 0;
    },
    shift: function(e) {
      return (e.shiftKey ? 4 : 0) | (e.ctrlKey ? 8 : 0) | (e.altKey ? 32 : 0);
    },
    typed: function(e) {
      if (e.ctrlKey || e.metaKey || e.altKey) return 0;
      // Enter and Escape type their control characters, as a Windows or
      // Linux window sees them.
      if (e.key === 'Enter') return 13;
      if (e.key === 'Escape') return 27;
      var k = e.key || '';
      var cp = k.codePointAt(0);
      return (k.length === 1 || (k.length === 2 && cp > 0xFFFF)) ? cp : 0;
    },
    send: function(id, type, a, b, c) {
      if (Module['rectEnded']) return 0;
      return Module['_rect_web_event'](id, type, a | 0, b | 0, c | 0);
    },
    // The controls' events, taken once at the host rather than by a dozen
    // listeners on every element (which cost the page's start a millisecond
    // or more). Each event goes to the controls it would have reached on its
    // own: the innermost one for keys and focus, every one on the way out for
    // mouse and input events, and enter and leave, which do not bubble, are
    // told from where the pointer came from.
    on: null,       // the host's handlers by event type, once it listens
    listen: function(host) {
      if (!host) return;
      var S = RectDom.send;
      function controls(e) {
        var out = [];
        for (var el = e.target; el && el !== host; el = el.parentNode)
          if (el.rectId !== undefined && RectDom.els[el.rectId] === el) out.push(el);
        return out;
      }
      function button(e) { return e.button === 2 ? 2 : e.button === 1 ? 3 : 1; }
      function each(type, a, point) {
        return function(e) {
          var all = controls(e), stop = false;
          for (var i = 0; i < all.length; i++) {
            var x = 0, y = 0;
            if (point) {
              var r = all[i].getBoundingClientRect();
              x = Math.round(e.clientX - r.left);
              y = Math.round(e.clientY - r.top);
            }
            if (S(all[i].rectId, type, a ? a(e) : 0, x, y)) stop = true;
          }
          return stop;
        };
      }
      // A press of a button, by a click or a key that is one (Space), begins
      // before the program hears it and ends after: the page announces the
      // boxes the program filled in meanwhile.
      function pressBegins(el) {
        var press = !!el && el.rectKind === 3 && !el.disabled && !Module['rectEnded'];
        if (press) RectDom.pressed = [];
        return press;
      }
      function keyed(type) {
        return function(e) {
          var el = controls(e)[0];
          if (!el || (type === 6 && e.isComposing)) return;
          e.stopPropagation();
          var key = RectDom.vk(e), typed = type === 6 ? RectDom.typed(e) : 0;
          // Neither a key nor a character: nothing for the program's key rules.
          var press = type === 6 && (key || typed) && pressBegins(el);
          if (S(el.rectId, type, key, RectDom.shift(e), typed) && type === 6) e.preventDefault();
          else if (type === 6) RectLong.key(el, e);
          if (press) RectDom.pressEnd();
        };
      }
      function focused(type) {
        return function(e) {
          var el = controls(e)[0];
          if (el && el === e.target) S(el.rectId, type, 0, 0, 0);
        };
      }
      function crossing(type) {
        return function(e) {
          var all = controls(e), other = e.relatedTarget;
          if (type === 10) all.reverse();  // entered from the outside in
          for (var i = 0; i < all.length; i++)
            if (!(other && all[i].contains(other))) S(all[i].rectId, type, 0, 0, 0);
        };
      }
      var clicked = each(3, null, false);
      var on = {
        mousedown: each(1, button, true),
        mouseup: each(2, button, true),
        click: function(e) {
          var press = pressBegins(controls(e)[0]);
          if (clicked(e)) e.preventDefault();
          if (press) RectDom.pressEnd();
        },
        dblclick: each(13, null, true),
        focusin: focused(4),
        focusout: focused(5),
        keydown: keyed(6),
        keyup: keyed(7),
        input: each(8, null, false),
        mousemove: each(9, null, true),
        mouseover: crossing(10),
        mouseout: crossing(11)
      };
      for (var type in on) host.addEventListener(type, on[type]);
      RectLong.listen(host);
      RectDom.on = on;
    },
    // The end of the program's start in a page that came with its window:
    // what was typed into the boxes reaches the program as their change,
    // then the keys and presses the page held, in order, as though they came
    // now. Keys go where the focus is now, as held keys would have.
    takeOver: function() {
      var pre = window['rectPrebuilt'], host = RectDom.host();
      if (!pre || !host) return;
      window['rectPrebuilt'] = null;
      var held = pre.stop();
      host.removeAttribute('data-pre');
      if (Module['rectEnded'] || !RectDom.on) return;
      var edits = host.querySelectorAll('input.rect-edit');
      for (var i = 0; i < edits.length; i++)
        if (edits[i].rectAdopted && edits[i].value !== edits[i].defaultValue)
          RectDom.on.input({target: edits[i]});
      RectDom.open();
      for (var j = 0; j < held.length && !Module['rectEnded']; j++) RectDom.replay(held[j]);
      RectDom.running();
    },
    // The program's start is over once it waits for the user, in a page that
    // came with its window once it has taken that over as well: the page
    // then leaves the program's faults to the program.
    told: false,
    running: function() {
      if (RectDom.told || window['rectPrebuilt']) return;
      RectDom.told = true;
      // Without a window of the page's own, the page's first word comes as
      // soon as the program waits.
      if (!RectDom.opened) Promise.resolve().then(RectDom.open);
      if (Module['rectRunning']) Module['rectRunning']();
    },
    // Once per start, when the program first takes input and before what the
    // user did meanwhile: the page may hand it input of its own (the inputs
    // its address keeps).
    opened: false,
    open: function() {
      if (RectDom.opened) return;
      RectDom.opened = true;
      if (Module['rectOpened'] && !Module['rectEnded']) Module['rectOpened']();
    },
    replay: function(h) {
      var e = {}, host = RectDom.host();
      for (var k in h) e[k] = h[k];
      e.defaultPrevented = false;
      e.isComposing = false;
      e.relatedTarget = null;
      e.preventDefault = function() { e.defaultPrevented = true; };
      e.stopPropagation = function() {};
      if (h.type === 'keydown' || h.type === 'keyup') {
        e.target = document.activeElement;
        if (!e.target || !host.contains(e.target)) return;
        RectDom.on[h.type](e);
        if (h.type === 'keydown' && !e.defaultPrevented) RectDom.edit(e.target, e);
        return;
      }
      if (!host.contains(e.target)) return;
      // A press moves the focus first, as the browser does before it tells
      // the page of the press.
      if (h.type === 'mousedown' && h.button === 0) {
        var f = e.target.closest ? e.target.closest('input, button') : null;
        if (f && !f.disabled && f !== document.activeElement) f.focus({preventScroll: true});
      }
      if (RectDom.on[h.type]) RectDom.on[h.type](e);
    },
    // What a box does with a held key the program let through: the editing
    // the browser would have done.
    edit: function(el, e) {
      if (el.tagName !== 'INPUT' || el.readOnly || el.disabled || e.altKey || e.ctrlKey || e.metaKey)
        return;
      var s = el.selectionStart | 0, end = el.selectionEnd | 0, n = el.value.length;
      var typed = RectDom.typed(e);
      if (typed && typed !== 13 && typed !== 27) {
        el.setRangeText(e.key, s, end, 'end');
      } else if (e.key === 'Backspace' || e.key === 'Delete') {
        if (s === end) {
          if (e.key === 'Backspace' ? s === 0 : s === n) return;
          if (e.key === 'Backspace') s--; else end++;
        }
        el.setRangeText('', s, end, 'end');
      } else {
        var to = {ArrowLeft: Math.max(0, Math.min(s, end) - (s === end ? 1 : 0)),
          ArrowRight: Math.min(n, Math.max(s, end) + (s === end ? 1 : 0)), Home: 0, End: n}[e.key];
        if (to !== undefined && !e.shiftKey) el.setSelectionRange(to, to);
        return;
      }
      RectDom.on.input({target: el});
    },
    // The captions and units of the edit boxes: the labels on the same row,
    // the nearest one ending left of the box and the nearest one starting
    // right of it (before the next box).
    rowLabels: function(input) {
      var box = input.rectBox, best = null, unit = null;
      var labels = RectDom.host().querySelectorAll('.rect-label');
      for (var i = 0; i < labels.length; i++) {
        var l = labels[i], b = l.rectBox;
        if (!b || l.style.display === 'none' || !l.textContent) continue;
        var mid = b[1] + b[3] / 2;
        if (mid < box[1] - 6 || mid > box[1] + box[3] + 6) continue;
        if (b[0] + b[2] <= box[0] + 2) {
          if (!best || b[0] + b[2] > best.rectBox[0] + best.rectBox[2]) best = l;
        } else if (b[0] >= box[0] + box[2] - 2 && b[0] - (box[0] + box[2]) < 60) {
          if (!unit || b[0] < unit.rectBox[0]) unit = l;
        }
      }
      return [best, unit];
    },
    nameEdits: function() {
      var inputs = RectDom.host().querySelectorAll('input.rect-edit');
      for (var i = 0; i < inputs.length; i++) {
        var pair = RectDom.rowLabels(inputs[i]), ids = [];
        for (var j = 0; j < 2; j++) if (pair[j]) ids.push(pair[j].id);
        if (ids.length) inputs[i].setAttribute('aria-labelledby', ids.join(' '));
      }
    },
    utf8: function(p) { return UTF8ToString(p); },
    // 0xRRGGBB as CSS.
    css: function(rgb) { return '#' + ('00000' + rgb.toString(16)).slice(-6); },
    // The window's title as assistive technology reads the page: the window
    // is a group named by it, and a caption that shows the title is the
    // page's heading (the tab shows the title, so nothing else is one).
    title: '',
    markTitle: function(win) {
      var labels = win.querySelectorAll('.rect-label'), heading = null;
      for (var i = 0; i < labels.length && !heading; i++)
        if (RectDom.title && labels[i].textContent === RectDom.title) heading = labels[i];
      if (!heading) {
        if (RectDom.title) win.setAttribute('aria-label', RectDom.title);
        return;
      }
      heading.setAttribute('role', 'heading');
      heading.setAttribute('aria-level', '1');
      win.setAttribute('aria-labelledby', heading.id);
    },
    pressEnd: function() {
      var filled = RectDom.pressed;
      RectDom.pressed = null;
      // In reading order: by rows, then left to right.
      filled.sort(function(a, b) { return (a.rectBox[1] - b.rectBox[1]) || (a.rectBox[0] - b.rectBox[0]); });
      var parts = [];
      for (var i = 0; i < filled.length; i++) {
        var pair = RectDom.rowLabels(filled[i]);
        var caption = pair[0] ? pair[0].textContent : '';
        var unit = pair[1] ? ' ' + pair[1].textContent : '';
        parts.push((caption ? caption + ': ' : '') + filled[i].value + unit);
      }
      var live = document.getElementById('rect-status');
      if (live && parts.length) live.textContent = parts.join('; ') + '.';
      // The page is told of each press: its address keeps the texts the press
      // computed with, and the supply check follows the window's inputs.
      if (Module['rectPressed']) Module['rectPressed']();
    },
    // A taken-over picture shows the page's copy of it until the program
    // first paints it.
    painted: function(el) {
      if (el.rectAdopted && el.style.backgroundImage) {
        el.style.backgroundImage = '';
        el.style.backgroundSize = '';
      }
    },
  },

  rectdom_create__deps: ['$RectDom'],
  rectdom_create: function(id, kind, parent) {
    var tag = ['div', 'input', 'span', 'button', 'canvas'][kind];
    var el = RectDom.adopting ? document.getElementById('rect-c' + id) : null;
    if (el && el.tagName.toLowerCase() === tag && RectDom.host().contains(el)) {
      el.rectAdopted = true;
    } else if (kind === 0) {
      // Built outside the document and put into it at its first show: the
      // browser then takes the whole window in at once instead of noting
      // every element and every style write of the start-up on its own.
      el = document.createElement('div');
      el.className = 'rect-window';
      el.style.display = 'none';
      // A group of form controls: every key the program takes is one a
      // screen reader passes to a focused box or button anyway.
      el.setAttribute('role', 'group');
    } else {
      el = document.createElement(tag);
      el.className = ['', 'rect-edit', 'rect-label', 'rect-button', 'rect-paint'][kind];
      if (kind === 1) { el.type = 'text'; el.spellcheck = false; el.autocomplete = 'off'; }
      if (kind === 3) el.type = 'button';
      var p = RectDom.els[parent] || RectDom.host();
      p.appendChild(el);
    }
    el.id = 'rect-c' + id;
    el.rectBox = [0, 0, 0, 0];
    RectDom.els[id] = el;
    el.rectKind = kind;
    el.rectId = id;
    el.rectRead = null; // the new control has read nothing yet
    if (kind === 1) RectLong.adopt(el);
    if (!RectDom.on) RectDom.listen(RectDom.host());
  },
  rectdom_remove: function(id) {
    var el = RectDom.els[id];
    if (el.parentNode) el.parentNode.removeChild(el);
    delete RectDom.els[id];
  },
  rectdom_place: function(id, x, y, w, h) {
    var el = RectDom.els[id];
    // Called only with a new place (the control remembers what its element
    // was last given); rowLabels reads the box back.
    el.rectBox = [x, y, w, h];
    if (el.rectKind === 0) {
      // The window is the page's client area; it stays where the page puts it.
      el.style.width = w + 'px';
      el.style.height = h + 'px';
      return;
    }
    el.style.left = x + 'px';
    el.style.top = y + 'px';
    el.style.width = Math.max(0, w) + 'px';
    el.style.height = Math.max(0, h) + 'px';
  },
  rectdom_set_text: function(id, p) {
    var el = RectDom.els[id], t = UTF8ToString(p);
    if (el.rectKind === 1) {
      // A taken-over box keeps what the user typed before the program ran,
      // and where the caret is; otherwise the caret goes to the start, as a
      // native edit box puts it when its text is set.
      if (!(RectDom.adopting && el.rectAdopted && el.value !== el.defaultValue)) {
        el.value = t;
        el.setSelectionRange(0, 0);
      }
      if (RectDom.pressed && RectDom.pressed.indexOf(el) < 0) RectDom.pressed.push(el);
    } else {
      el.textContent = t;
    }
  },
  rectdom_get_value: function(id) {
    var el = RectDom.els[id], v = el ? el.value : '';
    // The program keeps what it last read: a value it has (a 10 MB paste
    // read on its change, then on each press) does not cross again.
    if (el && el.rectRead === v) return 0;
    if (el) el.rectRead = v;
    // The browser's own encoder: a pasted 10 MB took the runtime's
    // character loop a fifth of a second.
    var bytes = new TextEncoder().encode(v);
    var p = _malloc(bytes.length + 1);
    HEAPU8.set(bytes, p);
    HEAPU8[p + bytes.length] = 0;
    return p;
  },
  rectdom_get_value__deps: ['malloc'],
  rectdom_set_visible: function(id, on) {
    var el = RectDom.els[id];
    var win = on && el.rectKind === 0;
    if (RectDom.adopting && el.rectAdopted) {
      // Taken over as the start leaves it: hiding it meanwhile would only
      // take the focus from the box the user may be typing in.
      if (!win) return;
      RectDom.adopting = false;
      // Whatever of the page's copy the program did not take is not its own.
      var all = Array.prototype.slice.call(el.children);
      for (var i = 0; i < all.length; i++)
        if (all[i].rectId === undefined) el.removeChild(all[i]);
      // As soon as the start has run on to the loop's first wait: the
      // page's other tasks (a frame among them) need not come first.
      Promise.resolve().then(RectDom.takeOver);
    }
    el.style.display = on ? '' : 'none';
    if (win) {
      if (!el.parentNode) RectDom.host().appendChild(el);
      RectDom.nameEdits();
      RectDom.markTitle(el);
      if (Module['rectWindowShown']) Module['rectWindowShown'](el);
    }
  },
  rectdom_set_flags: function(id, flags) {
    var el = RectDom.els[id];
    el.disabled = !!(flags & 1);
    el.classList.toggle('rect-disabled', !!(flags & 1));
    if (el.rectKind === 1) {
      el.readOnly = !!(flags & 2);
      el.type = flags & 4 ? 'password' : 'text';
    }
    if (el.rectKind === 3) el.classList.toggle('rect-default', !!(flags & 8));
  },
  rectdom_set_colors: function(id, back, text) {
    var el = RectDom.els[id];
    el.style.backgroundColor = back < 0 ? 'transparent' : RectDom.css(back);
    el.style.color = RectDom.css(text);
  },
  rectdom_set_font: function(id, family, px, style) {
    var el = RectDom.els[id];
    var face = UTF8ToString(family);
    el.style.fontFamily = '"' + face + '", sans-serif';
    el.style.fontSize = px + 'px';
    el.style.fontWeight = (style & 1) ? 'bold' : 'normal';
    el.style.fontStyle = (style & 2) ? 'italic' : 'normal';
    var deco = [];
    if (style & 4) deco.push('underline');
    if (style & 8) deco.push('line-through');
    el.style.textDecoration = deco.length ? deco.join(' ') : 'none';
  },
  rectdom_set_edge: function(id, edge) {
    var el = RectDom.els[id];
    // Written only when it changes: every write makes the browser match the
    // edge rules again, and most controls have none.
    var was = el.getAttribute('data-edge');
    if (!edge) { if (was !== null) el.removeAttribute('data-edge'); }
    else if (was !== String(edge)) el.setAttribute('data-edge', String(edge));
  },
  rectdom_focus: function(id) {
    var el = RectDom.els[id];
    // Already there (a taken-over box the page had focused): no event would
    // come, so the program is told as the event would have told it.
    if (el === document.activeElement) RectDom.send(id, 4, 0, 0, 0);
    else el.focus({preventScroll: true});
  },
  rectdom_measure: function(family, px, style, text, wp, hp) {
    var c = RectDom.measureCtx || (RectDom.measureCtx = document.createElement('canvas').getContext('2d'));
    var font = ((style & 2) ? 'italic ' : '') + ((style & 1) ? 'bold ' : '') + px + 'px "' +
      UTF8ToString(family) + '", sans-serif';
    if (RectDom.measureFont !== font) c.font = RectDom.measureFont = font;
    var m = c.measureText(UTF8ToString(text));
    HEAP32[wp >> 2] = Math.ceil(m.width);
    HEAP32[hp >> 2] = Math.ceil(m.fontBoundingBoxAscent) + Math.ceil(m.fontBoundingBoxDescent);
  },
  rectdom_edit_selection: function(id, sp, ep) {
    var el = RectDom.els[id];
    HEAP32[sp >> 2] = el.selectionStart | 0;
    HEAP32[ep >> 2] = el.selectionEnd | 0;
  },
  rectdom_edit_set_selection: function(id, s, e) {
    RectDom.els[id].setSelectionRange(s, e);
  },
  rectdom_edit_replace_selection: function(id, p) {
    var el = RectDom.els[id];
    el.setRangeText(UTF8ToString(p), el.selectionStart, el.selectionEnd, 'end');
  },
});

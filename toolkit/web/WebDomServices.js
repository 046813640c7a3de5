// The page side of the web peer, second part: what the program draws and
// shows besides the controls (the paint boxes' canvases, the icon and title,
// tips), the report box, the waits and timers
// of the program's loop, and the return addresses of its report. Linked into
// the page by emcc --js-library, beside WebDom.js, whose RectDom it uses.
mergeInto(LibraryManager.library, {
  rectdom_canvas_size: function(id, w, h) {
    var el = RectDom.els[id];
    if (el.width !== w) el.width = w;
    if (el.height !== h) el.height = h;
  },
  rectdom_canvas_fill: function(id, x, y, w, h, rgb) {
    var el = RectDom.els[id];
    RectDom.painted(el);
    var c = el.getContext('2d');
    c.fillStyle = RectDom.css(rgb);
    c.fillRect(x, y, w, h);
  },
  rectdom_canvas_pixels: function(id, x, y, w, h, p) {
    var el = RectDom.els[id];
    // A view of the program's memory: putImageData copies it anyway.
    RectDom.painted(el);
    var img = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, p, w * h * 4), w, h);
    el.getContext('2d').putImageData(img, x, y);
  },
  // The title and the icon go to the browser's tab, not into the window, so
  // the page takes them in a task of their own after the program's start:
  // the first write of either costs a millisecond or two there.
  rectdom_set_icon: function(p, size) {
    // An icon file, as the program's resources hold one: no canvas to make
    // and no image to encode while the page starts.
    RectDom.later('icon', HEAPU8.slice(p, p + size));
  },
  rectdom_set_title: function(p) {
    RectDom.title = UTF8ToString(p);
    RectDom.later('title', RectDom.title);
  },
  // A paint box is painted once however often it was invalidated, when the
  // page has nothing else to do, as a desktop window paints when its queue
  // is empty: right after the browser's next frame, so the controls show
  // and take keys without waiting for the picture.
  rectdom_request_paint: function(id) {
    RectDom.paints[id] = true;
    if (RectDom.paintFrame) return;
    RectDom.paintFrame = requestAnimationFrame(function() {
      setTimeout(function() {
        var ids = Object.keys(RectDom.paints);
        RectDom.paints = {};
        RectDom.paintFrame = 0;
        for (var i = 0; i < ids.length; i++)
          if (!Module['rectEnded']) Module['_rect_web_paint'](+ids[i]);
      }, 0);
    });
  },
  rectdom_tip: function(id, show, x, y, p) {
    var el = RectDom.tips[id];
    if (show < 0) { if (el) el.remove(); delete RectDom.tips[id]; return; }
    if (!el) {
      el = RectDom.tips[id] = document.createElement('div');
      el.className = 'rect-tip';
      // In the host, whose corner is the window's: the tip's place is in the
      // window's coordinates wherever the page puts the window.
      (RectDom.host() || document.body).appendChild(el);
    }
    el.textContent = UTF8ToString(p);
    el.style.left = x + 'px';
    el.style.top = y + 'px';
    el.style.display = show ? '' : 'none';
  },
  rectdom_message_box__deps: ['$RectDom'],
  rectdom_message_box: function(text, caption) {
    var t = UTF8ToString(text), c = UTF8ToString(caption);
    RectDom.running();
    return Asyncify.handleSleep(function(wakeUp) {
      Module['rectShowBox'](t, c, function() { wakeUp(); });
    });
  },
  rectdom_show_box: function(text, caption) {
    Module['rectShowBox'](UTF8ToString(text), UTF8ToString(caption), function() {});
  },
  rectdom_wait: function() {
    RectDom.running();
    return Asyncify.handleSleep(function(wakeUp) {
      if (RectDom.wakeSoon) { RectDom.wakeSoon = false; setTimeout(wakeUp, 0); return; }
      RectDom.wake = wakeUp;
    });
  },
  rectdom_wake: function() {
    var w = RectDom.wake;
    if (w) { RectDom.wake = null; setTimeout(w, 0); } else RectDom.wakeSoon = true;
  },
  rectdom_timer_start: function(id, ms) {
    // A new id each time: the program never starts one twice.
    RectDom.timers[id] = setTimeout(function() {
      delete RectDom.timers[id];
      if (!Module['rectEnded']) Module['_rect_web_timer'](id);
    }, ms);
  },
  rectdom_timer_stop: function(id) {
    var t = RectDom.timers[id];
    if (t) clearTimeout(t);
    delete RectDom.timers[id];
  },
  // The return address of a frame as the report shows it: the offset of the
  // call in the WebAssembly code, which the browser's stack trace gives, or
  // 0 when it does not.
  emscripten_return_address__deps: [],
  emscripten_return_address: function(level) {
    var lines = (new Error().stack || '').split('\n');
    if (lines[0] === 'Error') lines.shift();
    // lines[0] is this function, lines[1] the one asking, lines[2] its caller.
    var frame = lines[level + 2] || '';
    var m = /wasm-function\[\d+\]:0x([0-9a-f]+)/.exec(frame);
    return m ? parseInt(m[1], 16) : 0;
  },
});

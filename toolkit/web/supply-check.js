// The supply check below the window: rectcalc --check, a module of its own,
// run on the four inputs of the window's last press and the section's own
// fields. Until the window's program runs, this script only hooks into the
// page: the section's parts, the module and its first run come after, so
// the window starts as if there were no check. It takes nothing from the
// window but the texts of its input boxes.
(function() {
  var section = document.getElementById('supply-check');
  var form, state, answers, warnings, figure, plot, fields;
  var inputs = null, queued = false, outputs = {}, check = null, broken = '';
  // The window's input boxes, U, p, f and I: its left column of boxes (the
  // results are on the right), from the top, where the program placed them.
  function boxes() {
    var all = document.querySelectorAll('#rect-host input.rect-edit'), list = [];
    for (var i = 0; i < all.length; i++) if (all[i].rectBox) list.push(all[i]);
    list.sort(function(a, b) { return (a.rectBox[0] - b.rectBox[0]) || (a.rectBox[1] - b.rectBox[1]); });
    list = list.slice(0, 4);
    list.sort(function(a, b) { return a.rectBox[1] - b.rectBox[1]; });
    return list;
  }
  // The command line as rectcalc takes it; an empty field keeps rectcalc's default.
  function commandLine() {
    var args = ['--check'], parts = document.getElementById('check-parts').checked;
    for (var i = 0; i < fields.length; i++) {
      var f = fields[i], option = f.getAttribute('data-option');
      f.removeAttribute('aria-invalid');
      if (f.type === 'checkbox') { if (f.checked) args.push(option); continue; }
      if ((option === '--series' || option === '--tolerance') && !parts) continue;
      var value = f.value.trim();
      if (value !== '') args.push(option, value);
    }
    return args.concat(['--'], inputs);
  }
  function run(args) {
    var text = '';
    for (var i = 0; i < args.length; i++) text += args[i].replace(/\0/g, '') + '\0';
    var bytes = new TextEncoder().encode(text);
    var at = check.rect_check_arguments(bytes.length);
    new Uint8Array(check.memory.buffer).set(bytes, at);
    var from = check.rect_check(), heap = new Uint8Array(check.memory.buffer);
    return JSON.parse(new TextDecoder().decode(heap.subarray(from, heap.indexOf(0, from))));
  }
  function show(answer) {
    var rows = answer.rows || [], body = answer.rows ? answers.tBodies[0] : null;
    for (var i = 0; i < rows.length; i++) {
      var key = rows[i][0];
      if (!outputs[key]) {
        var tr = document.createElement('tr'), caption = document.createElement('td');
        var cell = document.createElement('td'), unit = document.createElement('td');
        var out = document.createElement('output');
        out.id = 'check-' + key;
        out.setAttribute('data-key', key);
        caption.id = out.id + '-caption';
        out.setAttribute('aria-labelledby', caption.id);
        cell.appendChild(out);
        tr.appendChild(caption);
        tr.appendChild(cell);
        tr.appendChild(unit);
        body.appendChild(tr);
        outputs[key] = {out: out, caption: caption, unit: unit};
      }
      outputs[key].caption.textContent = rows[i][1];
      outputs[key].out.value = rows[i][2];
      outputs[key].unit.textContent = rows[i][3];
    }
    answers.hidden = !answer.rows;
    warnings.textContent = '';
    var said = answer.warnings || [];
    for (var j = 0; j < said.length; j++) {
      var li = document.createElement('li');
      li.textContent = said[j];
      warnings.appendChild(li);
    }
    warnings.hidden = !said.length;
    if (answer.svg) plot.src = 'data:image/svg+xml;charset=utf-8,' + encodeURIComponent(answer.svg);
    plot.alt = answer.svg ? 'Графики напряжения и токов за два периода' : '';
    figure.hidden = !answer.svg;
    if (answer.usage) {
      state.textContent = 'Неверное значение: ' + answer.usage;
      for (var k = 0; k < fields.length; k++) {
        var option = fields[k].getAttribute('data-option');
        if (answer.usage.indexOf("'" + option + "'") >= 0 || answer.usage.indexOf(option + ' ') === 0)
          fields[k].setAttribute('aria-invalid', 'true');
      }
    } else if (answer.fault) {
      state.textContent = 'Расчёт не выполнен: ' + answer.fault;
    } else {
      state.textContent = 'Рассчитано для U = ' + inputs[0] + ', p = ' + inputs[1] + ', f = ' +
        inputs[2] + ', I = ' + inputs[3] + '.';
    }
  }
  function update() {
    queued = false;
    // How many times the section was brought up to date (the tests wait on it).
    section.setAttribute('data-runs', String(Number(section.getAttribute('data-runs') || 0) + 1));
    if (!Module['rectEnded'] && !broken) {
      if (!inputs) return;
      if (inputs.some(tooLong)) {
        answers.hidden = warnings.hidden = figure.hidden = true;
        state.textContent = 'Проверка не выполнена: rectcalc не принимает аргумент длиннее 128 КБ.';
        return;
      }
      try {
        show(run(commandLine()));
        return;
      } catch (e) {
        // A module that trapped is left in no known state: it runs no more.
        broken = String(e);
        answers.hidden = warnings.hidden = figure.hidden = true;
      }
    }
    state.textContent = broken ? 'Проверка недоступна: ' + broken :
      'Программа завершилась: проверка недоступна.';
    form.querySelector('button').disabled = true;
  }
  // Longer than the longest argument a Linux command takes (MAX_ARG_STRLEN,
  // with its NUL); UTF-8 has at least as many bytes as the text has units.
  function tooLong(text) {
    return text.length > 131071 ||
      (text.length > 43690 && new TextEncoder().encode(text).length > 131071);
  }
  function later() {
    if (check && !queued) { queued = true; setTimeout(update, 0); }
  }
  // What the module asks of its host: it writes only a fault's last words
  // (to the console here), and reads no clock, file or address of its own.
  function imports() {
    function heap() { return new Uint8Array(check.memory.buffer); }
    return {
      env: {
        emscripten_return_address: function() { return 0; },
        emscripten_notify_memory_growth: function() {},
        _emscripten_get_progname: function(at, size) { if (size > 0) heap()[at] = 0; }
      },
      wasi_snapshot_preview1: {
        fd_write: function(fd, vectors, count, written) {
          var view = new DataView(check.memory.buffer), text = '', total = 0;
          for (var i = 0; i < count; i++) {
            var at = view.getUint32(vectors + 8 * i, true), size = view.getUint32(vectors + 8 * i + 4, true);
            text += new TextDecoder().decode(heap().subarray(at, at + size));
            total += size;
          }
          if (text.trim()) console.warn('rectcalc --check: ' + text.trim());
          view.setUint32(written, total, true);
          return 0;
        },
        fd_close: function() { return 0; },
        fd_seek: function() { return 70; }, // ESPIPE: a stream, not a file
        proc_exit: function(code) { throw new Error('rectcalc --check ended with code ' + code); }
      }
    };
  }
  // The packed module: gzip in base64, decoded, inflated and compiled only
  // now, off the window's start.
  function load(block) {
    var text = block.textContent;
    block.textContent = '';
    return new Response(rectUnpack(text)).arrayBuffer().then(function(bytes) {
      return WebAssembly.instantiate(bytes, imports());
    }).then(function(made) {
      check = made.instance.exports;
      check._initialize();
    });
  }
  // The section's parts come out of their template, then the module loads.
  function start(block) {
    var parts = document.getElementById('supply-check-parts');
    parts.replaceWith(parts.content);
    form = document.getElementById('supply-check-form');
    state = document.getElementById('supply-check-state');
    answers = document.getElementById('supply-check-answers');
    warnings = document.getElementById('supply-check-warnings');
    figure = document.getElementById('supply-check-figure');
    plot = document.getElementById('supply-check-plot');
    fields = form.querySelectorAll('[data-option]');
    form.addEventListener('submit', function(e) { e.preventDefault(); later(); });
    form.addEventListener('change', later);
    load(block).catch(function(e) {
      broken = String(e);
      check = check || {};
    }).then(function() {
      if (!matchMedia('(min-width: 917px)').matches) document.getElementById('supply-check-details').open = false;
      section.hidden = false;
      // A press while the module loaded is answered now; a failure is said.
      if (inputs || broken || Module['rectEnded']) later();
    });
  }
  var running = Module.rectRunning;
  Module.rectRunning = function() {
    running();
    // Only the calculator's page carries the check's module; it loads once
    // the page is idle after the window's start, within half a second.
    var block = document.getElementById('rect-check-wasm');
    if (!block) return;
    if (window.requestIdleCallback) requestIdleCallback(function() { start(block); }, {timeout: 500});
    else setTimeout(function() { start(block); }, 0);
  };
  // After each press of the window's button, on the texts it computed with
  // (kept from a press before the module is there, and answered once it is).
  var pressed = Module.rectPressed;
  Module.rectPressed = function() {
    if (pressed) pressed();
    var list = boxes();
    if (list.length !== 4) return;
    inputs = list.map(function(b) { return b.value; });
    later();
  };
})();

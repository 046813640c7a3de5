// The supply check below the window: rectcalc --check, compiled into the
// program, run on the four inputs of the window's last press and the
// section's own fields. It starts only once the program runs, and takes
// nothing from the window but the texts of its input boxes.
(function() {
  var section = document.getElementById('supply-check');
  var form = document.getElementById('supply-check-form');
  var state = document.getElementById('supply-check-state');
  var answers = document.getElementById('supply-check-answers');
  var warnings = document.getElementById('supply-check-warnings');
  var figure = document.getElementById('supply-check-figure');
  var plot = document.getElementById('supply-check-plot');
  var fields = form.querySelectorAll('[data-option]');
  var inputs = null, queued = false, outputs = {};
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
    var at = Module['_rect_check_arguments'](bytes.length);
    Module['HEAPU8'].set(bytes, at);
    var from = Module['_rect_check'](), heap = Module['HEAPU8'], end = heap.indexOf(0, from);
    return JSON.parse(new TextDecoder().decode(heap.subarray(from, end)));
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
    if (Module['rectEnded']) {
      state.textContent = 'Программа завершилась: проверка недоступна.';
      form.querySelector('button').disabled = true;
      return;
    }
    if (!inputs) return;
    if (inputs.some(tooLong)) {
      answers.hidden = warnings.hidden = figure.hidden = true;
      state.textContent = 'Проверка не выполнена: rectcalc не принимает аргумент длиннее 128 КБ.';
      return;
    }
    show(run(commandLine()));
  }
  // Longer than the longest argument a Linux command takes (MAX_ARG_STRLEN,
  // with its NUL); UTF-8 has at least as many bytes as the text has units.
  function tooLong(text) {
    return text.length > 131071 ||
      (text.length > 43690 && new TextEncoder().encode(text).length > 131071);
  }
  function later() {
    if (!queued) { queued = true; setTimeout(update, 0); }
  }
  var running = Module.rectRunning;
  Module.rectRunning = function() {
    running();
    // Only the calculator's page has the check compiled in.
    if (typeof Module['_rect_check'] !== 'function') return;
    if (!matchMedia('(min-width: 917px)').matches) document.getElementById('supply-check-details').open = false;
    section.hidden = false;
  };
  // After each press of the window's button, on the texts it computed with.
  var pressed = Module.rectPressed;
  Module.rectPressed = function() {
    if (pressed) pressed();
    if (section.hidden) return;
    var list = boxes();
    if (list.length !== 4) return;
    inputs = list.map(function(b) { return b.value; });
    later();
  };
  form.addEventListener('submit', function(e) { e.preventDefault(); later(); });
  form.addEventListener('change', later);
})();

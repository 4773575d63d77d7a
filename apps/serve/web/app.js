// SPDX-License-Identifier: Apache-2.0
// The live page of `torva serve`: edits the analysis as the JSON tree of its analysis.toml,
// key for key, and re-runs it on the server at every change. Every value from the analysis
// reaches the page as text (textContent, input values); only the summary and the charts, which
// the server renders and escapes, are set as markup.
'use strict';

(() => {
  const token = new URLSearchParams(location.search).get('token') || '';
  const $ = (id) => document.getElementById(id);
  let tree = {};
  let vocabulary = { methods: [], words: [], wordValues: [], methodKeys: [], layerKeys: [], unitSystems: [],
                     downloads: { files: [], csv: [], springs: {} } };
  let last = null;          // the latest run's answer
  let inFlight = false;     // a run is on its way
  let pending = false;      // a change came while it was
  let changedAt = 0;         // when the change the next update answers was made
  let importedAccount = '';   // what the CPT importer said of the file dropped last
  // change -> updated page, and the server's part, in ms: read by the browser test.
  window.torvaTimings = [];

  async function call(path, body) {
    const init = { method: body === undefined ? 'GET' : 'POST', headers: { 'X-Torva-Token': token } };
    if (body !== undefined) {
      init.headers['Content-Type'] = 'application/json';
      init.body = JSON.stringify(body);
    }
    return fetch(path, init);
  }

  function el(tag, attrs, ...children) {
    const e = document.createElement(tag);
    for (const [k, v] of Object.entries(attrs || {})) {
      if (k === 'class') e.className = v;
      else if (k === 'text') e.textContent = v;
      else e.setAttribute(k, v);
    }
    for (const c of children) if (c) e.append(c);
    return e;
  }

  // The dotted name of a value, as messages name it: pile.length, soil[2].depth.
  function pathName(path) {
    let out = '';
    for (const p of path) out += typeof p === 'number' ? `[${p}]` : (out ? '.' : '') + p;
    return out;
  }

  function getAt(path) {
    let v = tree;
    for (const p of path) v = v[p];
    return v;
  }
  function setAt(path, value) {
    let v = tree;
    for (const p of path.slice(0, -1)) v = v[p];
    v[path[path.length - 1]] = value;
  }

  // What an input's text becomes: a number where the old value was one and the text reads as
  // one (whole when it has no point or exponent), else the text itself, for the reader to judge.
  function parseValue(text, old) {
    if (typeof old === 'number') {
      const t = text.trim();
      if (t !== '' && !isNaN(Number(t))) return Number(t);
      return text;
    }
    return text;
  }

  const isPlainObject = (v) => v !== null && typeof v === 'object' && !Array.isArray(v);
  const isPair = (v) => isPlainObject(v) && Object.keys(v).length === 2 && 'top' in v && 'bottom' in v;
  const isScalar = (v) => v === null || typeof v !== 'object';

  function changed() {
    changedAt = performance.now();
    schedule();
  }

  function textInput(path) {
    const v = getAt(path);
    const input = el('input', { type: 'text', 'data-path': pathName(path), 'aria-label': pathName(path) });
    input.value = String(v);
    // A number field stays one while its text is wrong for a moment ("4x", then "40").
    const numeric = typeof v === 'number';
    input.addEventListener('input', () => {
      setAt(path, numeric ? parseValue(input.value, 0) : input.value);
      changed();
    });
    // Up and down arrows step a number (by 1; with Shift 0.1, with Alt 10), so that a layer
    // boundary or the pile length can be walked through and the results followed.
    if (numeric) {
      input.addEventListener('keydown', (e) => {
        if (e.key !== 'ArrowUp' && e.key !== 'ArrowDown') return;
        const now = Number(input.value);
        if (input.value.trim() === '' || isNaN(now)) return;
        e.preventDefault();
        const step = (e.shiftKey ? 0.1 : e.altKey ? 10 : 1) * (e.key === 'ArrowUp' ? 1 : -1);
        input.value = String(Math.round((now + step) * 1e9) / 1e9);
        input.dispatchEvent(new Event('input'));
      });
    }
    return input;
  }

  // A list of numbers or words as one input: "10, 25".
  function listInput(path) {
    const v = getAt(path);
    const input = el('input', { type: 'text', 'data-path': pathName(path), 'aria-label': pathName(path) });
    input.value = v.map(String).join(', ');
    const numeric = v.length === 0 || v.every((x) => typeof x === 'number');
    input.addEventListener('input', () => {
      const parts = input.value.split(',').map((s) => s.trim()).filter((s) => s !== '');
      setAt(path, parts.map((s) => (numeric ? parseValue(s, 0) : s)));
      changed();
    });
    return input;
  }

  // The methods as checkboxes: a list of short names, or nine switches 0/1 by method number.
  function methodBoxes(path) {
    const v = getAt(path);
    const box = el('div', { class: 'methods', 'data-path': pathName(path) });
    const bySwitch = v.length === 9 && v.every((x) => x === 0 || x === 1);
    for (const m of vocabulary.methods) {
      const on = bySwitch ? v[m.number - 1] === 1
                          : v.some((x) => typeof x === 'string' && x.toLowerCase() === m.shortName.toLowerCase());
      const check = el('input', { type: 'checkbox', 'data-method': m.shortName });
      check.checked = on;
      check.addEventListener('change', () => {
        if (bySwitch) {
          const list = getAt(path).slice();
          list[m.number - 1] = check.checked ? 1 : 0;
          setAt(path, list);
        } else {
          const names = vocabulary.methods.filter((x) => box.querySelector(`input[data-method="${CSS.escape(x.shortName)}"]`).checked)
            .map((x) => x.shortName);
          setAt(path, names);
        }
        refreshMenu(['design', 'designMethod']);
        changed();
      });
      box.append(el('label', { title: m.title }, check, ' ' + m.shortName));
    }
    return box;
  }

  const isMethodList = (key, v) => Array.isArray(v) && (key === 'methodOn' || key === 'methods' || key === 'cptMethods') &&
    (v.length === 9 && v.every((x) => x === 0 || x === 1) || v.every((x) => typeof x === 'string'));

  const schema2 = () => tree.schema === 2;

  // The table a value lies in and its key: ['layer', 2, 'type'] is layer / type.
  function tableAndKey(path) {
    const names = path.filter((p) => typeof p === 'string');
    return [names.length > 1 ? names[names.length - 2] : '', names[names.length - 1]];
  }

  // The methods the tree selects (its list of short names, or its nine switches); all when it has no list.
  function selectedMethods() {
    const v = schema2() ? tree.analysis && tree.analysis.methods : tree.methods && tree.methods.methodOn;
    if (!Array.isArray(v)) return vocabulary.methods;
    const bySwitch = v.length === 9 && v.every((x) => x === 0 || x === 1);
    return vocabulary.methods.filter((m) => (bySwitch ? v[m.number - 1] === 1 : v.some((x) => sameChoice(x, m.shortName))));
  }

  // The words a coded value is chosen from, as the server's vocabulary gives them: in schema 2
  // the value is the word; in schema 1 the code, the word beside it. A value that is a word in
  // both schemas (design.basis, cpt.format) is the word; exact where the reader takes it as written.
  function menuOf(path) {
    const [table, key] = tableAndKey(path);
    if (path.length === 1 && (key === 'units' || key === 'unitSystem'))
      return vocabulary.unitSystems.map((u) => ({ value: u.name, label: u.name }));
    const two = schema2();
    const named = (k) => (two ? k.table === table && k.key === key : k.table1 === table && k.key1 === key);
    const coded = vocabulary.words.find(named);
    if (coded) return coded.words.map((w) => (two ? { value: w.word, label: w.word } : { value: w.code, label: `${w.code} ${w.word}` }));
    const worded = vocabulary.wordValues.find(named);
    if (worded) return worded.words.map((w) => ({ value: w, label: w, exact: !worded.caseBlind }));
    const method = vocabulary.methodKeys.find(named);
    if (method) {
      const v = getAt(path);
      const byNumber = typeof v === 'number';
      const choice = (m, note) => (byNumber ? { value: m.number, label: `${m.number} ${m.shortName}${note}` }
                                            : { value: m.shortName, label: m.shortName + note });
      if (key !== 'designMethod') return vocabulary.methods.map((m) => choice(m, ''));
      // The method heading the design: one of those selected; one the file names that is not
      // selected stays (it is computed all the same), marked.
      const selected = selectedMethods();
      return vocabulary.methods.filter((m) => selected.includes(m) || sameChoice(byNumber ? m.number : m.shortName, v))
        .map((m) => choice(m, selected.includes(m) ? '' : ' (not selected)'));
    }
    return null;
  }

  const sameChoice = (a, b) => (typeof a === 'string' && typeof b === 'string' ? a.toLowerCase() === b.toLowerCase() : a === b);
  const isChoice = (c, v) => (c.exact ? c.value === v : sameChoice(c.value, v));

  // A menu of the words; a value that is none of them stays, marked, for the reader to name.
  function menuInput(path, choices) {
    const v = getAt(path);
    const select = el('select', { 'data-path': pathName(path), 'aria-label': pathName(path) });
    let found = false;
    for (const [k, c] of choices.entries()) {
      const option = el('option', { value: String(k), text: c.label });
      if (isChoice(c, v)) { option.selected = true; found = true; }
      select.append(option);
    }
    if (!found) {
      const option = el('option', { value: 'own', text: `${String(v)} (not a word of the list)` });
      option.selected = true;
      select.prepend(option);
    }
    select.addEventListener('change', () => {
      if (select.value === 'own') return;
      setAt(path, choices[Number(select.value)].value);
      const own = select.querySelector('option[value="own"]');
      if (own) own.remove();
      if (tableAndKey(path)[1] === 'type' || tableAndKey(path)[1] === 'soilType') render();
      changed();
    });
    return select;
  }

  // A menu built again, its choices following other values (the design method, the methods selected).
  function refreshMenu(path) {
    const select = document.querySelector(`select[data-path="${CSS.escape(pathName(path))}"]`);
    const choices = select && menuOf(path);
    if (choices) select.replaceWith(menuInput(path, choices));
  }

  // The input of one value: scalar, {top, bottom}, list; a message line below it.
  function valueEditor(key, path) {
    const v = getAt(path);
    if (isPair(v)) {
      return el('div', { class: 'pair', 'data-path': pathName(path) }, textInput([...path, 'top']), textInput([...path, 'bottom']));
    }
    if (typeof v === 'boolean') {
      const check = el('input', { type: 'checkbox', 'data-path': pathName(path) });
      check.checked = v;
      check.addEventListener('change', () => { setAt(path, check.checked); changed(); });
      return check;
    }
    if (Array.isArray(v)) return isMethodList(key, v) ? methodBoxes(path) : listInput(path);
    if (path.length === 1 && key === 'schema') return el('span', { class: 'fixed', 'data-path': 'schema', text: String(v) });
    const choices = isScalar(v) ? menuOf(path) : null;
    if (choices) return menuInput(path, choices);
    return textInput(path);
  }

  function msgLine(path) {
    return el('div', { class: 'msg', 'data-msg': pathName(path) });
  }

  function fieldRow(key, path) {
    return el('div', { class: 'field' }, el('label', { text: key, title: pathName(path) }), valueEditor(key, path), msgLine(path));
  }

  const isRowList = (v) => Array.isArray(v) && v.length > 0 && v.every(isPlainObject);

  // Where a key stands in the reader's list of layer keys (after top, bottom and type); -1: not there.
  function layerKeyRank(k) {
    const lead = ['top', 'bottom', 'type'];
    if (lead.includes(k)) return lead.indexOf(k);
    const at = vocabulary.layerKeys.findIndex((x) => x.name === k);
    return at < 0 ? -1 : lead.length + at;
  }

  // The keys a layer of its type may hold and does not: chosen, one goes in at its place in the
  // reader's order, at 0 (the factors at 1), for the engineer to give its value.
  function keyAdder(path) {
    const row = getAt(path);
    const type = typeof row.type === 'string' ? row.type.toLowerCase() : '';
    const offered = vocabulary.layerKeys.filter((k) => k.types.includes(type) && !(k.name in row));
    if (!offered.length) return null;
    const select = el('select', { class: 'add-key', 'aria-label': `add a key to ${pathName(path)}`, title: 'Add a value this layer lacks' },
      el('option', { value: '', text: '+ key' }), ...offered.map((k) => el('option', { value: k.name, text: k.name })));
    select.addEventListener('change', () => {
      const name = select.value;
      if (!name) return;
      const entries = Object.entries(getAt(path));
      const rank = layerKeyRank(name);
      let at = entries.findIndex(([k]) => layerKeyRank(k) > rank);
      if (at < 0) at = entries.length;
      entries.splice(at, 0, [name, /^lrfd/.test(name) ? 1 : 0]);
      setAt(path, Object.fromEntries(entries));
      render();
      changed();
      const input = document.querySelector(`input[data-path="${CSS.escape(pathName([...path, name]))}"]`);
      if (input) input.focus();
    });
    return select;
  }

  // An array of tables ([[soil]], [[layer]]) as a table: a row each, to add, remove and move.
  function rowsEditor(key, path) {
    const rows = getAt(path);
    const columns = [];
    // In the order of the rows' keys (where a row lies and what it is come first in the file);
    // a key only later rows have goes where the reader's list of layer keys puts it.
    for (const r of rows) {
      for (const k of Object.keys(r)) {
        if (columns.includes(k)) continue;
        const rank = layerKeyRank(k);
        const at = rank < 0 ? -1 : columns.findIndex((c) => layerKeyRank(c) > rank);
        if (at < 0) columns.push(k);
        else columns.splice(at, 0, k);
      }
    }
    const table = el('table', { class: 'rows-table', 'data-path': pathName(path) });
    table.append(el('tr', {}, el('th', { text: '#' }), ...columns.map((c) => el('th', { text: c })), el('th', { text: '' })));
    rows.forEach((row, i) => {
      // The row's number, and beside it (a layer of schema 2) the keys it may still gain.
      const tr = el('tr', {}, el('td', { class: 'row-number' }, String(i + 1), key === 'layer' && schema2() ? keyAdder([...path, i]) : null));
      for (const c of columns) {
        const td = el('td');
        if (c in row) td.append(valueEditor(c, [...path, i, c]), msgLine([...path, i, c]));
        tr.append(td);
      }
      const tool = (label, title, act) => {
        const b = el('button', { type: 'button', title, text: label });
        b.addEventListener('click', () => { act(); render(); changed(); });
        return b;
      };
      const list = () => getAt(path);
      tr.append(el('td', { class: 'tools' },
        tool('\u2191', 'Move up', () => { if (i > 0) { const l = list(); [l[i - 1], l[i]] = [l[i], l[i - 1]]; } }),
        tool('\u2193', 'Move down', () => { const l = list(); if (i + 1 < l.length) [l[i + 1], l[i]] = [l[i], l[i + 1]]; }),
        tool('+', 'Add a copy below', () => list().splice(i + 1, 0, structuredClone(list()[i]))),
        tool('\u2715', 'Remove', () => { if (list().length > 1) list().splice(i, 1); })));
      table.append(tr);
    });
    return el('fieldset', {}, el('legend', { text: `[[${key}]]` }), el('div', { class: 'rows' }, table), msgLine(path));
  }

  function tableEditor(key, path) {
    const set = el('fieldset', { 'data-path': pathName(path) }, el('legend', { text: `[${pathName(path)}]` }));
    addEntries(set, path);
    set.append(msgLine(path), adder(path, 'key'));
    return set;
  }

  // A key the file does not have yet (a table at the top): its name and value, the value a
  // number when it reads as one. The reader then says whether the analysis knows it.
  function adder(path, what) {
    const name = el('input', { type: 'text', placeholder: what === 'table' ? 'new table, e.g. design' : 'new key', 'aria-label': 'new ' + what });
    const value = el('input', { type: 'text', placeholder: 'value', 'aria-label': 'its value' });
    const add = el('button', { type: 'button', text: 'Add' });
    add.addEventListener('click', () => {
      const k = name.value.trim();
      const obj = getAt(path);
      if (!k || k in obj) return;
      if (what === 'table') obj[k] = {};
      else obj[k] = parseValue(value.value, value.value.trim() !== '' && !isNaN(Number(value.value)) ? 0 : '');
      render();
      changed();
    });
    const row = el('div', { class: 'field adder' }, name, what === 'table' ? add : el('div', { class: 'pair' }, value, add));
    return row;
  }

  function addEntries(into, path) {
    const obj = getAt(path);
    const keys = Object.keys(obj);
    // Values first, then tables, then lists of rows: as the file reads.
    for (const k of keys) if (!isPlainObject(obj[k]) || isPair(obj[k])) if (!isRowList(obj[k])) into.append(fieldRow(k, [...path, k]));
    for (const k of keys) if (isPlainObject(obj[k]) && !isPair(obj[k])) into.append(tableEditor(k, [...path, k]));
    for (const k of keys) if (isRowList(obj[k])) into.append(rowsEditor(k, [...path, k]));
  }

  function render() {
    const editor = $('editor');
    editor.replaceChildren();
    const top = el('fieldset', {}, el('legend', { text: 'Analysis' }));
    const obj = tree;
    for (const k of Object.keys(obj)) if (!isPlainObject(obj[k]) && !isRowList(obj[k])) top.append(fieldRow(k, [k]));
    top.append(msgLine([]));
    editor.append(top);
    // The tables in the order of the file.
    for (const k of Object.keys(obj)) if (isPlainObject(obj[k])) editor.append(tableEditor(k, [k]));
    for (const k of Object.keys(obj)) if (isRowList(obj[k])) editor.append(rowsEditor(k, [k]));
    top.append(adder([], 'key'));
    editor.append(el('fieldset', {}, el('legend', { text: 'Add a table' }), adder([], 'table')));
    buildColumn();
  }

  // The soil column: the layers by depth, the pile, and the required penetration of the last run.
  // Each boundary between two layers is a handle: dragged (or stepped by the arrow keys), it
  // moves the bottom of the one and the top of the next together (schema 1: the depth of the pair
  // of soil rows that meet there), and the analysis re-runs as it moves.
  const column = { height: 520, depth: 1, handles: [] };
  // The number at `path`; NaN where there is none (a table or row the tree lacks, a text).
  function numberAt(path) {
    let v = tree;
    for (const p of path) {
      if (v === null || typeof v !== 'object') return NaN;
      v = v[p];
    }
    return typeof v === 'number' ? v : NaN;
  }
  const round = (x) => Math.round(x * 1e6) / 1e6;

  function typeWord(v) {
    if (typeof v === 'string') return v.toLowerCase();
    const w = vocabulary.soilTypes.find((t) => t.code === v);
    return w ? w.word : String(v);
  }

  // The layers as {top, bottom, type} and the boundaries as {paths, lo, hi} (the depths it may
  // move between), read from the tree.
  function groundOf() {
    const layers = [];
    const bounds = [];
    const deepest = numberAt(['bottomDepth']);
    if (schema2() && Array.isArray(tree.layer)) {
      const rows = tree.layer;
      rows.forEach((l, i) => {
        const next = rows[i + 1];
        const bottom = typeof l.bottom === 'number' ? l.bottom : next && typeof next.top === 'number' ? next.top : deepest;
        layers.push({ top: l.top, bottom, type: typeWord(l.type) });
        if (!next || typeof next.top !== 'number' || typeof l.top !== 'number') return;
        const paths = [['layer', i + 1, 'top']];
        if (typeof l.bottom === 'number') {
          if (l.bottom !== next.top) return;   // a gap or an overlap: the reader's message says which
          paths.unshift(['layer', i, 'bottom']);
        }
        const after = rows[i + 2];
        const hi = typeof next.bottom === 'number' ? next.bottom : after && typeof after.top === 'number' ? after.top : Infinity;
        bounds.push({ paths, lo: l.top, hi });
      });
    } else if (Array.isArray(tree.soil)) {
      const rows = tree.soil;
      for (let k = 0; k + 1 < rows.length; ++k) {
        const a = rows[k].depth, b = rows[k + 1].depth;
        if (typeof a !== 'number' || typeof b !== 'number') continue;
        if (b > a) layers.push({ top: a, bottom: b, type: typeWord(rows[k].soilType) });
        if (b === a && k > 0 && k + 2 < rows.length) {
          bounds.push({ paths: [['soil', k, 'depth'], ['soil', k + 1, 'depth']], lo: numberAt(['soil', k - 1, 'depth']),
                        hi: numberAt(['soil', k + 2, 'depth']) });
        }
      }
    }
    return { layers: layers.filter((l) => typeof l.top === 'number' && l.bottom > l.top), bounds };
  }

  const pileLength = () => numberAt(['pile', schema2() ? 'length' : 'totalLength']);
  const lengthUnit = () => (last && last.summary ? last.summary.lengthUnit : '');
  const depthText = (d) => `${Number(d).toFixed(2)} ${lengthUnit()}`.trim();
  const yOf = (d) => (Math.max(0, d) / column.depth) * column.height;

  // The depth the column shows: down to the deepest of the profile, the layers and the pile.
  function columnDepth(layers) {
    const deepest = Math.max(numberAt(['bottomDepth']) || 0, pileLength() || 0, ...layers.map((l) => l.bottom).filter(isFinite));
    return deepest > 0 ? deepest : 1;
  }

  function buildColumn() {
    const box = $('ground');
    const { layers, bounds } = groundOf();
    column.depth = columnDepth(layers);
    const strip = el('div', { class: 'strip' });
    strip.style.height = column.height + 'px';
    for (const l of layers) {
      // Coloured by its type when it is one of the words (any other text is only shown).
      const known = vocabulary.soilTypes.some((t) => t.word === l.type);
      const layer = el('div', { class: known ? 'layer ' + l.type : 'layer', title: `${l.type}, ${l.top} to ${l.bottom}` },
                       el('span', { text: l.type }));
      strip.append(layer);
      l.element = layer;
    }
    const pile = el('div', { class: 'pile', title: 'the pile' });
    const design = el('div', { class: 'design-line', hidden: '' }, el('span'));
    strip.append(pile, design);
    column.handles = bounds.map((b, k) => {
      const handle = el('div', { class: 'handle', tabindex: '0', role: 'slider', 'data-boundary': String(k),
                                 'aria-label': `boundary ${pathName(b.paths[b.paths.length - 1])}`,
                                 title: 'Drag to move the boundary between the layers (arrow keys: 0.1, Shift: 1)' },
                         el('span'));
      dragging(handle, b);
      strip.append(handle);
      return { handle, bound: b };
    });
    column.layers = layers;
    column.pile = pile;
    column.design = design;
    box.replaceChildren(...[el('div', { class: 'ground-head', text: 'Soil column' }), strip, designAdder()].filter(Boolean));
    layoutColumn();
    showDesign();
  }

  // Places the layers, the pile and the handles at the depths of the tree.
  function layoutColumn() {
    const { layers } = groundOf();
    // Rescaled to what the values reach now (a pile typed longer than the profile stays inside
    // the column), but not under a boundary being dragged, whose scale must hold while it moves.
    if (!column.dragging) column.depth = columnDepth(layers);
    layers.forEach((l, k) => {
      const e = column.layers[k] && column.layers[k].element;
      if (!e) return;
      e.style.top = yOf(l.top) + 'px';
      e.style.height = Math.max(1, yOf(l.bottom) - yOf(l.top)) + 'px';
    });
    const length = pileLength();
    column.pile.style.height = (isFinite(length) ? yOf(length) : 0) + 'px';
    for (const { handle, bound } of column.handles) {
      const d = numberAt(bound.paths[0]);
      handle.style.top = yOf(d) + 'px';
      handle.setAttribute('aria-valuenow', String(d));
      handle.firstChild.textContent = depthText(d);
    }
  }

  // The depth a boundary moves to: inside the layers on either side, on a tenth.
  function moveBound(bound, depth) {
    const step = 0.1;
    const lo = isFinite(bound.lo) ? bound.lo + step : step;
    const hi = isFinite(bound.hi) ? bound.hi - step : column.depth;
    const d = round(Math.round(Math.min(Math.max(depth, lo), hi) / step) * step);
    if (d === numberAt(bound.paths[0]) || lo > hi) return;
    for (const p of bound.paths) {
      setAt(p, d);
      const input = document.querySelector(`input[data-path="${CSS.escape(pathName(p))}"]`);
      if (input) input.value = String(d);
    }
    layoutColumn();
    changed();
  }

  function dragging(handle, bound) {
    let from = null;
    handle.addEventListener('pointerdown', (e) => {
      e.preventDefault();
      handle.setPointerCapture(e.pointerId);
      handle.classList.add('moving');
      from = { y: e.clientY, depth: numberAt(bound.paths[0]) };
      column.dragging = true;
    });
    handle.addEventListener('pointermove', (e) => {
      if (!from) return;
      moveBound(bound, from.depth + ((e.clientY - from.y) / column.height) * column.depth);
    });
    const stop = () => {
      from = null;
      column.dragging = false;
      handle.classList.remove('moving');
      layoutColumn();
    };
    handle.addEventListener('pointerup', stop);
    handle.addEventListener('pointercancel', stop);
    handle.addEventListener('keydown', (e) => {
      if (e.key !== 'ArrowUp' && e.key !== 'ArrowDown') return;
      e.preventDefault();
      moveBound(bound, numberAt(bound.paths[0]) + (e.shiftKey ? 1 : 0.1) * (e.key === 'ArrowDown' ? 1 : -1));
    });
  }

  // The required penetration of the last run as a line across the column.
  function showDesign() {
    const line = column.design;
    if (!line) return;
    const d = last && last.summary && last.summary.design;
    const at = d && d.applies ? d.designPenetration : NaN;
    if (!d || !d.applies || typeof at !== 'number' || !isFinite(at)) {
      line.hidden = true;
      $('ground').dataset.required = '';
      return;
    }
    line.hidden = false;
    line.style.top = yOf(at) + 'px';
    line.firstChild.textContent = `required ${depthText(at)}` + (d.governingName ? ` (${d.governingName})` : '');
    $('ground').dataset.required = String(at);
  }

  // No design action in the file: one in a step, sized so that the pile reaches it.
  function designAdder() {
    if ('design' in tree) return null;
    const methods = last && last.summary ? last.summary.methods.filter((m) => m.selected && m.ultimateCapacity > 0) : [];
    const least = methods.length ? Math.min(...methods.map((m) => m.ultimateCapacity)) : 0;
    const value = el('input', { type: 'text', 'aria-label': 'design compression', value: least > 0 ? String(Number((least / 3).toPrecision(2))) : '' });
    const add = el('button', { type: 'button', id: 'add-design', text: 'Add' });
    add.addEventListener('click', () => {
      const action = Number(value.value);
      if (!(action > 0)) return;
      tree.design = { compression: action };
      render();
      changed();
    });
    const unit = last && last.summary ? last.summary.forceUnit : '';
    return el('div', { class: 'design-adder' }, el('div', { text: 'A compressive design action, to see the penetration it needs:' }),
      el('div', { class: 'pair' }, value, el('span', { text: unit }), add));
  }

  // Each message beside the value it names (or the nearest enclosing one); all in the list too.
  function showProblems(problems) {
    for (const m of document.querySelectorAll('[data-msg]')) { m.textContent = ''; m.className = 'msg'; }
    for (const i of document.querySelectorAll('input.bad')) i.classList.remove('bad');
    const list = el('ul');
    for (const p of problems) {
      list.append(el('li', { class: p.severity, text: p.text }));
      // The value's field, else the key of the file that gave it (a schema 2 file names the
      // pile's length "pile.length" and a layer's bottom "layer[2].bottom"), else the nearest table.
      const at = (name) => document.querySelector(`[data-msg="${CSS.escape(name)}"]`);
      let name = [p.path, p.field].find((n) => n && at(n)) || p.path || p.field || '';
      let target = null;
      while (name && !(target = at(name))) {
        const cut = Math.max(name.lastIndexOf('.'), name.lastIndexOf('['));
        name = cut > 0 ? name.slice(0, cut) : '';
      }
      if (!target) target = document.querySelector('[data-msg=""]');
      if (target) {
        target.textContent = (target.textContent ? target.textContent + ' ' : '') + (p.severity === 'error' ? '' : p.severity + ': ') + p.message + (p.rule ? ` [${p.rule}]` : '');
        if (!target.classList.contains('error')) target.classList.add(p.severity === 'error' ? 'error' : p.severity);
        const input = document.querySelector(`input[data-path="${CSS.escape(name)}"]`);
        if (input && p.severity === 'error') input.classList.add('bad');
      }
    }
    $('messages').replaceChildren(problems.length ? list : '');
  }

  function showResults(answer, summaryBox, chartsBox) {
    if (answer && answer.ran) {
      summaryBox.innerHTML = answer.summaryHtml;   // rendered and escaped by the server
      // Its links name docs/methods.md beside a saved page: here the server's own copy of it, in a
      // page of its own; any other link goes nowhere.
      for (const a of summaryBox.querySelectorAll('a[href]')) {
        const href = a.getAttribute('href');
        if (/^methods\.md(#[a-z0-9-]*)?$/.test(href)) {
          a.href = `/methods.html?token=${encodeURIComponent(token)}${href.slice('methods.md'.length)}`;
          a.target = '_blank';
          a.rel = 'noopener';
        } else {
          a.removeAttribute('href');
        }
      }
      chartsBox.innerHTML = answer.charts.map((c) => c.svg).join('');
      chartsBox.classList.remove('stale');
    } else {
      // The charts of the last design that ran stay, faded, until the errors are mended.
      summaryBox.replaceChildren(el('p', { class: 'note', text: 'Not run: the analysis has errors (see the messages). The charts faded below are those of the last values that ran.' }));
      chartsBox.classList.add('stale');
    }
  }

  async function runNow() {
    inFlight = true;
    pending = false;
    const started = changedAt;
    let answer;
    const sent = performance.now();
    let received = sent;
    try {
      const res = await call('/api/run', { tree });
      answer = await res.json();
      received = performance.now();
      if (!res.ok) answer = { ran: false, problems: [{ severity: 'error', field: '', path: '', message: answer.error || res.statusText, text: answer.error || res.statusText }] };
    } catch (e) {
      answer = { ran: false, problems: [{ severity: 'error', field: '', path: '', message: String(e), text: String(e) }] };
    }
    showProblems(answer.problems || []);
    showResults(answer, $('summary'), $('charts'));
    const account = answer.cptAccount || importedAccount;
    $('account').replaceChildren(account ? el('pre', { text: account }) : '');
    if (answer.ran) {
      const first = !last;
      last = answer;
      if (first) buildColumn();   // the units and capacities of the first run
      else { layoutColumn(); showDesign(); }
    }
    const drawn = performance.now();
    inFlight = false;
    if (pending) runNow();
    // Timed once the browser has laid the new page out and painted it.
    requestAnimationFrame(() => setTimeout(() => {
      const total = performance.now() - started;
      if (started > 0) {
        window.torvaTimings.push({ total, server: answer.serverMs || 0, wait: sent - started, fetch: received - sent,
                                   dom: drawn - received, paint: performance.now() - drawn });
      }
      $('status').textContent = answer.ran ? `updated in ${total.toFixed(0)} ms (server ${(answer.serverMs || 0).toFixed(1)} ms)` : 'not run';
      document.body.dataset.runs = String(Number(document.body.dataset.runs || 0) + 1);
    }));
  }

  // The latest values win: a change during a run is run once that run is back.
  function schedule() {
    if (inFlight) pending = true;
    else runNow();
  }

  async function load(newTree) {
    tree = newTree;
    render();
    changedAt = 0;
    schedule();
  }

  async function start() {
    const [voc, analysis] = await Promise.all([call('/api/vocabulary'), call('/api/analysis')]);
    vocabulary = await voc.json();
    const a = await analysis.json();
    $('file').textContent = a.file || '';
    const select = $('download');
    const add = (value, label) => select.append(el('option', { value, text: label }));
    for (const f of vocabulary.downloads.files) add(f, f);
    for (const f of vocabulary.downloads.csv) add('csv/' + f, 'CSV: ' + f);
    for (const [format, names] of Object.entries(vocabulary.downloads.springs))
      for (const n of names) add(`springs/${format}/${n}`, `Springs (${format}): ${n}`);
    if (a.problems && a.problems.length && !a.complete) showProblems(a.problems);
    load(a.complete || a.tree || {});
  }

  $('pin').addEventListener('click', () => {
    if (!last) return;
    $('pinned').hidden = false;
    showResults(last, $('pinned-summary'), $('pinned-charts'));
  });

  $('save').addEventListener('click', async () => {
    const res = await call('/api/save', { tree });
    const answer = await res.json();
    $('status').textContent = answer.saved ? `saved ${answer.file}` : 'not saved: ' + (answer.error || 'the analysis has errors');
    if (answer.problems) showProblems(answer.problems);
  });

  $('download').addEventListener('change', async () => {
    const what = $('download').value;
    $('download').value = '';
    if (!what) return;
    // Chromium takes a second or two to print: said meanwhile.
    if (what === 'page.pdf') $('status').textContent = 'printing the PDF\u2026';
    const res = await call('/api/download/' + what, { tree });
    if (what === 'page.pdf' && res.ok) $('status').textContent = 'PDF printed';
    if (!res.ok) {
      const answer = await res.json();
      $('status').textContent = 'no download: ' + (answer.error || 'the analysis has errors');
      if (answer.problems) showProblems(answer.problems);
      return;
    }
    const name = (/filename="([^"]+)"/.exec(res.headers.get('Content-Disposition') || '') || [])[1] || 'download';
    const url = URL.createObjectURL(await res.blob());
    const a = el('a', { href: url, download: name });
    document.body.append(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(url), 1000);
  });

  $('open').addEventListener('change', async () => {
    const file = $('open').files[0];
    if (!file) return;
    const res = await call('/api/parse', { toml: await file.text() });
    const answer = await res.json();
    if (res.ok) load(answer.tree);
    else $('status').textContent = 'not opened: ' + answer.error;
  });

  const drop = $('drop');
  drop.addEventListener('dragover', (e) => { e.preventDefault(); drop.classList.add('over'); });
  drop.addEventListener('dragleave', () => drop.classList.remove('over'));
  drop.addEventListener('drop', async (e) => {
    e.preventDefault();
    drop.classList.remove('over');
    const file = e.dataTransfer.files[0];
    if (!file) return;
    await importCpt(file.name, await file.text());
  });

  async function importCpt(name, text) {
    const res = await call('/api/import-cpt', { name, text, tree });
    const answer = await res.json();
    if (!res.ok) {
      $('status').textContent = 'CPT not imported: ' + answer.error;
      return;
    }
    tree.cpt = answer.cpt;
    importedAccount = answer.account;
    render();
    changed();
  }

  start();
})();

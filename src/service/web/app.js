// The web remote: the amplifier's state from the service's event stream, every change the user
// makes sent as one PATCH of values. Nothing is fetched from anywhere but the service itself.
'use strict';

const BANDS = 11;
const state = {
  code: sessionStorage.getItem('veltra-code') || '',
  amplifier: null,
  values: {},      // flat keys as the service names them: "ch1.eq.3.gain" -> -2.4
  presetNames: [],
  sequence: 0,
  socket: null,
  channel: '1',
};

const $ = (selector) => document.querySelector(selector);

function flatten(document) {
  const values = {};
  values.master = document.master;
  for (const ch of ['ch1', 'ch2']) {
    const c = document[ch];
    values[ch + '.volume'] = c.volume;
    values[ch + '.delay'] = c.delay;
    values[ch + '.phase'] = c.phase;
    values[ch + '.eq'] = c.eq.on;
    c.eq.bands.forEach((b) => {
      for (const part of ['freq', 'gain', 'q']) values[`${ch}.eq.${b.band}.${part}`] = b[part];
    });
    for (const f of ['hp', 'lp']) {
      for (const part of ['freq', 'slope', 'on']) values[`${ch}.${f}.${part}`] = c[f][part];
    }
    for (const part of ['threshold', 'attack', 'release', 'ratio', 'knee', 'on']) {
      values[`${ch}.limiter.${part}`] = c.limiter[part];
    }
  }
  return values;
}

async function api(method, path, body) {
  const response = await fetch('/api/v1/' + path, {
    method,
    headers: Object.assign({ Authorization: 'Bearer ' + state.code },
      body === undefined ? {} : { 'Content-Type': 'application/json' }),
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  const document = await response.json().catch(() => ({}));
  if (response.status === 401) {
    showLogin('The access code is wrong.');
    throw new Error('unauthorised');
  }
  return { ok: response.ok, status: response.status, document };
}

function say(text) {
  $('#said').textContent = text;
}

async function setValues(values) {
  const result = await api('PATCH', `amplifiers/${state.amplifier}/values`, values);
  if (!result.ok) {
    const refused = result.document.refused || {};
    say(Object.values(refused).join('; ') || result.document.error || 'Not taken');
    showAll(); // back to what the amplifier holds
    return;
  }
  say(Object.values(result.document.values).map((v) => v.said).join('; '));
}

function channelKey(part) {
  return `ch${state.channel}.${part}`;
}

function show(key) {
  const value = state.values[key];
  if (value === undefined) return;
  for (const input of document.querySelectorAll(`[data-key="${key}"]`)) showIn(input, value);
  for (const output of document.querySelectorAll(`[data-shows="${key}"]`)) {
    output.textContent = value === null ? '?' : String(value);
  }
  const prefix = `ch${state.channel}.`;
  if (key.startsWith(prefix)) {
    const part = key.slice(prefix.length);
    for (const input of document.querySelectorAll(`[data-channel-key="${part}"]`)) {
      showIn(input, value);
    }
    if (part.startsWith('eq') || part.startsWith('hp') || part.startsWith('lp')) drawCurveSoon();
  }
}

function showIn(input, value) {
  if (document.activeElement === input && input.type !== 'checkbox' && input.type !== 'range') {
    return; // the user is typing here
  }
  if (input.type === 'checkbox') {
    input.checked = value === true;
    input.setAttribute('aria-checked', String(value === true));
  } else if (value !== null) {
    input.value = value;
    if (input.type === 'range') input.setAttribute('aria-valuetext', `${value} dB`);
  }
}

function showAll() {
  for (const key of Object.keys(state.values)) show(key);
  const current = state.values.preset;
  $('#current-preset').textContent = current ? `${current} ${state.presetNames[current - 1]}` : 'none';
}

function buildBands() {
  const body = $('#bands tbody');
  body.replaceChildren();
  for (let band = 1; band <= BANDS; ++band) {
    const row = document.createElement('tr');
    const head = document.createElement('th');
    head.scope = 'row';
    head.textContent = String(band);
    row.append(head);
    for (const [part, label, step] of [['freq', 'frequency (Hz)', 'any'], ['gain', 'gain (dB)', '0.2'], ['q', 'Q', '0.1']]) {
      const cell = document.createElement('td');
      const input = document.createElement('input');
      input.type = 'number';
      input.step = step;
      input.dataset.channelKey = `eq.${band}.${part}`;
      input.setAttribute('aria-label', `Band ${band} ${label}`);
      cell.append(input);
      row.append(cell);
    }
    body.append(row);
  }
}

function fillPresets() {
  const select = $('#preset');
  const chosen = select.value;
  select.replaceChildren();
  state.presetNames.forEach((name, i) => {
    const option = document.createElement('option');
    option.value = String(i + 1);
    option.textContent = `${i + 1}  ${name}`;
    select.append(option);
  });
  if (chosen) select.value = chosen;
}

let curvePending = false;
function drawCurveSoon() {
  if (curvePending) return;
  curvePending = true;
  setTimeout(async () => {
    curvePending = false;
    const result = await api('GET', `amplifiers/${state.amplifier}/response?channel=${state.channel}`);
    if (result.ok) drawCurve(result.document.points);
  }, 50);
}

function drawCurve(points) {
  const canvas = $('#curve');
  const g = canvas.getContext('2d');
  const w = canvas.width;
  const h = canvas.height;
  const x = (hz) => (Math.log10(hz / 20) / 3) * w;
  const y = (db) => h / 2 - (db / 24) * (h / 2);
  g.clearRect(0, 0, w, h);
  g.strokeStyle = '#8886';
  g.lineWidth = 1;
  for (const hz of [100, 1000, 10000]) {
    g.beginPath(); g.moveTo(x(hz), 0); g.lineTo(x(hz), h); g.stroke();
  }
  for (const db of [-12, 0, 12]) {
    g.beginPath(); g.moveTo(0, y(db)); g.lineTo(w, y(db)); g.stroke();
  }
  g.strokeStyle = '#3c3';
  g.lineWidth = 3;
  g.beginPath();
  points.forEach(([hz, db], i) => (i === 0 ? g.moveTo(x(hz), y(db)) : g.lineTo(x(hz), y(db))));
  g.stroke();
  const peak = points.reduce((a, p) => (Math.abs(p[1]) > Math.abs(a[1]) ? p : a), [1000, 0]);
  canvas.setAttribute('aria-label',
    `Response curve of CH${state.channel}: largest change ${peak[1].toFixed(1)} dB at ${Math.round(peak[0])} Hz`);
}

function connectEvents() {
  if (state.socket) state.socket.close();
  const scheme = location.protocol === 'https:' ? 'wss' : 'ws';
  const socket = new WebSocket(`${scheme}://${location.host}/api/v1/amplifiers/${state.amplifier}/events`);
  state.socket = socket;
  socket.onopen = () => socket.send(JSON.stringify({ code: state.code }));
  socket.onmessage = (event) => {
    const message = JSON.parse(event.data);
    if (message.type === 'state') {
      state.sequence = message.sequence;
      state.values = flatten(message.state);
      state.values.preset = message.state.preset.current;
      state.presetNames = message.state.preset.names;
      fillPresets();
      showAll();
      drawCurveSoon();
      setLink(true);
    } else if (message.type === 'changed') {
      if (message.sequence <= state.sequence) return;
      state.sequence = message.sequence;
      Object.assign(state.values, message.values);
      for (const key of Object.keys(message.values)) show(key);
    } else if (message.type === 'link') {
      setLink(message.link === 'connected');
    }
  };
  socket.onclose = (event) => {
    if (event.code === 4401) {
      showLogin('The access code is wrong.');
      return;
    }
    setLink(false);
    setTimeout(() => { if (state.socket === socket) connectEvents(); }, 2000);
  };
}

function setLink(connected) {
  const link = $('#link');
  link.textContent = connected ? 'Amplifier connected' : 'Amplifier not connected';
  link.classList.toggle('lost', !connected);
}

function showLogin(error) {
  $('#remote').hidden = true;
  $('#login').hidden = false;
  $('#login-error').textContent = error || '';
  $('#code').focus();
}

async function start() {
  let list;
  try {
    list = await api('GET', 'amplifiers');
  } catch (e) {
    return;
  }
  if (!list.ok) {
    showLogin(list.document.error);
    return;
  }
  sessionStorage.setItem('veltra-code', state.code);
  const select = $('#amplifier');
  select.replaceChildren();
  for (const amp of list.document.amplifiers) {
    const option = document.createElement('option');
    option.value = amp.id;
    option.textContent = `${amp.id}: ${amp.path}`;
    select.append(option);
  }
  if (!list.document.amplifiers.length) {
    setLink(false);
    return;
  }
  state.amplifier = select.value;
  $('#login').hidden = true;
  $('#remote').hidden = false;
  connectEvents();
}

function wire() {
  buildBands();
  document.addEventListener('change', (event) => {
    const input = event.target;
    const key = input.dataset.key || (input.dataset.channelKey && channelKey(input.dataset.channelKey));
    if (!key) return;
    const value = input.type === 'checkbox' ? (input.checked ? 'on' : 'bypass') : input.value;
    setValues({ [key]: value });
  });
  document.addEventListener('input', (event) => {
    const input = event.target;
    if (input.type === 'range' && input.dataset.key) {
      for (const output of document.querySelectorAll(`[data-shows="${input.dataset.key}"]`)) {
        output.textContent = input.value;
      }
    }
  });
  for (const radio of document.querySelectorAll('input[name=channel]')) {
    radio.addEventListener('change', () => {
      state.channel = radio.value;
      showAll();
      drawCurveSoon();
    });
  }
  $('#amplifier').addEventListener('change', () => {
    state.amplifier = $('#amplifier').value;
    connectEvents();
  });
  $('#recall').addEventListener('click', async () => {
    const n = $('#preset').value;
    say(`Recalling preset ${n}...`);
    const result = await api('POST', `amplifiers/${state.amplifier}/presets/${n}/recall`);
    say(result.ok ? `Preset ${n} recalled` : result.document.error);
  });
  $('#store').addEventListener('click', async () => {
    const n = $('#preset').value;
    const name = $('#preset-name').value;
    const result = await api('POST', `amplifiers/${state.amplifier}/presets/${n}/store`, { name });
    if (result.ok) {
      state.presetNames = result.document.preset.names;
      fillPresets();
    }
    say(result.ok ? `Stored as preset ${n}` : result.document.error);
  });
  $('#login').addEventListener('submit', (event) => {
    event.preventDefault();
    state.code = $('#code').value.trim();
    start();
  });
}

wire();
// The address of the QR code carries the code after "#code=": never sent to any server.
const fromAddress = new URLSearchParams(location.hash.slice(1)).get('code');
if (fromAddress) {
  state.code = fromAddress;
  history.replaceState(null, '', location.pathname);
}
if (state.code) start(); else showLogin();

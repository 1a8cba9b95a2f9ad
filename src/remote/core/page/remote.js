// The phone page of the editor's remote control: choose a mix, then move the
// faders, pans, mutes and solos of that mix. Every control shows what the
// device confirmed; while a finger holds a control, the finger wins.
'use strict';

const token = new URLSearchParams(location.search).get('token') || '';
const state = { values: {}, inputs: [], mix: Number(localStorage.getItem('kx460.mix')) || 1 };
const held = new Set();   // addresses a finger is on
const controls = {};      // address -> [update functions]
let socket = null;
let retry = 500;

function $(id) { return document.getElementById(id); }

function el(tag, props, children) {
  const node = document.createElement(tag);
  Object.assign(node, props || {});
  for (const child of children || []) node.append(child);
  return node;
}

function send(message) {
  if (socket && socket.readyState === WebSocket.OPEN) socket.send(JSON.stringify(message));
}

function setValue(address, value) { send({ type: 'set', address, value }); }

function valueOf(address) { return state.values[address] || [0, '']; }

function watch(address, update) {
  (controls[address] = controls[address] || []).push(update);
  update(valueOf(address));
}

function notice(text) {
  const box = $('notice');
  box.textContent = text;
  box.hidden = !text;
}

// A fader or pan: sends while moving (at most every 40 ms), shows the device's
// value again once released.
function slider(className, address, min, max, label) {
  const input = el('input', { type: 'range', className, min, max, step: 1 });
  input.setAttribute('aria-label', label);
  let last = 0;
  let timer = null;
  const push = () => { timer = null; last = Date.now(); setValue(address, Number(input.value)); };
  input.addEventListener('input', () => {
    held.add(address);
    if (!timer) timer = setTimeout(push, Math.max(0, 40 - (Date.now() - last)));
  });
  const release = () => {
    if (timer) { clearTimeout(timer); push(); }
    held.delete(address);
    input.value = valueOf(address)[0];
  };
  input.addEventListener('change', release);
  input.addEventListener('pointerup', release);
  watch(address, ([value, text]) => {
    if (!held.has(address)) input.value = value;
    input.setAttribute('aria-valuetext', text);
  });
  return input;
}

function key(className, caption, address, label) {
  const button = el('button', { className: 'key ' + className, textContent: caption, type: 'button' });
  button.setAttribute('aria-label', label);
  button.addEventListener('click', () => {
    setValue(address, button.getAttribute('aria-pressed') === 'true' ? 0 : 1);
  });
  watch(address, ([value]) => button.setAttribute('aria-pressed', value ? 'true' : 'false'));
  return button;
}

function readout(address, className) {
  const box = el('div', { className });
  watch(address, ([, text]) => { box.textContent = text; });
  return box;
}

function strip(name, base, withPan, extraClass) {
  const node = el('div', { className: 'strip ' + (extraClass || '') });
  node.setAttribute('role', 'group');
  node.setAttribute('aria-label', name + ' strip');
  const faderAddress = base === null ? `/mix/${state.mix}/master` : `${base}/fader`;
  const muteAddress = base === null ? `/mix/${state.mix}/master/mute` : `${base}/mute`;
  const keys = el('div', { className: 'keys' }, [key('mute', 'MUTE', muteAddress, name + ' mute')]);
  if (base !== null) keys.append(key('solo', 'SOLO', `${base}/solo`, name + ' solo'));
  node.append(el('div', { className: 'name', textContent: name }), keys,
              el('div', { className: 'faderwell' }, [slider('fader', faderAddress, 0, 127, name + ' fader')]),
              readout(faderAddress, 'value'));
  if (withPan) {
    node.append(slider('pan', `${base}/pan`, -16, 16, name + ' pan'), readout(`${base}/pan`, 'pantext'));
  }
  return node;
}

function render() {
  for (const address of Object.keys(controls)) delete controls[address];
  const mixes = $('mixes');
  mixes.replaceChildren();
  for (let m = 1; m <= 4; ++m) {
    const tab = el('button', { textContent: 'MIX ' + m, type: 'button' });
    tab.setAttribute('role', 'tab');
    tab.setAttribute('aria-selected', m === state.mix ? 'true' : 'false');
    tab.addEventListener('click', () => {
      state.mix = m;
      localStorage.setItem('kx460.mix', String(m));
      render();
    });
    mixes.append(tab);
  }
  const strips = $('strips');
  strips.replaceChildren();
  for (const input of state.inputs)
    strips.append(strip(input.name, `/mix/${state.mix}/input/${input.key}`, true));
  strips.append(strip('DAW', `/mix/${state.mix}/daw`, true));
  $('master').replaceChildren(strip('MIX ' + state.mix, null, false, 'master-strip'));
}

function update(address, value, text) {
  state.values[address] = [value, text];
  for (const apply of controls[address] || []) apply([value, text]);
}

function connect() {
  const scheme = location.protocol === 'https:' ? 'wss' : 'ws';
  socket = new WebSocket(`${scheme}://${location.host}/ws?token=${encodeURIComponent(token)}`);
  socket.onopen = () => { retry = 500; };
  socket.onmessage = (event) => {
    let message;
    try { message = JSON.parse(event.data); } catch (e) { return; }
    switch (message.type) {
    case 'state':
      state.values = message.values;
      state.inputs = message.inputs;
      $('link').textContent = 'live';
      $('link').className = 'link up';
      notice('');
      render();
      break;
    case 'value':
      update(message.address, message.value, message.text);
      break;
    case 'layout':
      state.inputs = message.inputs;
      render();
      break;
    case 'refused':
      notice('The editor refused this page: ' + message.reason
             + '. Scan the code in the editor\u2019s setup view again.');
      retry = 0;
      break;
    case 'error':
      notice(message.reason);
      setTimeout(() => notice(''), 2500);
      break;
    }
  };
  socket.onclose = () => {
    $('link').textContent = 'offline';
    $('link').className = 'link';
    if (retry) { setTimeout(connect, retry); retry = Math.min(retry * 2, 5000); }
  };
}

render();
connect();

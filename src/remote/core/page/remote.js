// The phone page of the editor's remote control: choose a mix, then move the
// faders, pans, mutes and solos of that mix. Every control shows what the
// device confirmed; while a finger holds a control, the finger wins.
'use strict';

const token = new URLSearchParams(location.search).get('token') || '';
// Nothing is shown before the device's state arrives: no made-up values.
const state = { values: null, inputs: [], daw: null, mixes: [], mix: Number(localStorage.getItem('kx460.mix')) || 1 };
const held = new Set();   // addresses a finger is on
const controls = {};      // address -> [update functions]
let socket = null;
let retry = 500;        // the next wait before connecting again, in ms
let nextWait = null;    // set by a refusal: how long that reason asks to wait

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

function valueOf(address) { return (state.values && state.values[address]) || [0, '']; }

function watch(address, update) {
  (controls[address] = controls[address] || []).push(update);
  update(valueOf(address));
}

function notice(text) {
  const box = $('notice');
  box.textContent = text;
  box.hidden = !text;
}

// Sends a control's value while it moves (at most every 40 ms); once
// released, the control shows the device's value again.
function sender(input, address) {
  let last = 0;
  let timer = null;
  const push = () => { timer = null; last = Date.now(); setValue(address, Number(input.value)); };
  return {
    moved() {
      held.add(address);
      if (!timer) timer = setTimeout(push, Math.max(0, 40 - (Date.now() - last)));
    },
    released() {
      if (timer) { clearTimeout(timer); push(); }
      held.delete(address);
      input.value = valueOf(address)[0];
    },
  };
}

// A pan: the browser's own slider.
function slider(className, address, min, max, label) {
  const input = el('input', { type: 'range', className, min, max, step: 1 });
  input.setAttribute('aria-label', label);
  const send = sender(input, address);
  input.addEventListener('input', () => send.moved());
  input.addEventListener('change', () => send.released());
  input.addEventListener('pointerup', () => send.released());
  watch(address, ([value, text]) => {
    if (!held.has(address)) input.value = value;
    input.setAttribute('aria-valuetext', text);
  });
  return input;
}

// A fader in its well. A finger moves it by its handle, or on the track only
// once it has travelled a few pixels up or down: a tap on the track changes
// nothing, and a sideways swipe scrolls the strips. The slider underneath
// takes the keyboard only.
const kDragThreshold = 10;   // CSS pixels
const kHandleSlop = 8;       // around the handle's own height
const kHandleHeight = 26;    // as remote.css draws it

function fader(address, label) {
  const min = 0;
  const max = 127;
  const input = el('input', { type: 'range', className: 'fader', min, max, step: 1 });
  input.setAttribute('aria-label', label);
  const well = el('div', { className: 'faderwell' }, [input]);
  const send = sender(input, address);
  input.addEventListener('input', () => send.moved());
  input.addEventListener('change', () => send.released());

  let gesture = null;   // {id, x, y, value, dragging}
  const travel = () => Math.max(1, input.getBoundingClientRect().height - kHandleHeight);
  const onHandle = (y) => {
    const box = input.getBoundingClientRect();
    const centre = box.top + kHandleHeight / 2
      + (1 - (Number(input.value) - min) / (max - min)) * travel();
    return Math.abs(y - centre) <= kHandleHeight / 2 + kHandleSlop;
  };
  well.addEventListener('pointerdown', (event) => {
    if (event.pointerType === 'mouse' && event.button !== 0) return;
    gesture = { id: event.pointerId, x: event.clientX, y: event.clientY,
                value: Number(input.value), dragging: onHandle(event.clientY) };
    if (gesture.dragging) held.add(address);
  });
  well.addEventListener('pointermove', (event) => {
    if (!gesture || event.pointerId !== gesture.id) return;
    const dx = event.clientX - gesture.x;
    const dy = event.clientY - gesture.y;
    if (!gesture.dragging) {
      if (Math.abs(dy) > kDragThreshold && Math.abs(dy) > Math.abs(dx)) {
        // A deliberate drag on the track: it moves the fader from where it
        // is, by the distance travelled from here on.
        gesture.dragging = true;
        gesture.y = event.clientY;
        held.add(address);
        well.setPointerCapture(event.pointerId);
      } else if (Math.abs(dx) > kDragThreshold) {
        gesture = null;   // a sideways swipe: the strips scroll
      }
      return;
    }
    if (!well.hasPointerCapture(event.pointerId)) well.setPointerCapture(event.pointerId);
    event.preventDefault();
    const value = Math.round(gesture.value - (dy / travel()) * (max - min));
    const clamped = Math.min(max, Math.max(min, value));
    if (clamped !== Number(input.value)) {
      input.value = clamped;
      send.moved();
    }
  });
  const end = (event) => {
    if (!gesture || event.pointerId !== gesture.id) return;
    const dragged = gesture.dragging;
    gesture = null;
    if (dragged) send.released();
  };
  well.addEventListener('pointerup', end);
  well.addEventListener('pointercancel', end);
  watch(address, ([value, text]) => {
    if (!held.has(address)) input.value = value;
    input.setAttribute('aria-valuetext', text);
  });
  return well;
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

// A channel's or mix's label from the editor: the name shown, the words a
// screen reader says ("Kick (ANLG 1)") and the colour band ('' for none).
function label(given, fallback) {
  return given && given.name ? given : { name: fallback, reader: fallback, colour: '' };
}

function strip(given, base, withPan, extraClass) {
  const name = given.reader;
  const node = el('div', { className: 'strip ' + (extraClass || '') });
  node.setAttribute('role', 'group');
  node.setAttribute('aria-label', name + ' strip');
  const faderAddress = base === null ? `/mix/${state.mix}/master` : `${base}/fader`;
  const muteAddress = base === null ? `/mix/${state.mix}/master/mute` : `${base}/mute`;
  const keys = el('div', { className: 'keys' }, [key('mute', 'MUTE', muteAddress, name + ' mute')]);
  if (base !== null) keys.append(key('solo', 'SOLO', `${base}/solo`, name + ' solo'));
  const title = el('div', { className: 'name', textContent: given.name, title: name });
  if (given.colour) title.style.borderTop = '3px solid ' + given.colour;
  node.append(title, keys,
              fader(faderAddress, name + ' fader'),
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
    const mix = label(state.mixes[m - 1], 'MIX ' + m);
    const tab = el('button', { textContent: mix.name, type: 'button' });
    tab.setAttribute('role', 'tab');
    tab.setAttribute('aria-label', mix.reader);
    if (mix.colour) tab.style.borderBottom = '3px solid ' + mix.colour;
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
  $('master').replaceChildren();
  if (!state.values) {
    strips.append(el('div', { className: 'waiting', textContent: 'Waiting for the editor\u2026' }));
    return;
  }
  for (const input of state.inputs)
    strips.append(strip(label(input, input.key), `/mix/${state.mix}/input/${input.key}`, true));
  strips.append(strip(label(state.daw, 'DAW'), `/mix/${state.mix}/daw`, true));
  $('master').replaceChildren(strip(label(state.mixes[state.mix - 1], 'MIX ' + state.mix), null,
                                    false, 'master-strip'));
}

function update(address, value, text) {
  state.values[address] = [value, text];
  for (const apply of controls[address] || []) apply([value, text]);
}

// What a refusal means for the musician, and whether and when to try again.
function refused(reason) {
  switch (reason) {
  case 'too many clients':
    notice('The editor already serves 16 phone pages. This page connects by itself as soon as'
           + ' one of them closes.');
    nextWait = 1000;
    break;
  case 'pairing token required':
  case 'wrong pairing token':
    notice('The editor did not accept this page\u2019s pairing token (a new one may have been'
           + ' made). Scan the code in the editor\u2019s remote-control page again, or open the'
           + ' address shown there.');
    nextWait = 0;
    break;
  case 'too many wrong tokens, try again later':
    notice('The editor refuses this device for a while after too many wrong tokens. This page'
           + ' tries again by itself.');
    nextWait = 15000;
    break;
  default:
    notice('The editor refused this page: ' + reason + '. This page tries again by itself.');
    nextWait = 5000;
  }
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
      document.body.classList.remove('offline');
      nextWait = null;
      state.values = message.values;
      state.inputs = message.inputs;
      state.daw = message.daw;
      state.mixes = message.mixes || [];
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
      state.daw = message.daw;
      state.mixes = message.mixes || [];
      render();
      break;
    case 'refused':
      refused(message.reason);
      break;
    case 'error':
      notice(message.reason);
      setTimeout(() => notice(''), 2500);
      break;
    }
  };
  socket.onclose = () => {
    // What the page shows may be out of date now: dimmed and not to be moved.
    document.body.classList.add('offline');
    $('link').textContent = 'offline';
    $('link').className = 'link';
    if (nextWait === 0) return;
    setTimeout(connect, nextWait || retry);
    if (nextWait === null) retry = Math.min(retry * 2, 4000);
    nextWait = null;
  };
}

render();
connect();

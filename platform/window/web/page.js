// The page's side of the game (joined to the front of wheelie-city.js): the command line from the page's
// address, the saved state in the browser's storage, the pace of frames, the sound, full screen.

// Where the saved state lives (the game's default data folder under emscripten's home).
var wcStoreDir = '/home/web_user/.local/share/wheelie-city';

// "?scene=TestTrack&seed=3" plays as "--scene TestTrack --seed 3". A test driver may hand a script over
// (window.wcScript) before the page loads; its trace is written to /tmp/trace.jsonl, and it plays on the
// page's own saved state, as the player's game does.
Module['arguments'] = Module['arguments'] || (function () {
  var args = [];
  new URLSearchParams(location.search).forEach(function (value, name) {
    args.push('--' + name);
    if (value !== '') args.push(value);
  });
  if (typeof window !== 'undefined' && window.wcScript)
    args.push('--script', '/tmp/script.json', '--trace', '/tmp/trace.jsonl', '--data-dir', wcStoreDir);
  return args;
})();
Module['canvas'] = Module['canvas'] || document.getElementById('canvas');

// The saved state lives in IndexedDB: read back before the game starts. Every commit of the store ends
// with an fsync, which (the frame loop being resumable) waits for the folder to be written to IndexedDB:
// a value is in the browser's storage before the frame that set it is drawn.
Module['preRun'] = (Module['preRun'] || []).concat([function () {
  if (typeof window !== 'undefined' && window.wcScript) FS.writeFile('/tmp/script.json', window.wcScript);
  FS.mkdirTree(wcStoreDir);
  FS.mount(IDBFS, {}, wcStoreDir);
  addRunDependency('wc-store');
  FS.syncfs(true, function (err) {
    if (err) console.warn('saved state: cannot read the browser storage: ' + err);
    removeRunDependency('wc-store');
  });
}]);

// Frames: one per animation frame. A driver that sets
// window.wcLockstep runs them only when asked (wcAdvance), so its touches land on known frames.
var wcFrames = { completed: -1, budget: Infinity, wake: null, idle: null };
if (typeof window !== 'undefined' && window.wcLockstep) wcFrames.budget = 0;
Module['wcNextFrame'] = async function () {
  wcFrames.completed++;
  if (wcFrames.completed === 1) console.log('wc: first frame at ' + performance.now().toFixed(0) + ' ms');
  if (wcFrames.budget === 0 && wcFrames.idle) { var idle = wcFrames.idle; wcFrames.idle = null; idle(wcFrames.completed); }
  await new Promise(function (r) { requestAnimationFrame(r); });
  while (wcFrames.budget === 0) await new Promise(function (r) { wcFrames.wake = r; });
  wcFrames.budget--;
};
if (typeof window !== 'undefined') {
  // Runs `n` more frames; resolves with the number of frames completed once they are.
  window.wcAdvance = function (n) {
    return new Promise(function (resolve) {
      wcFrames.budget = n;
      wcFrames.idle = resolve;
      if (wcFrames.wake) { var w = wcFrames.wake; wcFrames.wake = null; w(); }
    });
  };
  window.wcFramesCompleted = function () { return wcFrames.completed; };
}

// Sound: a Web Audio node pulling the mixer; browsers start it only after the player's first touch.
var wcAudio = { context: null, node: null, buffer: 0, frames: 0 };
Module['wcAudioOpen'] = function (rate) {
  var Context = window.AudioContext || window.webkitAudioContext;
  if (!Context) return false;
  try { wcAudio.context = new Context({ sampleRate: rate }); } catch (e) { wcAudio.context = new Context(); }
  wcAudio.frames = 1024;
  wcAudio.buffer = _malloc(wcAudio.frames * 2 * 4);
  wcAudio.node = wcAudio.context.createScriptProcessor(wcAudio.frames, 0, 2);
  wcAudio.node.onaudioprocess = function (e) {
    var left = e.outputBuffer.getChannelData(0), right = e.outputBuffer.getChannelData(1);
    var n = Math.min(left.length, wcAudio.frames);
    _wc_audio_pull(wcAudio.buffer, n);
    var samples = HEAPF32.subarray(wcAudio.buffer >> 2, (wcAudio.buffer >> 2) + n * 2);
    for (var i = 0; i < n; i++) { left[i] = samples[2 * i]; right[i] = samples[2 * i + 1]; }
  };
  wcAudio.node.connect(wcAudio.context.destination);
  return true;
};
Module['wcAudioClose'] = function () {
  if (wcAudio.node) wcAudio.node.disconnect();
  if (wcAudio.context) wcAudio.context.close();
  if (wcAudio.buffer) _free(wcAudio.buffer);
  wcAudio = { context: null, node: null, buffer: 0, frames: 0 };
};

// The first touch (or click, or key) starts the sound and, on a phone, takes the whole screen.
if (typeof document !== 'undefined') {
  var wcFirstTouch = function (e) {
    if (wcAudio.context && wcAudio.context.state !== 'running') wcAudio.context.resume();
    var page = document.documentElement;
    var coarse = window.matchMedia && window.matchMedia('(pointer: coarse)').matches;
    if (coarse && !document.fullscreenElement && page.requestFullscreen) page.requestFullscreen().catch(function () {});
    if (wcAudio.context && wcAudio.context.state === 'running') {
      ['touchend', 'mouseup', 'keydown'].forEach(function (t) { document.removeEventListener(t, wcFirstTouch, true); });
    }
  };
  ['touchend', 'mouseup', 'keydown'].forEach(function (t) { document.addEventListener(t, wcFirstTouch, true); });
}

// Questions a page script (or a test driver) asks the game: wcAsk('read', 'store.Money'),
// wcAsk('widget', 'MobileController.forward'). Answers are JSON; they are called straight, never through
// ccall, which would wait for the paused frame loop.
if (typeof window !== 'undefined') {
  window.wcAsk = function (what, name) {
    var size = lengthBytesUTF8(name) + 1, text = _malloc(size);
    stringToUTF8(name, text, size);
    try { return JSON.parse(UTF8ToString(what === 'widget' ? _wc_widget(text) : _wc_read(text))); } finally { _free(text); }
  };
}

// The game in a phone's browser, played by a finger: headless chromium (WebGL2 on SwiftShader) loads the
// built page as a landscape phone, and the DevTools protocol puts touches on the widgets where the game
// draws them. The rider walks, climbs on the bike, starts the engine, rides, lifts a wheelie with the
// throttle as a thumb does, lands and is paid; the page is reloaded and the balance is still there, and
// the second ride leaves the same trace as the first; then the same track is ridden on a gamepad. Frames
// run in lockstep with the driver (the page runs only the frames it is asked for), so each touch lands on
// the same frame in every run.
//
//   node --experimental-websocket tests/web/ride.mjs BUILD_WEB_DIR OUT_DIR
import { mkdirSync, writeFileSync } from 'node:fs';
import { Browser, serve } from './Browser.mjs';
import { decodePng } from './Png.mjs';

const [pageDir, outDir] = process.argv.slice(2);
if (!pageDir || !outDir) throw new Error('usage: ride.mjs BUILD_WEB_DIR OUT_DIR');
mkdirSync(outDir, { recursive: true });

// A small landscape phone at a high pixel ratio; SwiftShader draws every pixel on the CPU, so CI keeps the
// drawn frame at 640 x 360 (WC_TEST_PHONE='{"width":800,"height":360,"deviceScaleFactor":3,"mobile":true}'
// plays a larger one).
const kPhone = process.env.WC_TEST_PHONE ? JSON.parse(process.env.WC_TEST_PHONE) : { width: 400, height: 225, deviceScaleFactor: 1.6, mobile: true };
const kFps = 60;
const kUntil = 15;
// The trace the script keeps: what a player sees of the ride, and the balance.
const kTraced = ['ThirdPersonController.position', 'ThirdPersonController.inMoto', 'MotoController.statusEngine',
  'MotoController.speed', 'MotoController.isOnWheelie', 'store.Money'];
const kScript = JSON.stringify({ scene: 'TestTrack', seed: 1, dt: 1 / kFps, until: kUntil,
  steps: [{ every: 0.25, trace: kTraced }] });

const failures = [];
const check = (ok, what) => { if (!ok) failures.push(what); console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`); };

class Player {
  constructor(browser) { this.b = browser; this.frame = 0; this.fingers = new Map(); this.scale = kPhone.deviceScaleFactor; }
  async read(name) {
    const v = await this.b.eval(`wcAsk('read', ${JSON.stringify(name)})`);
    if (v && v.error) throw new Error(v.error);
    return v;
  }
  // The widget's centre in CSS pixels, where a finger goes.
  async widget(name) {
    const r = await this.b.eval(`wcAsk('widget', ${JSON.stringify(name)})`);
    if (r.error) throw new Error(r.error);
    return { x: (r.x + r.w / 2) / this.scale, y: (r.y + r.h / 2) / this.scale, w: r.w / this.scale, h: r.h / this.scale, active: r.active };
  }
  async until(seconds) {
    const target = Math.round(seconds * kFps);
    if (target > this.frame) await this.b.eval(`wcAdvance(${target - this.frame})`);
    this.frame = Math.max(this.frame, target);
  }
  points() { return [...this.fingers].map(([id, p]) => ({ x: p.x, y: p.y, id, radiusX: 6, radiusY: 6, force: 1 })); }
  async down(id, p) { this.fingers.set(id, p); await this.b.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: this.points() }); }
  async move(id, p) { this.fingers.set(id, p); await this.b.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: this.points() }); }
  async up(id) { this.fingers.delete(id); await this.b.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: this.points() }); }
  async tap(id, p) { await this.down(id, p); await this.until(this.frame / kFps + 0.1); await this.up(id); }
  async screenshot(file) {
    const shot = await this.b.send('Page.captureScreenshot', { format: 'png' });
    const png = Buffer.from(shot.data, 'base64');
    writeFileSync(`${outDir}/${file}`, png);
    return decodePng(png);
  }
}

// How far apart two colours are (0..441).
const distance = (a, b) => Math.hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);

// Waits for the page's game to take frames and answers.
async function started(b) {
  for (let i = 0; i < 300 && !(await b.eval("typeof wcAdvance === 'function' && typeof _wc_read === 'function'")); i++)
    await new Promise((r) => setTimeout(r, 50));
}

// One ride, as a player's thumbs do it; returns the trace lines.
async function ride(b, label) {
  const p = new Player(b);
  await started(b);
  await p.until(0.3);
  const stick = await p.widget('MobileController.analog');
  const start = (await p.read('ThirdPersonController.position'));
  // A few steps towards the bike with the joystick.
  await p.down(1, stick);
  await p.move(1, { x: stick.x + stick.w * 0.15, y: stick.y - stick.h * 0.1 });
  await p.until(0.7);
  await p.up(1);
  await p.until(1.2);
  const walked = await p.read('ThirdPersonController.position');
  check(Math.hypot(walked[0] - start[0], walked[2] - start[2]) > 0.2, `${label}: the joystick walks the rider (${start} to ${walked})`);
  const enter = await p.widget('MobileController.enterMotoButton');
  check(enter.active, `${label}: the mount button shows beside the bike`);
  const before = await p.screenshot(`${label}-on-foot.png`);
  await p.tap(2, enter);
  await p.until(3.0);
  check((await p.read('ThirdPersonController.inMoto')) === true, `${label}: the mount button seats the rider`);
  const engine = await p.widget('TouchControls/ButtonsVeh/Engine');
  await p.tap(2, engine);
  await p.until(4.0);
  check((await p.read('MotoController.statusEngine')) === true, `${label}: the engine button starts the engine`);
  const throttle = await p.widget('MobileController.forward');
  await p.down(3, throttle);
  await p.until(7.0);
  const riding = await p.screenshot(`${label}-riding.png`);
  check((await p.read('MotoController.speed')) > 15, `${label}: the throttle button rides the bike (${await p.read('MotoController.speed')} km/h)`);

  // The wheelie, as the hub is set: in arrow mode the wheelie button lifts the front while the throttle
  // stays held; in joystick mode the stick is held down and the throttle lifts. The lifting thumb sees the
  // pitch a little late and leads it by its rate, as players do: lifting below 31 degrees, easing above
  // 35, and letting go for good past 45.
  const arrows = await p.read('MobileController.IsOnArrows');
  const lifter = arrows ? { id: 1, at: await p.widget('MobileController.wheelie') } : { id: 3, at: throttle };
  if (arrows) await p.down(1, lifter.at);
  else { await p.down(1, stick); await p.move(1, { x: stick.x, y: stick.y + stick.h * 0.5 }); }
  let onWheel = 0, lifting = true, shot = false, last = 0, saved = false;
  while (p.frame < 13 * kFps && onWheel < 1.5 * kFps) {
    await p.until((p.frame + 3) / kFps);
    const wheelie = await p.read('MotoController.isOnWheelie');
    // The read-out's degrees: how far the front is up.
    const pitch = Math.abs(await p.read('MotoController.wheelieInclination'));
    const ahead = pitch + (last > 0 && pitch > 0 ? (pitch - last) / (3 / kFps) * 0.3 : 0);
    last = pitch;
    if (wheelie) onWheel += 3;
    if (wheelie && !shot) { await p.screenshot(`${label}-wheelie.png`); shot = true; }
    if (pitch > 45 && !saved) { saved = true; if (!arrows) await p.move(1, stick); }
    const lift = !saved && (!wheelie || ahead < 31 || (lifting && ahead < 35));
    if (lift !== lifting) { if (lift) await p.down(lifter.id, lifter.at); else await p.up(lifter.id); lifting = lift; }
  }
  check(onWheel >= 1.0 * kFps, `${label}: the front wheel stays up for a second at least (${(onWheel / kFps).toFixed(1)} s)`);
  // The front comes down under power, as a rider lands it; then off the throttle.
  if (arrows) { if (p.fingers.has(1)) await p.up(1); if (!p.fingers.has(3)) await p.down(3, throttle); }
  else { await p.up(1); if (!p.fingers.has(3)) await p.down(3, throttle); }
  await p.until(p.frame / kFps + 0.7);
  await p.up(3);
  await p.until(p.frame / kFps + 0.5);
  check((await p.read('ThirdPersonController.inMoto')) === true, `${label}: the rider lands the wheelie still on the bike`);
  // Then brakes to a stop.
  await p.down(3, await p.widget('MobileController.backward'));
  await p.until(kUntil - 0.5);
  for (const id of [...p.fingers.keys()]) await p.up(id);
  // The script ends within these frames, and with it the frame loop: nothing to wait for but its last line.
  await b.eval(`wcAdvance(${kFps}), 0`);
  await b.waitForConsole(/wheelie-city: ended \(0\)/, 30000);
  const paid = await p.screenshot(`${label}-paid.png`);
  const trace = (await b.eval(`FS.readFile('/tmp/trace.jsonl', { encoding: 'utf8' })`)).trim().split('\n');
  return { trace, before, riding, paid, throttle, stick };
}

// The browser's gamepad list stood in for by one pad in the standard layout, whose buttons and sticks the
// driver moves as hands on a pad would.
const kPadShim = `(() => {
  const pad = { id: 'test pad', index: 0, connected: true, mapping: 'standard', timestamp: 0, axes: [0, 0, 0, 0],
    buttons: Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 })) };
  window.wcPad = pad;
  Object.defineProperty(navigator, 'getGamepads', { value: () => [pad], configurable: true });
})();`;
const kPad = { A: 0, X: 2, Y: 3, RightTrigger: 7 };

// The same track ridden on the pad: X climbs on, Y starts the engine, the right trigger rides.
async function padRide(b) {
  const p = new Player(b);
  await started(b);
  await p.until(0.3);
  const hold = (button, on) => b.eval(`(wcPad.buttons[${kPad[button]}].pressed = ${on}, wcPad.buttons[${kPad[button]}].value = ${on ? 1 : 0}, 0)`);
  const press = async (button) => {
    await hold(button, true);
    await p.until(p.frame / kFps + 0.15);
    await hold(button, false);
    await p.until(p.frame / kFps + 0.5);
  };
  const stick = (x, y) => b.eval(`(wcPad.axes[0] = ${x}, wcPad.axes[1] = ${y}, 0)`);
  const start = await p.read('ThirdPersonController.position');
  await stick(0.3, -0.2);
  await p.until(0.7);
  await stick(0, 0);
  await p.until(1.2);
  const walked = await p.read('ThirdPersonController.position');
  check(Math.hypot(walked[0] - start[0], walked[2] - start[2]) > 0.2, `pad: the left stick walks the rider (${start} to ${walked})`);
  await press('X');
  await p.until(3.0);
  check((await p.read('ThirdPersonController.inMoto')) === true, 'pad: X seats the rider on the bike');
  await press('Y');
  await p.until(p.frame / kFps + 0.5);
  check((await p.read('MotoController.statusEngine')) === true, 'pad: Y starts the engine');
  await hold('RightTrigger', true);
  await p.until(p.frame / kFps + 3);
  const speed = await p.read('MotoController.speed');
  check(speed > 15, `pad: the right trigger rides the bike (${speed} km/h)`);
  await hold('RightTrigger', false);
}

const server = await serve(pageDir);
const browser = await Browser.launch();
try {
  await browser.send('Page.enable');
  await browser.send('Runtime.enable');
  await browser.send('Emulation.setDeviceMetricsOverride', kPhone);
  await browser.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
  await browser.send('Page.addScriptToEvaluateOnNewDocument', {
    source: `window.wcLockstep = true; window.wcScript = ${JSON.stringify(kScript)};` });

  const started = Date.now();
  await browser.send('Page.navigate', { url: server.url + 'index.html' });
  await browser.waitForConsole(/wheelie-city|wc:|Estado/, 30000).catch(() => {});
  const first = await ride(browser, 'first');
  const firstSeconds = (Date.now() - started) / 1000;
  const money = (line) => JSON.parse(line).values['store.Money'] ?? 0;
  const paid = money(first.trace.at(-1));
  check(paid > 0, `first: the wheelie is paid (balance ${paid})`);

  // The scene is drawn: sky above, ground below, not one flat colour; the buttons are where the game says.
  const d = kPhone.deviceScaleFactor;
  const sky = first.riding.at(kPhone.width * d / 2, 20 * d), ground = first.riding.at(kPhone.width * d / 2, (kPhone.height - 20) * d);
  check(distance(sky, ground) > 40, `the scene is drawn (sky ${sky}, ground ${ground})`);
  const green = first.riding.at(first.throttle.x * d, (first.throttle.y - first.throttle.h * 0.3) * d);
  check(green[1] > green[0] + 30 && green[1] > green[2] + 10, `the throttle button is drawn where it is touched (${green})`);
  const stickRing = first.before.at(first.stick.x * d, first.stick.y * d);
  check(distance(stickRing, first.before.at((first.stick.x + first.stick.w * 0.8) * d, first.stick.y * d)) > 20,
    `the joystick is drawn where it is touched (${stickRing})`);

  // The balance outlives the page: reloaded, the same ride starts with it and ends with it paid twice.
  browser.console.length = 0;
  await browser.send('Page.reload', { ignoreCache: true });
  const second = await ride(browser, 'second');
  check(money(second.trace[0]) === paid, `after a reload the balance is still there (${money(second.trace[0])})`);
  check(money(second.trace.at(-1)) === 2 * paid, `the second ride is paid the same (${money(second.trace.at(-1))})`);
  const withoutMoney = (lines) => lines.map((l) => { const v = JSON.parse(l); delete v.values['store.Money']; return JSON.stringify(v); });
  const a = withoutMoney(first.trace), bTrace = withoutMoney(second.trace);
  const differs = a.findIndex((l, i) => l !== bTrace[i]);
  check(a.length === bTrace.length && differs < 0,
    `the same touches leave the same trace (${a.length} samples${differs >= 0 ? `; first difference:\n  ${a[differs]}\n  ${bTrace[differs]}` : ''})`);
  writeFileSync(`${outDir}/trace-first.jsonl`, first.trace.join('\n') + '\n');
  writeFileSync(`${outDir}/trace-second.jsonl`, second.trace.join('\n') + '\n');

  // A pad in the player's hands.
  await browser.send('Page.addScriptToEvaluateOnNewDocument', { source: kPadShim });
  browser.console.length = 0;
  await browser.send('Page.reload', { ignoreCache: true });
  await padRide(browser);

  // Free play as a player opens it: how soon the first frame shows, and how fast frames come on SwiftShader.
  await browser.send('Page.addScriptToEvaluateOnNewDocument', { source: 'window.wcLockstep = false; window.wcScript = undefined;' });
  browser.console.length = 0;
  await browser.send('Page.navigate', { url: server.url + 'index.html?scene=TestTrack' });
  const firstFrame = Number((await browser.waitForConsole(/wc: first frame at (\d+) ms/, 30000))[1]);
  const f0 = await browser.eval('wcFramesCompleted()');
  await new Promise((r) => setTimeout(r, 3000));
  const fps = ((await browser.eval('wcFramesCompleted()')) - f0) / 3;
  console.log(`first frame ${firstFrame} ms after navigation; ${fps.toFixed(1)} frames/s at ${kPhone.width * kPhone.deviceScaleFactor}x${kPhone.height * kPhone.deviceScaleFactor} on SwiftShader; first ride took ${firstSeconds.toFixed(1)} s`);
  check(firstFrame <= 1500, `the first frame comes within 1.5 s of navigation (${firstFrame} ms)`);
} finally {
  await browser.close();
  server.close();
}
if (failures.length) {
  console.error(`\n${failures.length} browser check(s) failed; screenshots and traces in ${outDir}`);
  process.exit(1);
}
console.log('the browser ride passed');

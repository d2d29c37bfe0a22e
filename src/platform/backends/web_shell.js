// The page around the browser build: the canvas, letterboxed onto any screen; touches and the
// mouse into the game; the drawing commands of each frame onto the canvas (web_canvas.h); sound
// through Web Audio; the settings in local storage; the animation frame and the page's visibility.
// The C++ side reaches all of it through web_bridge.js, as Module.kavroPage.
(function () {
  'use strict';
  var W = 854, H = 480;          // the virtual screen
  var LINE = 48;                 // kCanvasTextLine: texts are laid out at this line height
  // DejaVu's line is 1.164 em; Chinese, Japanese and Korean letters come from the game's CJK subsets,
  // one per language (the Chinese one also holds the letters every language shows). The face of
  // the language shown comes first, so that a letter two of them hold (a kanji) is drawn as that
  // language writes it.
  var CJK_FACES = [['zh-CN', 'KavroCJK', 'text-zh.woff2'], ['ja', 'KavroCJKja', 'text-ja.woff2'],
                   ['ko', 'KavroCJKko', 'text-ko.woff2']];
  function familiesFor(language) {
    var own = CJK_FACES.filter(function (f) { return f[0] === language; });
    var faces = own.concat(CJK_FACES.filter(function (f) { return f[0] !== language; }));
    return 'KavroText, ' + faces.map(function (f) { return f[1]; }).join(', ') + ', sans-serif';
  }
  function fontFor(language) { return 'bold ' + (LINE / 1.164).toFixed(2) + 'px ' + familiesFor(language); }
  var FONT = fontFor('en');

  // The page's own words (covers, the loading line, the notice), from the game's string tables
  // (the web.* keys, written into the page by scripts/web-site.mjs): in the device's language
  // until the game runs, then in the game's.
  var TEXTS = JSON.parse(document.getElementById('kavro-texts').textContent);
  function tableFor(wanted) {
    var codes = Object.keys(TEXTS), base = String(wanted || '').split('-')[0].toLowerCase();
    return codes.filter(function (c) { return c.toLowerCase() === String(wanted).toLowerCase(); })[0] ||
      codes.filter(function (c) { return c.split('-')[0] === base; })[0] || 'en';
  }
  var pageLanguage = null;
  function say(key, arg) {
    var text = (TEXTS[pageLanguage] || {})[key] || TEXTS.en[key] || key;
    return text.split('{0}').join(arg === undefined ? '' : arg);
  }
  function speak(language) {
    if (language === pageLanguage) return;
    pageLanguage = language;
    document.documentElement.lang = language;
    document.body.style.fontFamily = familiesFor(language);
    document.getElementById('turn-text').textContent = say('web.turnPhone');
    if (!started) document.getElementById('status-text').textContent = say('web.loading');
  }
  var POINTER = { mouseDown: 0, mouseMove: 1, mouseUp: 2, touchBegan: 3, touchMoved: 4, touchEnded: 5 };

  var canvas = document.getElementById('game');
  var painter = window.KavroPainter(canvas, { width: W, height: H, line: LINE, font: FONT,
                                             under: document.getElementById('still'), shapePictures: true });
  var view = painter.view;             // virtual pixels to canvas pixels
  var last = null;                     // the last frame's commands, drawn again on a resize
  var started = false;

  // What the tests read: the first frame's time, each frame's work and time, the painter's last frame.
  var stats = { firstFrameMs: null, frames: [], started: null, painted: painter.stats };
  window.kavroStats = stats;

  // ---- the picture (web_painter.js)
  function layout() {
    var dpr = window.devicePixelRatio || 1;
    var cw = window.innerWidth, ch = window.innerHeight;
    canvas.width = Math.max(1, Math.round(cw * dpr));
    canvas.height = Math.max(1, Math.round(ch * dpr));
    var upright = ch > cw;
    document.body.classList.toggle('portrait', upright);
    if (started) Module._kv_web_upright(upright ? 1 : 0);
    painter.layout(safeInsets());
    redraw();
  }

  // The safe area's insets in canvas pixels.
  function safeInsets() {
    var dpr = window.devicePixelRatio || 1, safe = getComputedStyle(document.getElementById('safe'));
    return { top: parseFloat(safe.paddingTop) * dpr || 0, right: parseFloat(safe.paddingRight) * dpr || 0,
             bottom: parseFloat(safe.paddingBottom) * dpr || 0, left: parseFloat(safe.paddingLeft) * dpr || 0 };
  }

  function redraw() {
    if (last) painter.draw(last.commands.subarray(0, last.count), last.texts);
  }

  function draw(cmd, texts) {
    // The commands are a view of the game's memory: kept as a copy for a redraw on a resize.
    if (!last || last.commands.length < cmd.length) last = { commands: new Float32Array(cmd.length * 2) };
    last.commands.set(cmd);
    last.count = cmd.length;
    last.texts = texts;
    painter.draw(cmd, texts);
  }

  // A frame drawn in full, with nothing kept from the frames before (its shapes filled, not taken
  // from pictures), on a canvas of the screen's size that is not shown: the tests compare it with
  // what the screen shows.
  var aside = { canvas: null, painter: null, atlas: null };
  function drawAside(cmd, texts) {
    if (!aside.canvas) {
      aside.canvas = document.createElement('canvas');
      aside.painter = window.KavroPainter(aside.canvas, { width: W, height: H, line: LINE, font: FONT,
                                                          under: document.createElement('canvas') });
    }
    aside.canvas.width = canvas.width;
    aside.canvas.height = canvas.height;
    aside.painter.setAtlas(aside.atlas);
    aside.painter.setFont(painter.font());
    aside.painter.layout(safeInsets());
    aside.painter.draw(cmd, texts);
  }

  // ---- sound
  var sound = {
    ctx: null, out: null, buffers: new Map(), playing: new Map(), volume: 1, unlocked: false,
    open: function () {
      if (this.ctx) return this.ctx;
      var AC = window.AudioContext || window.webkitAudioContext;
      if (!AC) return null;
      this.ctx = new AC();
      this.out = this.ctx.createGain();
      this.out.gain.value = this.volume;
      this.out.connect(this.ctx.destination);
      return this.ctx;
    },
    define: function (name, samples, rate) {
      var ac = this.open();
      if (!ac) return;
      var buffer = ac.createBuffer(1, Math.max(1, samples.length), rate);
      buffer.copyToChannel(samples, 0);
      this.buffers.set(name, buffer);
    },
    play: function (name, volume, loop, source) {
      var ac = this.ctx, buffer = this.buffers.get(name);
      if (!ac || !buffer) return;
      // Before the first touch the browser keeps the sound off: effects then are not heard later
      // all at once, but a loop (the music) starts and is heard from the first touch on.
      if (ac.state !== 'running' && !loop) return;
      if (source) this.stop(source);
      var node = ac.createBufferSource();
      node.buffer = buffer;
      node.loop = loop;
      var gain = ac.createGain();
      gain.gain.value = Math.max(0, Math.min(1, volume));
      node.connect(gain);
      gain.connect(this.out);
      node.start();
      if (source) {
        var playing = this.playing;
        playing.set(source, node);
        node.onended = function () { if (playing.get(source) === node) playing.delete(source); };
      }
    },
    stop: function (source) {
      var node = this.playing.get(source);
      if (!node) return;
      try { node.stop(); } catch (e) { /* already stopped */ }
      this.playing.delete(source);
    },
    master: function (v) {
      this.volume = v;
      if (this.out) this.out.gain.value = v;
    },
    unlock: function () {
      var ac = this.open();
      if (ac && ac.state === 'suspended' && !document.hidden) ac.resume();
      this.unlocked = true;
    },
  };

  // ---- the settings: one local-storage entry per key, written at once
  var storage = {
    live: 'kavro/', aside: 'kavro-damaged/',
    loadAll: function () {
      try {
        var ls = window.localStorage, out = {};
        for (var i = 0; i < ls.length; i++) {
          var k = ls.key(i);
          if (k.indexOf(this.live) === 0) out[k.slice(this.live.length)] = ls.getItem(k);
        }
        return { entries: out };
      } catch (e) {
        return { error: String(e && e.message || e) };
      }
    },
    put: function (key, text) {
      if (!owner.held) return 'the game is played in another tab, which keeps the progress';
      try {
        window.localStorage.setItem(this.live + key, text);
        return null;
      } catch (e) {
        return String(e && e.message || e);
      }
    },
    remove: function (key) {
      if (!owner.held) return;
      try { window.localStorage.removeItem(this.live + key); } catch (e) { console.error('kavro: ' + e); }
    },
    setAside: function (key, text) {
      var name = this.aside + new Date().toISOString() + '/' + key;
      try {
        window.localStorage.setItem(name, text);
        window.localStorage.removeItem(this.live + key);
        return name;
      } catch (e) {
        return this.live + key + ' (left where it was: ' + (e && e.message || e) + ')';
      }
    },
  };

  // ---- input: canvas pixels to the virtual screen (y up)
  function toScreen(clientX, clientY) {
    var r = canvas.getBoundingClientRect();
    var px = (clientX - r.left) * canvas.width / r.width, py = (clientY - r.top) * canvas.height / r.height;
    var x = (px - view.ox) / view.s, y = H - (py - view.oy) / view.s;
    return { x: Math.max(0, Math.min(W, x)), y: Math.max(0, Math.min(H, y)), inside: x >= 0 && x <= W && y >= 0 && y <= H };
  }

  function send(kind, id, p) {
    if (started) Module._kv_web_pointer(kind, id, p.x, p.y);
  }

  var fingers = new Set();  // touches that began on the game's picture and have not ended
  function onTouch(e) {
    e.preventDefault();  // no mouse events made up from the touches, no scrolling or zooming
    sound.unlock();
    if (e.type === 'touchend') level.fullscreen();
    for (var i = 0; i < e.changedTouches.length; i++) {
      var t = e.changedTouches[i], p = toScreen(t.clientX, t.clientY), id = t.identifier;
      if (e.type === 'touchstart') {
        if (!p.inside) continue;
        fingers.add(id);
        send(POINTER.touchBegan, id, p);
      } else if (fingers.has(id)) {
        // A touch that leaves the picture ends there, as one that lifts.
        var ends = e.type !== 'touchmove' || !p.inside;
        send(ends ? POINTER.touchEnded : POINTER.touchMoved, id, p);
        if (ends) fingers.delete(id);
      }
    }
  }
  ['touchstart', 'touchmove', 'touchend', 'touchcancel'].forEach(function (type) {
    canvas.addEventListener(type, onTouch, { passive: false });
  });

  var mouseHeld = false;
  canvas.addEventListener('mousedown', function (e) {
    if (e.button !== 0) return;
    sound.unlock();
    var p = toScreen(e.clientX, e.clientY);
    if (!p.inside) return;
    mouseHeld = true;
    send(POINTER.mouseDown, 0, p);
  });
  window.addEventListener('mousemove', function (e) { send(POINTER.mouseMove, 0, toScreen(e.clientX, e.clientY)); });
  window.addEventListener('mouseup', function (e) {
    if (e.button !== 0 || !mouseHeld) return;
    mouseHeld = false;
    send(POINTER.mouseUp, 0, toScreen(e.clientX, e.clientY));
  });
  function keyName(e) {
    if (e.key === 'Escape' || e.key === 'GoBack' || e.key === 'BrowserBack') return 'Escape';
    if (e.key === 'F1') return 'F1';
    return e.key.length === 1 ? e.key.toUpperCase() : null;
  }
  function key(down, name) {
    Module.ccall('kv_web_key', null, ['number', 'string'], [down ? 1 : 0, name]);
  }
  ['keydown', 'keyup'].forEach(function (type) {
    window.addEventListener(type, function (e) {
      var name = keyName(e);
      if (!started || !name || e.repeat) return;
      sound.unlock();
      key(type === 'keydown', name);
    });
  });

  // The phone's back gesture (or button) is the game's back key: the page keeps one history entry
  // of its own in front, so that going back lands on the game, which hears Escape (a level pauses,
  // the main menu asks whether to leave), and the entry is put back for the next time.
  function trapBack() {
    history.pushState({ kavroBack: true }, '');
  }
  window.addEventListener('popstate', function () {
    if (!started) return;
    // Held for a frame, as a key pressed and let go.
    key(true, 'Escape');
    requestAnimationFrame(function () { requestAnimationFrame(function () { key(false, 'Escape'); }); });
    trapBack();
  });

  // ---- the page hidden (another app, the screen off) is the app going to the background
  function onVisibility() {
    if (!started) return;
    Module._kv_web_visibility(document.hidden ? 1 : 0);
    if (sound.ctx) {
      if (document.hidden) sound.ctx.suspend();
      else if (sound.unlocked) sound.ctx.resume();
    }
  }
  document.addEventListener('visibilitychange', onVisibility);

  // ---- while a level is played (the game says when, kavroLevel): the screen kept awake, and the
  // page full screen from the first touch on (browsers allow it only in answer to one).
  var level = {
    playing: false, lock: null,
    set: function (playing) {
      level.playing = playing;
      if (playing) level.awake();
      else if (level.lock) {
        level.lock.release().catch(function () {});
        level.lock = null;
      }
      if (!playing && document.fullscreenElement && document.exitFullscreen) document.exitFullscreen().catch(function () {});
    },
    // The lock ends when the page is hidden; asked again when it shows.
    awake: function () {
      if (!level.playing || level.lock || !navigator.wakeLock || document.hidden) return;
      navigator.wakeLock.request('screen').then(function (l) {
        level.lock = l;
        l.addEventListener('release', function () { if (level.lock === l) level.lock = null; });
      }, function (e) { console.warn('kavro: the screen may go dark: ' + e); });
    },
    fullscreen: function () {
      var root = document.documentElement;
      if (level.playing && !document.fullscreenElement && root.requestFullscreen)
        root.requestFullscreen({ navigationUI: 'hide' }).catch(function () {});
    },
  };
  document.addEventListener('visibilitychange', level.awake);

  // ---- the frame loop: the game's fixed steps on the browser's animation frame
  function tick(now) {
    if (!started) return;  // another tab took the game over
    var t0 = performance.now();
    var steps = Module._kv_web_frame(now);
    var t1 = performance.now();
    if (steps > 0) {
      if (stats.firstFrameMs === null) stats.firstFrameMs = t1;
      if (stats.frames.length >= 4000) stats.frames.splice(0, 1000);
      // at: the animation frame's time, so the tests can see the interval between pictures.
      stats.frames.push({ ms: t1 - t0, steps: steps, at: now, share: stats.painted.share, layered: stats.painted.layered,
                          layers: stats.painted.layers });
    }
    requestAnimationFrame(tick);
  }

  function status(text) {
    document.getElementById('status-text').textContent = text;
    document.getElementById('status').querySelector('.bar').style.display = 'none';
    document.body.classList.remove('running');
  }

  // ---- one tab owns the progress, as one window owns the desktop store: the first tab holds a
  // lock (Web Locks) while it plays; another tab says the game is open elsewhere and offers to
  // take it over. Taking over steals the lock: the first tab stops (no frames, no writes) and says
  // so, and tells the new one on a broadcast channel, which then reads the store. (Without Web
  // Locks, on a page not served from localhost or HTTPS, every tab plays.)
  var owner = {
    held: !navigator.locks,
    channel: window.BroadcastChannel ? new BroadcastChannel('kavro-progress') : null,
    hold: function () {
      owner.held = true;
      return new Promise(function () {});  // kept until the page closes or another tab steals it
    },
    // Resolves once this tab owns the progress.
    claim: function () {
      if (!navigator.locks) return Promise.resolve();
      if (owner.asked(false)) return owner.takeOver();
      return new Promise(function (resolve) {
        navigator.locks.request('kavro-progress', { ifAvailable: true }, function (lock) {
          if (!lock) {
            cover('elsewhere', say('web.openElsewhere'), say('web.playHere'), function () {
              owner.takeOver().then(resolve);
            });
            return null;
          }
          resolve();
          return owner.hold();
        }).catch(owner.lost);
      });
    },
    takeOver: function () {
      return new Promise(function (resolve) {
        var waited = setTimeout(done, 1500), gone = false;
        function done() {
          if (gone) return;
          gone = true;
          clearTimeout(waited);
          if (owner.channel) owner.channel.removeEventListener('message', onMessage);
          hideCover('elsewhere');
          resolve();
        }
        function onMessage(e) { if (e.data === 'released') done(); }
        if (owner.channel) owner.channel.addEventListener('message', onMessage);
        navigator.locks.request('kavro-progress', { steal: true }, function () {
          // The other tab has let go (or has gone): its last writes are in the store by now.
          setTimeout(function () { if (!owner.channel) done(); }, 300);
          return owner.hold();
        }).catch(owner.lost);
      });
    },
    // Another tab stole the lock: this one stops at once and says so.
    lost: function (e) {
      if (e && e.name !== 'AbortError') console.error('kavro: the progress lock: ' + e);
      owner.held = false;
      if (started && sound.ctx) sound.ctx.suspend();
      started = false;
      if (owner.channel) owner.channel.postMessage('released');
      cover('taken', say('web.takenOver'), say('web.playHere'), function () {
              owner.asked(true);
              location.reload();
            });
    },
    // Whether the player asked, before a reload, to take the game over here (set: ask now).
    asked: function (set) {
      try {
        if (set) sessionStorage.setItem('kavro-take-over', '1');
        var was = sessionStorage.getItem('kavro-take-over') !== null;
        if (!set) sessionStorage.removeItem('kavro-take-over');
        return was;
      } catch (e) {
        return false;  // storage blocked: the page asks again
      }
    },
  };

  // ---- the offline worker (sw.js): installed once the game runs (not to slow the first load);
  // a new build served takes over by itself and plays from the next start.
  function offline() {
    if (!navigator.serviceWorker) return;
    var had = !!navigator.serviceWorker.controller;
    navigator.serviceWorker.addEventListener('controllerchange', function () {
      if (had) notice(say('web.newVersion'));
      had = true;
    });
    navigator.serviceWorker.register('sw.js').catch(function (e) {
      console.warn('kavro: no offline play: ' + e);
    });
  }

  // A message for the player over the top of the game (the store's trouble), until tapped or for
  // twelve seconds; the game goes on under it.
  var noticeTimer = null;
  function notice(text) {
    console.warn('kavro: ' + text);
    var n = document.getElementById('notice');
    n.textContent = text;
    n.classList.add('shown');
    clearTimeout(noticeTimer);
    noticeTimer = setTimeout(function () { n.classList.remove('shown'); }, 12000);
  }
  document.getElementById('notice').addEventListener('click', function (e) { e.currentTarget.classList.remove('shown'); });

  // A cover over the game with a message and one button.
  function cover(id, text, button, onPress) {
    var c = document.getElementById(id);
    if (!c) {
      c = document.createElement('div');
      c.id = id;
      c.className = 'cover shown';
      var t = document.createElement('div');
      var b = document.createElement('button');
      c.appendChild(t);
      c.appendChild(b);
      document.body.appendChild(c);
    }
    c.firstChild.textContent = text;
    c.lastChild.textContent = button;
    c.lastChild.onclick = onPress;
    c.classList.add('shown');
  }
  function hideCover(id) {
    var c = document.getElementById(id);
    if (c) c.classList.remove('shown');
  }

  // ---- loading: every file the game needs is fetched here, counted into one progress bar (their
  // sizes are written into the page by the build), then handed to the game's script.
  var files = JSON.parse(document.getElementById('kavro-files').textContent);
  var loaded = {};
  function showProgress() {
    var total = 0, got = 0;
    Object.keys(files).forEach(function (f) { total += files[f]; got += Math.min(files[f], loaded[f] || 0); });
    var percent = total ? Math.floor(100 * got / total) : 100;
    document.getElementById('progress').style.width = percent + '%';
    document.getElementById('status').querySelector('.bar').setAttribute('aria-valuenow', percent);
  }
  function fetchFile(name) {
    return fetch(name).then(function (response) {
      if (!response.ok) throw new Error('HTTP ' + response.status);
      var reader = response.body.getReader(), parts = [], size = 0;
      function more() {
        return reader.read().then(function (r) {
          if (r.done) return;
          parts.push(r.value);
          size += r.value.length;
          loaded[name] = size;
          showProgress();
          return more();
        });
      }
      return more().then(function () {
        var bytes = new Uint8Array(size), at = 0;
        parts.forEach(function (p) { bytes.set(p, at); at += p.length; });
        return bytes;
      });
    }).catch(function (e) {
      throw new Error(name + ': ' + (e && e.message || e));
    });
  }
  var downloads = {};
  Object.keys(files).forEach(function (f) { downloads[f] = fetchFile(f); });

  // The atlas picture and the text fonts load while the game's code and data do.
  function loadFont(family, file) {
    return downloads[file].then(function (bytes) {
      return new FontFace(family, bytes, { weight: 'bold' }).load();
    }).then(function (f) {
      document.fonts.add(f);
    }, function (e) {
      console.error('kavro: the font ' + file + ' did not load (' + e + '); texts use the browser\'s own');
    });
  }
  var pictures = downloads['emoji-atlas.webp'].then(function (bytes) {
    return createImageBitmap(new Blob([bytes], { type: 'image/webp' }));
  }).then(function (img) {
    aside.atlas = img;
    painter.setAtlas(img);
  }, function (e) {
    console.error('kavro: the emoji atlas did not load: ' + e);
  });
  var fonts = loadFont('KavroText', 'text.woff2');
  // The CJK faces are fetched only when a text first needs one (a face added unloaded is fetched
  // by the browser on first use), so a first visit in a Latin-script language carries none; the
  // offline worker keeps each once fetched. Until one has come its letters are drawn and
  // measured in another font: when it comes, the game measures and the painter draws again.
  var CJK_LETTERS = 'U+2E80-9FFF, U+AC00-D7AF, U+F900-FAFF, U+FE30-FE4F, U+FF00-FFEF, U+1100-11FF';
  CJK_FACES.forEach(function (f) {
    document.fonts.add(new FontFace(f[1], 'url(' + f[2] + ')', { weight: 'bold', unicodeRange: CJK_LETTERS }));
  });
  var textFaces = { language: null, changed: false };
  document.fonts.addEventListener('loadingdone', function () { textFaces.changed = true; });
  // Asked before each frame with the language shown: true when the texts must be measured again.
  function useFonts(language) {
    if (language === textFaces.language && !textFaces.changed) return false;
    textFaces.language = language;
    textFaces.changed = false;
    painter.setFont(fontFor(language));
    speak(tableFor(language));
    return true;
  }
  // The game measures its texts from its first frame on: it starts once the fonts are there.
  // It starts once this tab owns the progress, so that it reads the store as the last owner left it.
  Promise.all([downloads['kavro.wasm'], downloads['kavro.data'], downloads['kavro.js'], fonts, owner.claim()]).then(function (got) {
    Module.wasmBinary = got[0];
    Module.getPreloadedPackage = function () { return got[1].buffer; };
    var script = document.createElement('script');
    script.src = URL.createObjectURL(new Blob([got[2]], { type: 'text/javascript' }));
    document.body.appendChild(script);
  }, function (e) {
    status(say('web.loadFailed', e.message));
  });

  // Where a virtual-screen point (y up) is on the page, in CSS pixels (the browser tests touch there).
  function clientPoint(x, y) {
    var r = canvas.getBoundingClientRect();
    return { x: r.left + (view.ox + x * view.s) * r.width / canvas.width,
             y: r.top + (view.oy + (H - y) * view.s) * r.height / canvas.height };
  }

  window.Module = {
    kavroPage: { notice: notice, level: level, draw: draw, drawAside: drawAside, aside: aside, textWidth: function (text) { return painter.textWidth(text); },
                 useFonts: useFonts, sound: sound, storage: storage, clientPoint: clientPoint },
    canvas: canvas,
    locateFile: function (file) { return file; },
    print: function (s) { console.log(s); },
    printErr: function (s) { console.error(s); },
    kavroStarted: function () {
      Promise.all([pictures, fonts]).then(function () {
        started = true;
        stats.started = performance.now();
        document.body.classList.add('running');
        layout();
        if (document.hidden) onVisibility();
        trapBack();
        offline();
        requestAnimationFrame(tick);
      });
    },
    kavroLevel: level.set,
    kavroFailed: function (why) { status(say('web.startFailed', why)); },
    // The exit panel's Yes: back past the page's own history entry, out of the game where there is
    // a page before it; else the game says it has ended.
    kavroQuit: function () {
      started = false;
      if (sound.ctx) sound.ctx.suspend();
      cover('ended', say('web.left'), say('web.playAgain'), function () { location.reload(); });
      history.go(-2);
    },
    // The browser tests' questions (kv_web_probe in web_main.cpp).
    probe: function (request) {
      return JSON.parse(Module.ccall('kv_web_probe', 'string', ['string'], [JSON.stringify(request)]));
    },
  };
  speak(tableFor((new URLSearchParams(location.search)).get('lang') || navigator.language));
  window.addEventListener('resize', layout);
  window.addEventListener('orientationchange', layout);
  layout();
})();

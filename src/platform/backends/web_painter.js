// The picture of the browser build: one frame's drawing commands (web_canvas.h) on the page's 2D
// canvases, redrawing only what changed. What stays the same (the room, the counters, the HUD's
// frames: the still layer the game sends when it changes) is drawn on a canvas of its own under
// the screen's, which then shows it through where nothing is drawn: the browser composes the two,
// and a frame draws only what moves. The screen's canvas keeps its pixels from one frame to the next;
// each frame's commands are cut into items (a picture, a shape, a text), each with the box it
// covers and a fingerprint of its arguments. Items that are new this frame, and those of the last
// frame that are gone, mark their boxes as changed; only there is the frame drawn again, every
// item that touches them in its order, cut to them. A busy kitchen changes a few customers, bars
// and timers a frame: a slow phone's CPU, which rasterises the canvas, paints that and not the
// whole screen (at device scale 2 and more, millions of pixels a frame).
//
//   var painter = KavroPainter(canvas, { width, height, line, font, under, shapePictures });
//                               under: the still layer's canvas, behind the screen's;
//                               shapePictures: round shapes kept as pictures (else filled each time)
//   painter.layout(insets)      after the canvas changed size: the letterbox within the safe area
//                               (insets in canvas pixels: top right bottom left), all drawn again
//   painter.setAtlas(bitmap)    the emoji atlas (an ImageBitmap)
//   painter.draw(cmds, texts)   a frame
//   painter.textWidth(text)     one line's width at the text line height
//   painter.setFont(font)       the texts' font (a CSS font): texts are laid out and drawn again
//   painter.font()              the texts' font
//   painter.view                virtual pixels to canvas pixels { s, ox, oy }
//   painter.stats               the last frame: items, items drawn, share of the screen drawn,
//                               whether it was drawn over the still layer, layers drawn so far
window.KavroPainter = function (canvas, opt) {
  'use strict';
  var W = opt.width, H = opt.height, LINE = opt.line, FONT = opt.font;
  var SIZE = [4, 15, 20, 14, 5, 1, 1, 1, 1];  // floats of each op (web_canvas.h)
  var LAYER_BEGIN = 6, LAYER_END = 7, LAYER_SHOW = 8;
  var ALL_AT_ONCE = 0.55;             // past this share of the screen changed, all is drawn again
  var MAX_BOXES = 12;                 // changed boxes kept apart; more are merged

  var under = opt.under;
  var ctx = canvas.getContext('2d');
  // The layer is drawn offscreen and handed to its canvas as a picture (a bitmap renderer), which
  // the browser then shows as it is: a 2D canvas would be copied out to the compositor at each
  // frame, changed or not.
  var stillShown = under.getContext('bitmaprenderer');
  var stillCanvas = new OffscreenCanvas(1, 1), stillCtx = stillCanvas.getContext('2d', { alpha: false });
  var still = null;                   // the still layer's frame: commands, texts, items
  var underShown = false;
  var view = { s: 1, ox: 0, oy: 0 };
  var atlas = null;
  var tinted = new Map();
  var wrapped = new Map();            // text and wrap width: its lines and width at the text line
  var before = null;                  // the last frame's items: fingerprint -> count, and the list
  var stats = { items: 0, drawn: 0, share: 1, layered: false, layers: 0 };

  function layout(insets) {
    var i = insets || { top: 0, right: 0, bottom: 0, left: 0 };
    var w = Math.max(1, canvas.width - i.left - i.right), h = Math.max(1, canvas.height - i.top - i.bottom);
    var s = Math.min(w / W, h / H);
    view.s = s;
    view.ox = i.left + (w - W * s) / 2;
    view.oy = i.top + (h - H * s) / 2;
    under.width = stillCanvas.width = canvas.width;
    under.height = stillCanvas.height = canvas.height;
    paintStill();
    before = null;  // the canvas was emptied: the next frame is drawn whole
  }

  function place(g, a, b, c, d, e, f) {
    var s = view.s;
    g.setTransform(a * s, b * s, c * s, d * s, e * s + view.ox, f * s + view.oy);
  }

  function colour(r, g, b, a) {
    return 'rgba(' + Math.round(r * 255) + ',' + Math.round(g * 255) + ',' + Math.round(b * 255) + ',' + a + ')';
  }

  // A shape's path (and, with an outline, the ring of it): made once for each size, kept.
  var paths = new Map();
  function shapePaths(kind, hx, hy, radius, o) {
    var key = kind + ',' + hx + ',' + hy + ',' + radius + ',' + o, got = paths.get(key);
    if (got) return got;
    if (paths.size > 1024) paths.clear();
    var outer = shape(kind, hx, hy, radius), fill = outer, ring = null;
    if (o > 0) {
      fill = shape(kind, hx - o, hy - o, Math.max(0, radius - o));
      ring = new Path2D();
      ring.addPath(outer);
      ring.addPath(fill);
    }
    got = { fill: fill, ring: ring };
    paths.set(key, got);
    return got;
  }

  // A shape's fill and outline through the context's transform.
  function fillShape(g, cmd, i) {
    var path = shapePaths(cmd[i + 1], cmd[i + 2], cmd[i + 3], cmd[i + 4], cmd[i + 5]);
    if (path.ring) {
      g.fillStyle = colour(cmd[i + 16], cmd[i + 17], cmd[i + 18], cmd[i + 19]);
      g.fill(path.ring, 'evenodd');
    }
    g.fillStyle = colour(cmd[i + 12], cmd[i + 13], cmd[i + 14], cmd[i + 15]);
    g.fill(path.fill);
  }

  // Round shapes (rounded boxes, circles) drawn upright are kept as pictures on the canvas's pixel
  // grid, one for each size, colours and the centre's place within its pixel (the edges' smoothing
  // depends on it): filling their curves again each frame is most of a busy frame's raster on a
  // slow phone. A shape is made a picture only when it comes again just so (one that moves or
  // changes size each frame would only fill the cache); large ones stay paths.
  var SHAPE_MAX_PIXELS = 256 * 256, SHAPE_CACHE_PIXELS = 4 << 20;
  var shapePictures = new Map(), shapeSeen = new Set(), shapeCachePixels = 0;
  function shapeFromPicture(g, cmd, i) {
    var kind = cmd[i + 1], a = cmd[i + 6], b = cmd[i + 7], c = cmd[i + 8], d = cmd[i + 9];
    if (!opt.shapePictures || kind === 0 || b !== 0 || c !== 0) return false;
    var s = view.s, sx = a * s, sy = d * s;
    var px = Math.ceil(Math.abs(sx) * cmd[i + 2]) + 2, py = Math.ceil(Math.abs(sy) * cmd[i + 3]) + 2;
    if (4 * px * py > SHAPE_MAX_PIXELS) return false;
    var cx = cmd[i + 10] * s + view.ox, cy = cmd[i + 11] * s + view.oy;
    var ix = Math.floor(cx), iy = Math.floor(cy);
    var fx = cx - ix, fy = cy - iy, key = kind + ',' + fx + ',' + fy + ',' + sx + ',' + sy;
    for (var k = 2; k < 6; k++) key += ',' + cmd[i + k];
    for (k = 12; k < 20; k++) key += ',' + cmd[i + k];
    var pic = shapePictures.get(key);
    if (!pic) {
      if (!shapeSeen.has(key)) {
        if (shapeSeen.size > 4096) shapeSeen.clear();
        shapeSeen.add(key);
        return false;
      }
      if (shapeCachePixels > SHAPE_CACHE_PIXELS) {
        shapePictures.forEach(function (p) { p.close(); });
        shapePictures.clear();
        shapeCachePixels = 0;
      }
      var off = new OffscreenCanvas(2 * px, 2 * py), o = off.getContext('2d');
      o.setTransform(sx, 0, 0, sy, px + fx, py + fy);
      fillShape(o, cmd, i);
      pic = off.transferToImageBitmap();
      shapePictures.set(key, pic);
      shapeCachePixels += 4 * px * py;
    }
    g.setTransform(1, 0, 0, 1, 0, 0);
    g.drawImage(pic, ix - px, iy - py);
    return true;
  }

  function shape(kind, hx, hy, radius) {
    var p = new Path2D();
    if (kind === 2) {
      p.ellipse(0, 0, Math.max(0, hx), Math.max(0, hy), 0, 0, Math.PI * 2);
    } else if (kind === 1) {
      var r = Math.max(0, Math.min(radius, hx, hy));
      p.moveTo(-hx + r, -hy);
      p.arcTo(hx, -hy, hx, hy, r);
      p.arcTo(hx, hy, -hx, hy, r);
      p.arcTo(-hx, hy, -hx, -hy, r);
      p.arcTo(-hx, -hy, hx, -hy, r);
      p.closePath();
    } else {
      p.rect(-hx, -hy, 2 * hx, 2 * hy);
    }
    return p;
  }

  // An atlas picture multiplied by a colour, kept for the next frames.
  function tint(sx, sy, sw, sh, r, g, b) {
    var key = sx + ',' + sy + ',' + Math.round(r * 64) + ',' + Math.round(g * 64) + ',' + Math.round(b * 64);
    var c = tinted.get(key);
    if (c) return c;
    if (tinted.size > 256) tinted.clear();
    c = document.createElement('canvas');
    c.width = sw;
    c.height = sh;
    var t = c.getContext('2d');
    t.drawImage(atlas, sx, sy, sw, sh, 0, 0, sw, sh);
    t.globalCompositeOperation = 'multiply';
    t.fillStyle = colour(r, g, b, 1);
    t.fillRect(0, 0, sw, sh);
    t.globalCompositeOperation = 'destination-in';
    t.drawImage(atlas, sx, sy, sw, sh, 0, 0, sw, sh);
    tinted.set(key, c);
    return c;
  }

  // The lines of a text broken at "\n" and, when width > 0, at that many pixels; and the widest.
  function wrap(text, width) {
    var key = width + '\u0001' + text, got = wrapped.get(key);
    if (got) return got;
    if (wrapped.size > 2000) wrapped.clear();
    ctx.font = FONT;
    var lines = [];
    text.split('\n').forEach(function (para) {
      if (!(width > 0)) { lines.push(para); return; }
      var line = '';
      para.split(' ').forEach(function (word) {
        var tryLine = line ? line + ' ' + word : word;
        if (line && ctx.measureText(tryLine).width > width) {
          lines.push(line);
          line = word;
        } else {
          line = tryLine;
        }
      });
      lines.push(line);
    });
    var widest = 0;
    lines.forEach(function (l) { widest = Math.max(widest, ctx.measureText(l).width); });
    got = { lines: lines, width: widest };
    wrapped.set(key, got);
    return got;
  }

  // The box (virtual pixels) that the square x0..x1, y0..y1 of an op's space covers through its
  // transform t (at cmd[i..i+5]), a pixel more around for the smooth edges.
  function cover(cmd, i, x0, y0, x1, y1, clip) {
    var a = cmd[i], b = cmd[i + 1], c = cmd[i + 2], d = cmd[i + 3], e = cmd[i + 4], f = cmd[i + 5];
    var ex = Math.abs(a) * (x1 - x0) / 2 + Math.abs(c) * (y1 - y0) / 2;
    var ey = Math.abs(b) * (x1 - x0) / 2 + Math.abs(d) * (y1 - y0) / 2;
    var mx = (x0 + x1) / 2, my = (y0 + y1) / 2;
    var cx = a * mx + c * my + e, cy = b * mx + d * my + f, m = 1 + 1 / view.s;
    var box = { x0: cx - ex - m, y0: cy - ey - m, x1: cx + ex + m, y1: cy + ey + m };
    if (clip) box = { x0: Math.max(box.x0, clip.x0), y0: Math.max(box.y0, clip.y0), x1: Math.min(box.x1, clip.x1), y1: Math.min(box.y1, clip.y1) };
    return box;
  }

  // A fingerprint of an op's floats (their bits) and its text, and the clip it is drawn in.
  function fingerprint(bits, i, n, text, clip) {
    var h1 = 0x811c9dc5 | 0, h2 = 0x9e3779b9 | 0;
    for (var k = i; k < i + n; k++) {
      h1 = Math.imul(h1 ^ bits[k], 16777619);
      h2 = Math.imul(h2 ^ bits[k], 0x85ebca6b) ^ (h2 >>> 13);
    }
    var key = (h1 >>> 0).toString(36) + '.' + (h2 >>> 0).toString(36);
    if (clip) key += '@' + clip.id;
    return text === undefined ? key : key + ':' + text;
  }

  // This frame's items in drawing order: where each op starts, the box it covers, its clip and
  // fingerprint.
  function itemsOf(cmd, texts) {
    var bits = new Int32Array(cmd.buffer, cmd.byteOffset, cmd.length);
    var items = [], clips = [], i = 0, n = cmd.length, inLayer = false;
    items.layered = false;
    while (i < n) {
      var op = cmd[i], clip = clips[clips.length - 1], box = null, text;
      if (!(op >= 0 && op < SIZE.length) || i + SIZE[op] > n) {
        console.error('kavro: unknown drawing command ' + op + ' at ' + i);
        break;
      }
      switch (op) {
        case 0: box = { x0: -W, y0: -H, x1: 2 * W, y1: 2 * H }; break;
        case 1: box = cover(cmd, i + 5, -1, -1, 1, 1, clip); break;
        case 2: box = cover(cmd, i + 6, -cmd[i + 2], -cmd[i + 3], cmd[i + 2], cmd[i + 3], clip); break;
        case 3: {
          text = texts[cmd[i + 1]];
          var t = wrap(text, cmd[i + 9]), align = cmd[i + 8];
          var left = align < 0 ? 0 : align > 0 ? -t.width : -t.width / 2, half = t.lines.length * LINE / 2 + LINE / 4;
          box = cover(cmd, i + 2, left - LINE / 4, -half, left + t.width + LINE / 4, half, clip);
          break;
        }
        case 4: {
          var r = { x0: cmd[i + 1], y0: cmd[i + 2], x1: cmd[i + 1] + cmd[i + 3], y1: cmd[i + 2] + cmd[i + 4] };
          if (clip) r = { x0: Math.max(r.x0, clip.x0), y0: Math.max(r.y0, clip.y0), x1: Math.min(r.x1, clip.x1), y1: Math.min(r.y1, clip.y1) };
          r.id = r.x0 + ',' + r.y0 + ',' + r.x1 + ',' + r.y1;
          clips.push(r);
          break;
        }
        case 5: clips.pop(); break;
        case LAYER_BEGIN: inLayer = true; items.hasLayer = true; break;
        case LAYER_END: inLayer = false; break;
        case LAYER_SHOW: items.layered = true; break;
      }
      // A text's fingerprint leaves out its place in this frame's list of texts.
      if (box && box.x1 > box.x0 && box.y1 > box.y0)
        items.push({ at: i, box: box, clip: clip, layer: inLayer, key: op === 3 ? fingerprint(bits, i + 2, SIZE[op] - 2, text, clip) : fingerprint(bits, i, SIZE[op], undefined, clip) });
      i += SIZE[op];
    }
    return items;
  }

  // The boxes where this frame differs from the last: those of new items and of items gone.
  function changed(items) {
    var now = new Map(), boxes = [];
    items.forEach(function (it) { now.set(it.key, (now.get(it.key) || 0) + 1); });
    var then = new Map(before.counts);
    items.forEach(function (it) {
      var c = then.get(it.key);
      if (c) then.set(it.key, c - 1);
      else boxes.push(it.box);
    });
    before.items.forEach(function (it) {
      var c = now.get(it.key);
      if (c) now.set(it.key, c - 1);
      else boxes.push(it.box);
    });
    return boxes;
  }

  function overlaps(a, b) {
    return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
  }

  // Boxes on the canvas's own pixel grid (whole pixels), overlapping ones merged, at most
  // MAX_BOXES; null when they cover so much that the whole is drawn again.
  function merged(boxes) {
    var s = view.s, area = 0, out = boxes.map(function (b) {
      return {
        x0: Math.max(0, Math.floor(b.x0 * s + view.ox)), y0: Math.max(0, Math.floor(b.y0 * s + view.oy)),
        x1: Math.min(canvas.width, Math.ceil(b.x1 * s + view.ox)), y1: Math.min(canvas.height, Math.ceil(b.y1 * s + view.oy)),
      };
    }).filter(function (b) { return b.x1 > b.x0 && b.y1 > b.y0; });
    out.forEach(function (b) { area += (b.x1 - b.x0) * (b.y1 - b.y0); });
    if (area > ALL_AT_ONCE * canvas.width * canvas.height) return null;
    for (var again = true; again;) {
      again = false;
      for (var i = 0; i < out.length; i++) {
        for (var j = i + 1; j < out.length; j++) {
          if (!overlaps(out[i], out[j]) && out.length <= MAX_BOXES) continue;
          var a = out[i], b = out[j];
          out[i] = { x0: Math.min(a.x0, b.x0), y0: Math.min(a.y0, b.y0), x1: Math.max(a.x1, b.x1), y1: Math.max(a.y1, b.y1) };
          out.splice(j, 1);
          again = true;
          break;
        }
        if (again) break;
      }
    }
    return out;
  }

  function paint(ctx, cmd, texts, it) {
    var i = it.at;
    if (it.clip) {
      ctx.save();
      place(ctx, 1, 0, 0, 1, 0, 0);
      ctx.beginPath();
      ctx.rect(it.clip.x0, it.clip.y0, it.clip.x1 - it.clip.x0, it.clip.y1 - it.clip.y0);
      ctx.clip();
    }
    switch (cmd[i]) {
      case 0:  // clear: the letterbox black, the virtual screen in the colour
        ctx.setTransform(1, 0, 0, 1, 0, 0);
        ctx.fillStyle = '#000';
        ctx.fillRect(0, 0, canvas.width, canvas.height);
        ctx.fillStyle = colour(cmd[i + 1], cmd[i + 2], cmd[i + 3], 1);
        ctx.fillRect(view.ox, view.oy, W * view.s, H * view.s);
        break;
      case 1: {  // an atlas picture: the square -1..1 through the transform
        if (!atlas) break;
        var sx = cmd[i + 1], sy = cmd[i + 2], sw = cmd[i + 3], sh = cmd[i + 4];
        var r = cmd[i + 12], g = cmd[i + 13], b = cmd[i + 14];
        place(ctx, cmd[i + 5], cmd[i + 6], cmd[i + 7], cmd[i + 8], cmd[i + 9], cmd[i + 10]);
        ctx.globalAlpha = Math.max(0, Math.min(1, cmd[i + 11]));
        if (r > 0.999 && g > 0.999 && b > 0.999) ctx.drawImage(atlas, sx, sy, sw, sh, -1, -1, 2, 2);
        else ctx.drawImage(tint(sx, sy, sw, sh, r, g, b), 0, 0, sw, sh, -1, -1, 2, 2);
        ctx.globalAlpha = 1;
        break;
      }
      case 2: {  // a shape, in its own pixels about its centre
        if (shapeFromPicture(ctx, cmd, i)) break;
        place(ctx, cmd[i + 6], cmd[i + 7], cmd[i + 8], cmd[i + 9], cmd[i + 10], cmd[i + 11]);
        fillShape(ctx, cmd, i);
        break;
      }
      case 3: {  // text
        var align = cmd[i + 8], lines = wrap(texts[cmd[i + 1]], cmd[i + 9]).lines;
        place(ctx, cmd[i + 2], cmd[i + 3], cmd[i + 4], cmd[i + 5], cmd[i + 6], cmd[i + 7]);
        ctx.font = FONT;
        ctx.textAlign = align < 0 ? 'left' : align > 0 ? 'right' : 'center';
        ctx.textBaseline = 'middle';
        ctx.fillStyle = colour(cmd[i + 10], cmd[i + 11], cmd[i + 12], cmd[i + 13]);
        for (var k = 0; k < lines.length; k++) ctx.fillText(lines[k], 0, (k - (lines.length - 1) / 2) * LINE);
        break;
      }
    }
    if (it.clip) ctx.restore();
  }

  // The still layer on its canvas, all of it (it starts with the frame's clear).
  function paintStill() {
    if (!still) return;
    stillCtx.save();
    still.items.forEach(function (it) { paint(stillCtx, still.cmd, still.texts, it); });
    stillCtx.restore();
    stillShown.transferFromImageBitmap(stillCanvas.transferToImageBitmap());
    stats.layers++;
  }

  function draw(cmd, texts) {
    var all = itemsOf(cmd, texts), items = all.filter(function (it) { return !it.layer; }), layered = all.layered;
    if (all.hasLayer) {
      // Kept (the commands are a view of the game's memory) to be drawn again on a resize.
      var copy = cmd.slice();
      still = { cmd: copy, texts: texts, items: all.filter(function (it) { return it.layer; }) };
      paintStill();
    }
    if (layered !== underShown) {
      underShown = layered;
      under.style.visibility = layered ? 'visible' : 'hidden';
    }
    // A frame drawn in full starts by clearing; one over the layer starts from nothing where it is
    // drawn again. Only after a frame of the same kind can it be drawn again in parts.
    var same = before && before.layered === layered && (layered || (items.length && cmd[items[0].at] === 0));
    var boxes = same ? merged(changed(items)) : null, area = 0;
    if (boxes) boxes.forEach(function (b) { area += (b.x1 - b.x0) * (b.y1 - b.y0); });
    var whole = !boxes || area > ALL_AT_ONCE * canvas.width * canvas.height;
    var counts = new Map();
    items.forEach(function (it) { counts.set(it.key, (counts.get(it.key) || 0) + 1); });
    before = { items: items, counts: counts, layered: layered };
    stats.items = items.length;
    stats.drawn = 0;
    stats.share = whole ? 1 : area / (canvas.width * canvas.height);
    stats.layered = layered;
    if (!whole && !boxes.length) return;
    ctx.save();
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    if (!whole) {
      ctx.beginPath();
      boxes.forEach(function (b) { ctx.rect(b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0); });
      ctx.clip();
    }
    if (layered) ctx.clearRect(0, 0, canvas.width, canvas.height);
    var s = view.s;
    items.forEach(function (it) {
      if (!whole) {
        var on = { x0: it.box.x0 * s + view.ox, y0: it.box.y0 * s + view.oy, x1: it.box.x1 * s + view.ox, y1: it.box.y1 * s + view.oy };
        if (!boxes.some(function (b) { return overlaps(on, b); })) return;
      }
      stats.drawn++;
      paint(ctx, cmd, texts, it);
    });
    ctx.restore();
  }

  function textWidth(text) {
    ctx.font = FONT;
    var w = 0;
    text.split('\n').forEach(function (line) { w = Math.max(w, ctx.measureText(line).width); });
    return w;
  }

  return {
    view: view, layout: layout, draw: draw, textWidth: textWidth, stats: stats,
    setAtlas: function (bitmap) {
      atlas = bitmap;
      paintStill();
      before = null;
    },
    font: function () { return FONT; },
    setFont: function (font) {
      FONT = font;
      wrapped.clear();
      paintStill();
      before = null;
    },
  };
};

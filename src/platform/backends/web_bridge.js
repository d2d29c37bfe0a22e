// The C++ side's calls into the page (declared in web_bridge.h), linked with --js-library. Each one
// hands over to Module.kavroPage, the page's canvas, sound and storage (web_shell.js).
mergeInto(LibraryManager.library, {
  kv_js_canvas_draw: function (commands, count, texts, textCount, aside) {
    var list = [];
    for (var i = 0; i < textCount; i++) list.push(UTF8ToString(HEAPU32[(texts >> 2) + i]));
    var cmd = HEAPF32.subarray(commands >> 2, (commands >> 2) + count);
    if (aside) Module.kavroPage.drawAside(cmd, list);
    else Module.kavroPage.draw(cmd, list);
  },
  kv_js_text_width: function (text) {
    return Module.kavroPage.textWidth(UTF8ToString(text));
  },
  kv_js_audio_define: function (clip, samples, count, rate) {
    Module.kavroPage.sound.define(UTF8ToString(clip), HEAPF32.subarray(samples >> 2, (samples >> 2) + count), rate);
  },
  kv_js_audio_play: function (clip, volume, loop, source) {
    Module.kavroPage.sound.play(UTF8ToString(clip), volume, loop !== 0, source);
  },
  kv_js_audio_stop: function (source) {
    Module.kavroPage.sound.stop(source);
  },
  kv_js_audio_master: function (volume) {
    Module.kavroPage.sound.master(volume);
  },
  kv_js_storage_load: function (error) {
    var r = Module.kavroPage.storage.loadAll();
    if (r.error !== undefined) {
      HEAPU32[error >> 2] = allocateUTF8(r.error);
      return 0;
    }
    return allocateUTF8(JSON.stringify(r.entries));
  },
  kv_js_storage_put: function (key, text, error) {
    var why = Module.kavroPage.storage.put(UTF8ToString(key), UTF8ToString(text));
    if (why === null) return 1;
    HEAPU32[error >> 2] = allocateUTF8(why);
    return 0;
  },
  kv_js_storage_remove: function (key) {
    Module.kavroPage.storage.remove(UTF8ToString(key));
  },
  kv_js_storage_set_aside: function (key, text) {
    return allocateUTF8(Module.kavroPage.storage.setAside(UTF8ToString(key), UTF8ToString(text)));
  },
});

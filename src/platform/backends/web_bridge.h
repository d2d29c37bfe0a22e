// The functions of the page's JavaScript (web_bridge.js, linked with --js-library) that the
// browser build calls: the canvas, Web Audio and local storage. Strings are UTF-8; strings
// returned are malloc'ed and freed by the caller.
#pragma once

extern "C" {
// Runs one frame's drawing commands (web_canvas.h) with the texts they name; aside: on the page's
// canvas aside instead of the screen (the tests compare the two).
void kv_js_canvas_draw(const float* commands, int count, const char* const* texts, int textCount, int aside);
// The width of one line of text at the canvas's text line height (kCanvasTextLine).
float kv_js_text_width(const char* text);

// A clip's samples (-1..1, mono) become an audio buffer of that name.
void kv_js_audio_define(const char* clip, const float* samples, int count, int sampleRate);
// source: a number that names the playing source (0: none, not stoppable).
void kv_js_audio_play(const char* clip, float volume, int loop, double source);
void kv_js_audio_stop(double source);
void kv_js_audio_master(float volume);

// Every live settings entry as a JSON object {"key": "text", ...}; null when storage is switched
// off (then *error holds why, malloc'ed).
char* kv_js_storage_load(char** error);
// 1 when kept; 0 with *error (malloc'ed) when the browser refused it.
int kv_js_storage_put(const char* key, const char* text, char** error);
void kv_js_storage_remove(const char* key);
// Moves an entry aside with its text; returns the name it is kept under.
char* kv_js_storage_set_aside(const char* key, const char* text);
}

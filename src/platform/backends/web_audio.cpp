/*
 * Turns clip definitions into samples when first needed and hands them to the page under the
 * clip's name, so a later play sends only that name. Both play() and prepareSome() go through
 * prepare(), which files each clip as made or failed and so never synthesises or reports one
 * twice.
 */
#include "platform/backends/web_audio.h"

#include <chrono>
#include <cstdio>
#include <vector>

#include "platform/backends/web_bridge.h"
#include "platform/sound_synth.h"

namespace kv::web {

WebAudio::WebAudio(Json clips) : clips_(std::move(clips)) {}

bool WebAudio::prepare(const std::string& clip) {
    if (made_.count(clip)) return true;
    if (failed_.count(clip)) return false;
    auto it = clips_.find(clip);
    std::vector<float> samples;
    std::string err;
    if (it == clips_.end() || !synthesizeClip(*it, kSynthSampleRate, samples, err)) {
        std::fprintf(stderr, "kavro: sound clip \"%s\": %s\n", clip.c_str(), it == clips_.end() ? "no such clip" : err.c_str());
        failed_.insert(clip);
        return false;
    }
    kv_js_audio_define(clip.c_str(), samples.data(), static_cast<int>(samples.size()), kSynthSampleRate);
    made_.insert(clip);
    return true;
}

bool WebAudio::prepareSome(double budgetMs) {
    const auto start = std::chrono::steady_clock::now();
    for (auto it = clips_.begin(); it != clips_.end(); ++it) {
        if (isNoteKey(it.key()) || made_.count(it.key()) || failed_.count(it.key())) continue;
        prepare(it.key());
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        // The clock is read only after a clip, so a call that finds one waiting always gets
        // through it, however small the budget, and may overrun by that clip's synthesis. True can
        // also follow the last clip; the next call then returns false.
        if (ms >= budgetMs) return true;
    }
    return false;
}

void WebAudio::play(const std::string& clip, float volume, bool loop, uint64_t source) {
    if (!prepare(clip)) return;
    kv_js_audio_play(clip.c_str(), volume, loop ? 1 : 0, static_cast<double>(source));
}

void WebAudio::stop(uint64_t source) { kv_js_audio_stop(static_cast<double>(source)); }

void WebAudio::setMasterVolume(float v) { kv_js_audio_master(v); }

}  // namespace kv::web

/*
 * Turns play and stop calls into a list of voices, which advance() sums sample by sample onto the
 * track. Time here is the track's own length, so a call takes effect from the next stretch mixed.
 * Voices point into the clip map, which make() fills before handing the recorder out and which
 * must stay unchanged after that.
 */
#include "audio_recorder.h"

#include <algorithm>
#include <cmath>

#include "json.h"
#include "sound_synth.h"

namespace kv {

std::unique_ptr<RecordingAudio> RecordingAudio::make(const Json& clips, std::string& err) {
    std::unique_ptr<RecordingAudio> audio(new RecordingAudio());
    for (auto it = clips.begin(); it != clips.end(); ++it) {
        if (isNoteKey(it.key())) continue;
        std::string why;
        if (!synthesizeClip(*it, kSynthSampleRate, audio->clips_[it.key()], why)) {
            err = "sound clip \"" + it.key() + "\": " + why;
            return nullptr;
        }
    }
    return audio;
}

void RecordingAudio::play(const std::string& clip, float volume, bool loop, uint64_t source) {
    auto it = clips_.find(clip);
    if (it == clips_.end() || it->second.empty()) return;
    // Source 0 skips this, so its voices overlap.
    if (source != 0) stop(source);  // a source plays one clip at a time, as on the mixer
    voices_.push_back({&it->second, 0, std::clamp(volume, 0.f, 1.f), loop, source});
    cues_.push_back({clip, seconds()});
}

void RecordingAudio::stop(uint64_t source) {
    std::erase_if(voices_, [source](const Voice& v) { return v.source == source; });
}

void RecordingAudio::advance(double s) {
    elapsed_ += s;
    const size_t start = track_.size();
    // Rounding the total time, not each step, keeps errors from adding up: at 100 samples a
    // second, steps of 0.004 s end at samples 0, 1, 1, 2.
    const size_t end = std::max(start, static_cast<size_t>(std::llround(elapsed_ * kSynthSampleRate)));
    track_.resize(end, 0.f);
    for (Voice& v : voices_)
        for (size_t i = start; i < end; ++i) {
            if (v.next >= v.samples->size()) {
                if (!v.loop) break;
                v.next = 0;
            }
            track_[i] += (*v.samples)[v.next++] * v.volume;
        }
    std::erase_if(voices_, [](const Voice& v) { return !v.loop && v.next >= v.samples->size(); });
    // Clamped once all voices are summed, and only over the new stretch, so a later master volume
    // leaves earlier samples alone.
    for (size_t i = start; i < end; ++i) track_[i] = std::clamp(track_[i] * master_, -1.f, 1.f);
}

double RecordingAudio::seconds() const { return static_cast<double>(track_.size()) / kSynthSampleRate; }

double RecordingAudio::loudness(double from, double to) const {
    const auto index = [this](double t) {
        // Times outside the track are pulled to its ends.
        return std::min(track_.size(), static_cast<size_t>(std::max(0.0, t) * kSynthSampleRate));
    };
    const size_t a = index(from), b = index(to);
    if (b <= a) return 0;
    double sum = 0;
    for (size_t i = a; i < b; ++i) sum += static_cast<double>(track_[i]) * track_[i];
    return std::sqrt(sum / static_cast<double>(b - a));
}

}  // namespace kv

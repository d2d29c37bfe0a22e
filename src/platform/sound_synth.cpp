/*
 * Turns the JSON description of a clip into samples, checking the description on the way.
 * synthesizeClip() reads the clip's own keys, has readVoice() fill a Voice from the clip itself
 * and from each entry of its list, then lets renderVoice() add the voices into one shared buffer,
 * which it scales and limits at the end. Rendering relies on the ranges the readers enforce, so a
 * Voice must pass through readVoice() first. A refusal travels up as false, its message gaining
 * the key and the voice's index on the way.
 */
#include "sound_synth.h"

#include <algorithm>
#include <cmath>

#include "assets.h"
#include "json.h"

namespace kv {

namespace {

constexpr double kPi = 3.14159265358979323846;

enum class Wave { Sine, Square, Triangle, Saw, Noise };

struct Note {
    double freq;  // 0: a rest
    double seconds;
};

struct Voice {
    Wave wave = Wave::Sine;
    // A freqEnd of 0 means no sweep. Accepted values start at 1, so a clip cannot ask for 0 by
    // accident; lowpass uses 0 for "off" in the same way.
    double freq = 440, freqEnd = 0;
    std::vector<Note> notes;
    bool loop = false;
    // A negative duration means "until the clip ends"; readVoice() accepts 0.001 and up, so it
    // cannot come from a clip.
    double start = 0, duration = -1;
    double attack = 0.005, decay = 0, sustain = 1, release = 0.03;
    double gain = 1, noise = 0, duty = 0.5, lowpass = 0;
    double tremoloRate = 0, tremoloDepth = 0, vibratoRate = 0, vibratoDepth = 0;
};

// Both bounds are allowed values. `out` is written only on success, so a refused value leaves the
// default in place.
bool number(const Json& v, double& out, double lo, double hi, std::string& err) {
    if (!v.is_number() || v.get<double>() < lo || v.get<double>() > hi) {
        err = "expected a number from " + std::to_string(lo) + " to " + std::to_string(hi) + ", got " + v.dump();
        return false;
    }
    out = v.get<double>();
    return true;
}

// [rate in Hz, depth]: a depth past maxDepth (or a rate past 100 Hz) would turn the clip into noise
// or, for a vibrato, into frequencies no number holds.
bool pair(const Json& v, double& rate, double& depth, double maxDepth, std::string& err) {
    // number()'s message is replaced by one that describes the whole pair. If the depth is
    // refused, the rate has already been written, so the voice must be dropped on false.
    if (!v.is_array() || v.size() != 2 || !number(v[0], rate, 0, 100, err) || !number(v[1], depth, 0, maxDepth, err)) {
        err = "expected [rate from 0 to 100 Hz, depth from 0 to " + std::to_string(maxDepth) + "], got " + v.dump();
        return false;
    }
    return true;
}

// Durations must be above zero because renderVoice() moves through time by adding them up: a
// looping list that summed to zero would never reach the voice's end.
bool readNotes(const Json& v, std::vector<Note>& out, std::string& err) {
    if (!v.is_array() || v.empty()) {
        err = "expected a list of [note, seconds]";
        return false;
    }
    for (const Json& n : v) {
        if (!n.is_array() || n.size() != 2 || !n[1].is_number() || n[1].get<double>() <= 0) {
            err = "expected [note, seconds > 0], got " + n.dump();
            return false;
        }
        // Stays 0 for "r", which passes through the branches below without matching one, and
        // renderVoice() takes 0 as a rest.
        double f = 0;
        if (n[0].is_number()) {
            f = n[0].get<double>();
        } else if (n[0].is_string() && n[0].get<std::string>() != "r") {
            f = noteFrequency(n[0].get<std::string>());
            if (f <= 0) {
                err = "unknown note " + n[0].dump() + " (names like \"A4\", \"C#5\", \"Eb3\", or \"r\" for a rest)";
                return false;
            }
        } else if (!n[0].is_string()) {
            err = "expected a note name or Hz, got " + n[0].dump();
            return false;
        }
        out.push_back({f, n[1].get<double>()});
    }
    return true;
}

// Overwrites only the fields whose keys are present and stops at the first bad one, so `v` should
// come in with its defaults and be discarded on false.
bool readVoice(const Json& j, Voice& v, bool isClip, std::string& err) {
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        const Json& x = *it;
        bool ok = true;
        if (isNoteKey(k)) continue;
        // synthesizeClip() reads these two itself. In an entry of "voices" isClip is false, so
        // they are not skipped here.
        if (isClip && (k == "length" || k == "volume")) continue;
        if (k == "wave") {
            static const std::pair<const char*, Wave> waves[] = {{"sine", Wave::Sine},
                                                                 {"square", Wave::Square},
                                                                 {"triangle", Wave::Triangle},
                                                                 {"saw", Wave::Saw},
                                                                 {"noise", Wave::Noise}};
            ok = false;
            for (auto& [name, w] : waves)
                if (x.is_string() && x.get<std::string>() == name) {
                    v.wave = w;
                    ok = true;
                }
            if (!ok) err = "expected sine, square, triangle, saw or noise, got " + x.dump();
        } else if (k == "freq") ok = number(x, v.freq, 1, 20000, err);
        else if (k == "freqEnd") ok = number(x, v.freqEnd, 1, 20000, err);
        else if (k == "notes") ok = readNotes(x, v.notes, err);
        else if (k == "loop") {
            ok = x.is_boolean();
            if (ok) v.loop = x.get<bool>();
            else err = "expected true or false";
        } else if (k == "start") ok = number(x, v.start, 0, 600, err);
        else if (k == "duration") ok = number(x, v.duration, 0.001, 600, err);
        else if (k == "attack") ok = number(x, v.attack, 0, 60, err);
        else if (k == "decay") ok = number(x, v.decay, 0, 60, err);
        else if (k == "sustain") ok = number(x, v.sustain, 0, 1, err);
        else if (k == "release") ok = number(x, v.release, 0, 60, err);
        else if (k == "gain") ok = number(x, v.gain, 0, 1, err);
        else if (k == "noise") ok = number(x, v.noise, 0, 1, err);
        else if (k == "duty") ok = number(x, v.duty, 0.01, 0.99, err);
        else if (k == "lowpass") ok = number(x, v.lowpass, 1, 20000, err);
        else if (k == "tremolo") ok = pair(x, v.tremoloRate, v.tremoloDepth, 1, err);
        else if (k == "vibrato") ok = pair(x, v.vibratoRate, v.vibratoDepth, 12, err);  // depth in semitones
        else if (k == "voices" && isClip) continue;
        else {
            ok = false;
            err = "unknown key";
        }
        if (!ok) {
            // The helpers describe only the value; the key is put in front here, once for all of
            // them.
            err = "\"" + k + "\": " + err;
            return false;
        }
    }
    return true;
}

// Envelope level at t seconds into a sounding span of `length` seconds.
double envelope(const Voice& v, double t, double length) {
    // The release takes at most half the span, so a short note still has time to sound. With
    // length 0.02 and release 0.03 it becomes 0.01, and at t = 0.015 the level is down to half.
    double release = std::min(v.release, length * 0.5);
    double level;
    // An attack or decay of 0 makes its comparison false, so the division by it is never reached.
    if (t < v.attack) level = t / v.attack;
    else if (t < v.attack + v.decay) level = 1 - (1 - v.sustain) * (t - v.attack) / v.decay;
    else level = v.sustain;
    double untilEnd = length - t;
    if (untilEnd < release) level *= std::max(0.0, untilEnd / release);
    return level;
}

// A linear congruential generator with a fixed start, so the same clip gives the same samples on
// each run.
class NoiseSource {
public:
    double next() {
        state_ = state_ * 1664525u + 1013904223u;
        // Drops the low 8 bits, the least random ones in such a generator. The remaining 24 bits
        // divided by 2^23 give 0 up to just under 2, shifted to -1 up to just under 1.
        return static_cast<double>(state_ >> 8) / static_cast<double>(1u << 23) - 1.0;
    }

private:
    uint32_t state_ = 22222u;
};

// `phase` is the position within one cycle and must lie in 0..1. The triangle, for example, runs
// from -1 at 0 through 0 at 0.25 to 1 at 0.5 and back down.
double oscillator(Wave w, double phase, double duty, NoiseSource& noise) {
    switch (w) {
    case Wave::Sine: return std::sin(2 * kPi * phase);
    case Wave::Square: return phase < duty ? 1.0 : -1.0;
    case Wave::Triangle: return phase < 0.5 ? 4 * phase - 1 : 3 - 4 * phase;
    case Wave::Saw: return 2 * phase - 1;
    case Wave::Noise: return noise.next();
    }
    return 0;
}

// Adds the voice into `mix` (the whole clip).
void renderVoice(const Voice& v, int rate, std::vector<float>& mix) {
    const size_t total = mix.size();
    const size_t first = static_cast<size_t>(v.start * rate);
    // A voice that starts at or past the clip's end adds nothing; returning here also keeps total
    // - first from wrapping below zero.
    if (first >= total) return;
    size_t count = v.duration > 0 ? static_cast<size_t>(v.duration * rate) : total - first;
    count = std::min(count, total - first);
    // Taken from the capped count, so a sweep or release still completes when the clip cuts the
    // voice short. In a 1 s clip, start 0.75 with duration 0.5 leaves 0.25 s.
    const double voiceSeconds = static_cast<double>(count) / rate;

    // Each sounding span: one per note, or the whole voice for a plain tone or sweep.
    struct Span {
        double from, length, freq;
    };
    std::vector<Span> spans;
    if (v.notes.empty()) {
        spans.push_back({0, voiceSeconds, v.freq});
    } else {
        double at = 0;
        // Rests advance the time but add no span. Looping [A4 for 0.2, rest for 0.1] in a 0.4 s
        // voice gives spans at 0 (0.2 long) and at 0.3 (cut to 0.1).
        do {
            for (const Note& n : v.notes) {
                if (at >= voiceSeconds) break;
                if (n.freq > 0) spans.push_back({at, std::min(n.seconds, voiceSeconds - at), n.freq});
                at += n.seconds;
            }
        } while (v.loop && at < voiceSeconds);
    }

    NoiseSource noise;
    // Kept across spans, so the filter runs on from one note into the next, whereas the phase
    // restarts with each.
    double filtered = 0;
    // Share of the gap to the input that the filter closes per sample: about 0.13 for 1000 Hz at
    // 44100. With 1 the input passes unchanged.
    const double alpha = v.lowpass > 0 ? 1 - std::exp(-2 * kPi * v.lowpass / rate) : 1;
    for (const Span& s : spans) {
        const size_t from = first + static_cast<size_t>(s.from * rate);
        // Subtracting min(total, from) keeps the unsigned result at 0 or more if rounding puts a
        // span at the buffer's end.
        const size_t n = std::min(static_cast<size_t>(s.length * rate), total - std::min(total, from));
        double phase = 0;
        const bool sweep = v.notes.empty() && v.freqEnd > 0;
        for (size_t i = 0; i < n; ++i) {
            const double t = static_cast<double>(i) / rate;
            // Equal times give equal frequency ratios: a sweep from 440 to 880 Hz is at about 622
            // Hz halfway, not 660.
            double f = sweep ? s.freq * std::pow(v.freqEnd / s.freq, t / s.length) : s.freq;
            if (v.vibratoRate > 0) f *= std::pow(2.0, v.vibratoDepth * std::sin(2 * kPi * v.vibratoRate * t) / 12);
            // The phase is accumulated rather than computed as f * t, so a changing frequency
            // bends the wave without a jump.
            phase += f / rate;
            phase -= std::floor(phase);
            double x = oscillator(v.wave, phase, v.duty, noise);
            if (v.noise > 0) x = x * (1 - v.noise) + noise.next() * v.noise;
            filtered += alpha * (x - filtered);
            double level = envelope(v, t, s.length) * v.gain;
            // The factor swings between 1 - depth and 1, so tremolo only lowers the level: a depth
            // of 0.5 moves it between 0.5 and 1.
            if (v.tremoloRate > 0) level *= 1 - v.tremoloDepth * 0.5 * (1 + std::sin(2 * kPi * v.tremoloRate * t));
            mix[from + i] += static_cast<float>(filtered * level);
        }
    }
}

}  // namespace

// Converts the name to a MIDI note number, where A4 is 69, and each semitone from there multiplies
// 440 Hz by 2^(1/12). C#5 gives 12 * 6 + 1 = 73, four semitones up, about 554 Hz.
double noteFrequency(const std::string& name) {
    static const int semitones[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
    if (name.size() < 2) return 0;
    char letter = name[0];
    if (letter < 'A' || letter > 'G') return 0;
    int semi = semitones[letter - 'A'];
    size_t i = 1;
    if (name[i] == '#') semi += 1, ++i;
    else if (name[i] == 'b') semi -= 1, ++i;
    // Exactly one octave digit must remain, as the last character. The length is compared first,
    // so "C#" with no digit is refused before its missing character matters.
    if (i + 1 != name.size() || name[i] < '0' || name[i] > '8') return 0;
    int octave = name[i] - '0';
    int midi = 12 * (octave + 1) + semi;
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// `err` must be empty on entry: an empty message after a failed check is how a missing "length" or
// a list entry that is not an object is recognised.
bool synthesizeClip(const Json& clip, int sampleRate, std::vector<float>& out, std::string& err) {
    if (!clip.is_object()) {
        err = "expected an object";
        return false;
    }
    double length = 0, volume = 0.7;
    auto l = clip.find("length");
    if (l == clip.end() || !number(*l, length, kMinClipSeconds, kMaxClipSeconds, err)) {
        err = "\"length\": " + (err.empty() ? std::string("missing") : err);
        return false;
    }
    if (auto vol = clip.find("volume"); vol != clip.end() && !number(*vol, volume, 0, 1, err)) {
        err = "\"volume\": " + err;
        return false;
    }
    std::vector<Voice> voices;
    Voice top;
    // The clip's top-level keys are checked even when it has a "voices" list, but the voice they
    // describe is then not played.
    if (!readVoice(clip, top, true, err)) return false;
    if (auto vs = clip.find("voices"); vs != clip.end()) {
        if (!vs->is_array() || vs->empty()) {
            err = "\"voices\": expected a non-empty list of voices";
            return false;
        }
        for (size_t i = 0; i < vs->size(); ++i) {
            Voice v;
            if (!(*vs)[i].is_object() || !readVoice((*vs)[i], v, false, err)) {
                err = "voices[" + std::to_string(i) + "]: " + (err.empty() ? std::string("expected an object") : err);
                return false;
            }
            voices.push_back(v);
        }
    } else {
        voices.push_back(top);
    }

    // The range check on the length bounds this allocation: 600 s at 44100 Hz is 26,460,000
    // samples. The buffer starts silent because renderVoice() adds to it.
    out.assign(static_cast<size_t>(std::lround(length * sampleRate)), 0.f);
    for (const Voice& v : voices) renderVoice(v, sampleRate, out);
    // Soft limit, so overlapping voices never wrap or clip harshly.
    for (float& s : out) s = static_cast<float>(std::tanh(s * volume * 1.2) / std::tanh(1.2));
    return true;
}

std::vector<int16_t> toPcm16(const std::vector<float>& samples) {
    std::vector<int16_t> pcm(samples.size());
    // Clamping comes before the conversion because a sample of 1.1 would scale to about 36044,
    // more than 16 bits hold. Full scale is 32767 both ways, so -1 becomes -32767.
    for (size_t i = 0; i < samples.size(); ++i)
        pcm[i] = static_cast<int16_t>(std::lround(std::clamp(samples[i], -1.f, 1.f) * 32767.f));
    return pcm;
}

bool readSoundDefinitions(const std::string& assetRoot, Json& clips, std::string& err) {
    const std::string file = assetRoot + "/sounds.json";
    Json doc;
    if (!readJsonFile(file, doc, err)) return false;
    // A document that is not an object gets end() as well, so it shares the error below with a
    // missing "clips". `clips` is assigned only once everything has passed.
    auto it = doc.is_object() ? doc.find("clips") : doc.end();
    if (it == doc.end() || !it->is_object()) {
        err = file + ": expected {\"clips\": {...}}";
        return false;
    }
    clips = *it;
    return true;
}

}  // namespace kv

// Sound synthesis: the game ships no sound files; every clip of assets/sounds.json is made from
// its parameters when the game starts (tones, sweeps, noise, envelopes, short melodies).
// Portable: the SDL2 front end plays the result, tests inspect it.
//
// A clip is one voice, or {"voices": [voice, ...]} mixed together; "length" (seconds) and
// "volume" (0..1, default 0.7) belong to the clip. A voice:
//   "wave"      "sine" (default), "square", "triangle", "saw" or "noise"
//   "freq"      Hz (default 440); "freqEnd": Hz reached at the voice's end (an exponential sweep)
//   "notes"     [["E5", 0.1], ["r", 0.05], [660, 0.2], ...]: note names or Hz, with durations in
//               seconds ("r" rests); each note gets the envelope. "loop": true repeats the notes
//               until the voice ends (for the music)
//   "start", "duration"   seconds: when the voice plays within the clip (default: all of it)
//   "attack", "decay", "sustain", "release"   the envelope: seconds, level 0..1, seconds
//                         (defaults 0.005, 0, 1, 0.03)
//   "gain"      0..1 (default 1); "noise": 0..1 noise mixed into a tone; "duty": square width
//   "lowpass"   Hz: a one-pole low-pass filter (soft noise for sizzling, pouring, rustling)
//   "tremolo"   [Hz, depth 0..1]; "vibrato": [Hz, depth in semitones]
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "fields.h"

namespace kv {

constexpr int kSynthSampleRate = 44100;
// The lengths a clip may have, in seconds (the sound catalogue holds clips to the same).
constexpr double kMinClipSeconds = 0.001, kMaxClipSeconds = 600;

// Samples in -1..1, exactly round(length x rate) of them. False with a message naming the key.
bool synthesizeClip(const Json& clip, int sampleRate, std::vector<float>& out, std::string& err);

// 16-bit signed samples for the mixer, from -1..1 floats (clamped).
std::vector<int16_t> toPcm16(const std::vector<float>& samples);

// The clips of ROOT/sounds.json (its "clips" object); false with a message naming the file.
bool readSoundDefinitions(const std::string& assetRoot, Json& clips, std::string& err);

// Frequency of a note name such as "A4" (440 Hz), "C#5" or "Eb3"; 0 when the name is no note.
double noteFrequency(const std::string& name);

}  // namespace kv

// An audio backend that records: every clip the game plays is mixed onto one mono track in game
// time, as a device would hear it, with a list of which clip started when. Tests use it to check
// that a level is not silent and that its cues are heard; nothing waits on a sound device.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "audio.h"
#include "fields.h"

namespace kv {

class RecordingAudio : public AudioBackend {
public:
    // Synthesises every clip of `clips` (the "clips" object of sounds.json) once. Null with a
    // message naming the clip when one is malformed.
    static std::unique_ptr<RecordingAudio> make(const Json& clips, std::string& err);

    void play(const std::string& clip, float volume, bool loop, uint64_t source) override;
    void stop(uint64_t source) override;
    void setMasterVolume(float v) override { master_ = v; }

    // Mixes the next `seconds` of everything playing onto the track (call once per frame).
    void advance(double seconds);

    struct Cue {
        std::string clip;
        double at;  // seconds into the track
    };
    const std::vector<Cue>& cues() const { return cues_; }
    const std::vector<float>& track() const { return track_; }
    double seconds() const;
    // Root mean square of the track between two times (seconds), 0 for an empty stretch.
    double loudness(double from, double to) const;

private:
    RecordingAudio() = default;
    struct Voice {
        const std::vector<float>* samples;
        size_t next = 0;
        float volume = 1;
        bool loop = false;
        uint64_t source = 0;
    };
    std::map<std::string, std::vector<float>> clips_;
    std::vector<Voice> voices_;
    std::vector<Cue> cues_;
    std::vector<float> track_;
    double elapsed_ = 0;
    float master_ = 1;
};

}  // namespace kv

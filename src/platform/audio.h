// Audio sources as data plus the backend that makes them heard. Clips are names in the sound
// catalogue (assets/sounds.json), each with a length, so "is playing" holds for that long even
// in headless runs where nothing is heard.
#pragma once
#include <map>
#include <string>

#include "fields.h"

namespace kv {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // source: a stable id of the playing source, so it can be stopped.
    virtual void play(const std::string& clip, float volume, bool loop, uint64_t source) = 0;
    virtual void stop(uint64_t source) = 0;
    virtual void setMasterVolume(float v) = 0;
    // Once a frame, from the front end's loop: a backend that makes its sounds in the background
    // starts here what was asked for before it was ready.
    virtual void poll() {}
};

// Plays nothing (headless runs, or no audio device).
class SilentAudio : public AudioBackend {
public:
    void play(const std::string&, float, bool, uint64_t) override {}
    void stop(uint64_t) override {}
    void setMasterVolume(float) override {}
};

// Clip names and their lengths in seconds, read from the sound definitions.
class SoundCatalogue {
public:
    static SoundCatalogue& instance();
    void add(const std::string& clip, float seconds) { lengths_[clip] = seconds; }
    bool has(const std::string& clip) const { return lengths_.count(clip) > 0; }
    float length(const std::string& clip) const;
    bool empty() const { return lengths_.empty(); }
    const std::map<std::string, float>& all() const { return lengths_; }

private:
    std::map<std::string, float> lengths_;
};

struct SoundClip {
    std::string name;
    bool operator==(const SoundClip& o) const { return name == o.name; }
    explicit operator bool() const { return !name.empty(); }
};

template <>
struct FieldCodec<SoundClip> {
    static const char* typeName() { return "sound"; }
    static void save(const SoundClip& c, Json& out);  // the clip name, or null
    static bool load(SoundClip& c, const Json& j, LoadContext& ctx, std::string& err);
    static void copy(SoundClip& d, const SoundClip& s, const RefRemap&) { d = s; }
};

class AudioSource : public Component {
    KV_COMPONENT(AudioSource)
public:
    SoundClip clip;
    bool mute = false;
    bool loop = false;
    bool playOnAwake = false;
    float volume = 1;
    static void bindFields(FieldBinder<AudioSource>& b);

    void play();
    void playOneShot(const SoundClip& c);
    void stop();
    bool isPlaying() const;

    void awake() override;
    void onDisable() override;

    static float masterVolume();
    static void setMasterVolume(float v);

private:
    double playingUntil_ = -1;  // unscaled time; a looping clip plays until stopped
    static float masterVolume_;
};

}  // namespace kv

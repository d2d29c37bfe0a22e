// The sound of the game through SDL2_mixer: every clip of the sound definitions is synthesised
// when the front end starts and kept in memory for the mixer (which does not copy it).
#pragma once
#include <SDL_mixer.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/fields.h"

namespace kv::sdl {

class MixerAudio : public AudioBackend {
public:
    ~MixerAudio() override;

    // Opens the audio device and synthesises every clip of `clips` (the "clips" object of
    // sounds.json). Returns null with a message when no device opens or a clip is malformed; the
    // caller then goes on silently (SilentAudio).
    static std::unique_ptr<MixerAudio> open(const Json& clips, std::string& err);

    void play(const std::string& clip, float volume, bool loop, uint64_t source) override;
    void stop(uint64_t source) override;
    void setMasterVolume(float v) override;

    // The samples of a clip as the mixer plays them (tests).
    const std::vector<int16_t>* samples(const std::string& clip) const;

private:
    MixerAudio() = default;
    struct Clip {
        std::vector<int16_t> pcm;  // kept alive for the mixer
        Mix_Chunk* chunk = nullptr;
    };
    std::map<std::string, Clip> clips_;
    std::map<uint64_t, int> channelOf_;  // playing source -> mixer channel
    float master_ = 1;
};

// The clips of ROOT/sounds.json (its "clips" object); false with a message naming the file.
bool readSoundDefinitions(const std::string& assetRoot, Json& clips, std::string& err);

// The game's audio: the mixer when a device opens, else silence (with the reason on stderr).
std::unique_ptr<AudioBackend> openGameAudio(const std::string& assetRoot);

}  // namespace kv::sdl

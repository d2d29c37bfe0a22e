// The sound of the game through SDL2_mixer: the clips of the sound definitions are synthesised on
// a worker thread from the start (or by the first play of one not made yet, whichever comes
// first), so no frame waits for them, and kept in memory for the mixer (which does not copy it).
#pragma once
#include <SDL_mixer.h>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio.h"
#include "platform/json.h"
#include "platform/sound_synth.h"

namespace kv::sdl {

class MixerAudio : public AudioBackend {
public:
    ~MixerAudio() override;

    // Opens the audio device, checks every clip of `clips` (the "clips" object of sounds.json) and
    // starts synthesising them. Returns null with a message when no device opens or a clip is
    // malformed; the caller then goes on silently (SilentAudio).
    static std::unique_ptr<MixerAudio> open(const Json& clips, std::string& err);

    void play(const std::string& clip, float volume, bool loop, uint64_t source) override;
    void stop(uint64_t source) override;
    void setMasterVolume(float v) override;
    void poll() override;

    // The samples of a clip as the mixer plays them, made now if they are not yet (tests).
    const std::vector<int16_t>* samples(const std::string& clip);

private:
    MixerAudio() = default;
    struct Clip {
        Json definition;
        std::mutex making;                // held while the samples are made
        std::atomic<bool> ready{false};   // pcm is complete
        std::vector<int16_t> pcm;         // kept alive for the mixer
        Mix_Chunk* chunk = nullptr;       // made by the first play (the game's thread)
    };
    // Makes the clip's samples unless they are made; waits when the other thread is making them.
    static void synthesize(Clip& c);
    // Starts the clip on a free channel for the source (0: none); false when every channel is busy.
    bool start(Clip& c, const std::string& name, float volume, bool loop, uint64_t source);
    struct PendingLoop {
        std::string clip;
        float volume;
    };
    std::map<std::string, Clip> clips_;   // fixed once open() returns: the worker walks it
    // Looping clips asked for before their samples were made (the music, as the first scene
    // wakes): they start once made, rather than the first frame waiting for them.
    std::map<uint64_t, PendingLoop> pendingLoops_;
    std::thread worker_;
    std::atomic<bool> stopping_{false};
    std::map<uint64_t, int> channelOf_;  // playing source -> mixer channel
    float master_ = 1;
};

// The game's audio: the mixer when a device opens, else silence (with the reason on stderr).
std::unique_ptr<AudioBackend> openGameAudio(const std::string& assetRoot);

}  // namespace kv::sdl

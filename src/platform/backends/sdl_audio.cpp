#include "platform/backends/sdl_audio.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <iostream>

#include "platform/assets.h"
#include "platform/sound_synth.h"

#if __has_include(<unistd.h>)
#include <fcntl.h>
#include <unistd.h>
#define KV_HAVE_POSIX_FDS 1
#endif

namespace kv::sdl {

namespace {
constexpr int kChannels = 32;  // effects that may overlap, plus the music

// The sound libraries under SDL (ALSA's among them) print a dozen lines of their own on the way
// to failing when there is no device; the game says why in one line of its own, so their output
// is held back while the device is opened.
class QuietStderr {
public:
    QuietStderr() {
#ifdef KV_HAVE_POSIX_FDS
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        const int devNull = ::open("/dev/null", O_WRONLY);
        if (saved_ >= 0 && devNull >= 0) dup2(devNull, STDERR_FILENO);
        if (devNull >= 0) close(devNull);
#endif
    }
    ~QuietStderr() {
#ifdef KV_HAVE_POSIX_FDS
        std::fflush(stderr);
        if (saved_ >= 0) {
            dup2(saved_, STDERR_FILENO);
            close(saved_);
        }
#endif
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_ = -1;
};

// Opens the audio subsystem and the mixer's device; false with SDL's reason.
bool openDevice(std::string& err) {
    QuietStderr quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        err = std::string("no audio: ") + SDL_GetError();
        return false;
    }
    // No format changes allowed: SDL converts to the device, so the clips are made once, as they are.
    if (Mix_OpenAudioDevice(kSynthSampleRate, AUDIO_S16SYS, 1, 512, nullptr, 0) != 0) {
        err = std::string("no audio device: ") + Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}
}  // namespace

MixerAudio::~MixerAudio() {
    stopping_ = true;
    if (worker_.joinable()) worker_.join();
    Mix_HaltChannel(-1);
    for (auto& [name, c] : clips_) Mix_FreeChunk(c.chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::unique_ptr<MixerAudio> MixerAudio::open(const Json& clips, std::string& err) {
    if (!openDevice(err)) return nullptr;
    std::unique_ptr<MixerAudio> audio(new MixerAudio());
    Mix_AllocateChannels(kChannels);
    for (auto it = clips.begin(); it != clips.end(); ++it) {
        if (isNoteKey(it.key())) continue;
        // Checked whole at a low rate (the parameters do not depend on it), so a malformed clip
        // is told now, not when it is first played.
        constexpr int kCheckRate = 1000;
        std::vector<float> scratch;
        std::string why;
        if (!synthesizeClip(*it, kCheckRate, scratch, why)) {
            err = "sound clip \"" + it.key() + "\": " + why;
            return nullptr;
        }
        audio->clips_[it.key()].definition = *it;
    }
    MixerAudio* self = audio.get();
    self->worker_ = std::thread([self] {
        for (auto& [name, clip] : self->clips_) {
            if (self->stopping_) return;
            synthesize(clip);
        }
    });
    return audio;
}

void MixerAudio::synthesize(Clip& c) {
    std::lock_guard<std::mutex> lock(c.making);
    if (c.ready) return;
    std::vector<float> samples;
    std::string unused;  // checked by open()
    synthesizeClip(c.definition, kSynthSampleRate, samples, unused);
    c.pcm = toPcm16(samples);
    c.ready = true;
}

void MixerAudio::play(const std::string& clip, float volume, bool loop, uint64_t source) {
    auto it = clips_.find(clip);
    if (it == clips_.end()) return;
    Clip& c = it->second;
    if (source != 0) stop(source);  // a source plays one clip at a time: playing again restarts it
    if (loop && source != 0 && !c.ready) {
        pendingLoops_[source] = {clip, volume};
        return;
    }
    start(c, clip, volume, loop, source);
}

void MixerAudio::poll() {
    for (auto it = pendingLoops_.begin(); it != pendingLoops_.end();) {
        Clip& c = clips_.at(it->second.clip);
        if (!c.ready) {
            ++it;
            continue;
        }
        start(c, it->second.clip, it->second.volume, true, it->first);
        it = pendingLoops_.erase(it);
    }
}

bool MixerAudio::start(Clip& c, const std::string& name, float volume, bool loop, uint64_t source) {
    if (!c.chunk) {
        synthesize(c);  // at once if the worker has made it (an effect's are a few milliseconds)
        c.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(c.pcm.data()), static_cast<Uint32>(c.pcm.size() * 2));
        if (!c.chunk) {
            std::cerr << "kavro: sound clip \"" << name << "\": " << Mix_GetError() << '\n';
            return false;
        }
    }
    int channel = Mix_PlayChannel(-1, c.chunk, loop ? -1 : 0);
    if (channel < 0) return false;  // every channel busy: this one is not heard
    Mix_Volume(channel, static_cast<int>(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME));
    // A free channel may be one whose clip ended by itself: the source that played it there no
    // longer owns it, so stopping that source later must not cut off what plays there now.
    std::erase_if(channelOf_, [channel](const auto& entry) { return entry.second == channel; });
    if (source != 0) channelOf_[source] = channel;
    return true;
}

void MixerAudio::stop(uint64_t source) {
    pendingLoops_.erase(source);
    auto it = channelOf_.find(source);
    if (it == channelOf_.end()) return;
    Mix_HaltChannel(it->second);
    channelOf_.erase(it);
}

void MixerAudio::setMasterVolume(float v) {
    master_ = std::clamp(v, 0.f, 1.f);
    Mix_MasterVolume(static_cast<int>(master_ * MIX_MAX_VOLUME));
}

const std::vector<int16_t>* MixerAudio::samples(const std::string& clip) {
    auto it = clips_.find(clip);
    if (it == clips_.end()) return nullptr;
    synthesize(it->second);
    return &it->second.pcm;
}

std::unique_ptr<AudioBackend> openGameAudio(const std::string& assetRoot) {
    Json clips;
    std::string err;
    if (readSoundDefinitions(assetRoot, clips, err))
        if (auto mixer = MixerAudio::open(clips, err)) return mixer;
    std::cerr << "kavro: playing without sound: " << err << '\n';
    return std::make_unique<SilentAudio>();
}

}  // namespace kv::sdl

/*
 * Lets a component play named clips through the World's audio backend while keeping its own record
 * of how long each one lasts. play sets an end time from SoundCatalogue, isPlaying compares it
 * with unscaled time, and stop clears it, so the answer never depends on the backend.
 */
#include "audio.h"

#include "json.h"
#include "world.h"

namespace kv {

KV_REGISTER_COMPONENT(AudioSource)

float AudioSource::masterVolume_ = 1;

SoundCatalogue& SoundCatalogue::instance() {
    static SoundCatalogue c;
    return c;
}

float SoundCatalogue::length(const std::string& clip) const {
    auto it = lengths_.find(clip);
    return it == lengths_.end() ? 0.f : it->second;
}

void FieldCodec<SoundClip>::save(const SoundClip& c, Json& out) {
    if (c.name.empty())
        out = nullptr;
    else
        out = c.name;
}

bool FieldCodec<SoundClip>::load(SoundClip& c, const Json& j, LoadContext& ctx, std::string& err) {
    if (j.is_null()) {
        c = {};
        return true;
    }
    if (!j.is_string()) {
        err = "expected a sound clip name, got " + j.dump();
        return false;
    }
    std::string name = j.get<std::string>();
    if (!ctx.knowsSound(name)) {
        err = "unknown sound clip \"" + name + "\"";
        return false;
    }
    // Set only after the name is known, so a failed load leaves the field as it was.
    c.name = name;
    return true;
}

void AudioSource::bindFields(FieldBinder<AudioSource>& b) {
    b.field("clip", &AudioSource::clip)
        .field("mute", &AudioSource::mute)
        .field("loop", &AudioSource::loop)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .field("volume", &AudioSource::volume);
}

void AudioSource::awake() {
    if (playOnAwake && clip) play();
}

void AudioSource::onDisable() { stop(); }

void AudioSource::play() {
    if (!clip) return;
    World& w = world();
    // A clip of 0.15 s started at 10 ends at 10.15. An unknown clip has length 0 and counts as
    // finished at once.
    playingUntil_ = loop ? 1e300 : w.time().unscaledTime + SoundCatalogue::instance().length(clip.name);
    // A muted source still counts as playing. Its address serves as the id that stop passes later.
    if (!mute) w.audio().play(clip.name, volume, loop, reinterpret_cast<uintptr_t>(this));
}

void AudioSource::playOneShot(const SoundClip& c) {
    if (!c || mute) return;
    // Source 0 marks a sound that belongs to no source: stop does not reach it and isPlaying
    // ignores it.
    world().audio().play(c.name, volume, false, 0);
}

void AudioSource::stop() {
    if (playingUntil_ < 0) return;
    playingUntil_ = -1;
    world().audio().stop(reinterpret_cast<uintptr_t>(this));
}

bool AudioSource::isPlaying() const { return playingUntil_ >= 0 && world().time().unscaledTime < playingUntil_; }

float AudioSource::masterVolume() { return masterVolume_; }

void AudioSource::setMasterVolume(float v) {
    masterVolume_ = v;
    if (World::hasCurrent()) World::current().audio().setMasterVolume(v);
}

}  // namespace kv

// The browser build's sound: the clips of the sound definitions, synthesised in the game's own
// code (sound_synth) and played by Web Audio through the bridge. Browsers let a page make sound
// only after the player's first touch; the page resumes its audio then (web_bridge.js), and what
// played before is not heard, as on a phone that starts muted.
//
// Synthesising every clip takes a while; it is spread over the first frames (prepareSome) so the
// first frame is not held up, and a clip played before its turn is made there and then.
#pragma once
#include <set>
#include <string>

#include "platform/audio.h"
#include "platform/json.h"

namespace kv::web {

class WebAudio : public AudioBackend {
public:
    explicit WebAudio(Json clips);

    void play(const std::string& clip, float volume, bool loop, uint64_t source) override;
    void stop(uint64_t source) override;
    void setMasterVolume(float v) override;

    // Makes clips not made yet for about `budgetMs` milliseconds; false once every clip is made.
    bool prepareSome(double budgetMs);

private:
    bool prepare(const std::string& clip);

    Json clips_;
    std::set<std::string> made_, failed_;
};

}  // namespace kv::web

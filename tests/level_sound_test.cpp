// What a level sounds like: played with a recording audio backend (every clip mixed onto one track
// in game time), a restaurant level plays its music from the start and its cues where they happen,
// each of them heard over the music: a piece picked and cooked, a serve, a tip, a customer walking
// out with nothing, the win.
#include <algorithm>

#include "level_fixture.h"
#include "platform/assets.h"
#include "platform/audio_recorder.h"
#include "recording_audio.h"
#include "platform/json.h"

namespace {

class LevelSound : public LevelWorld {
protected:
    kv::RecordingAudio* recorder = nullptr;
    static constexpr double kFrame = 1.0 / 50;

    void SetUp() override {
        LevelWorld::SetUp();
        recorder = installRecordingAudio(world);
        ASSERT_NE(recorder, nullptr);
    }

    void frame() {
        world.step();
        recorder->advance(kFrame);
    }
    bool runUntil(const std::function<bool()>& done, double maxSeconds) {
        for (int i = 0; i < static_cast<int>(maxSeconds / kFrame); ++i) {
            if (done()) return true;
            frame();
        }
        return done();
    }
    void pointer(kv::InputEvent::Kind kind, const char* at) {
        const kv::Vec3 s = kv::Camera::main()->worldToScreenPoint(kv::find(at)->transform.position());
        world.input().queue(kv::InputEvent{kind, {s.x, s.y}, ""});
        frame();
    }

    const kv::RecordingAudio::Cue* first(const std::string& clip) const {
        for (const auto& c : recorder->cues())
            if (c.clip == clip) return &c;
        return nullptr;
    }
};

TEST_F(LevelSound, ALevelPlaysItsMusicAndEveryCueOverIt) {
    kv::Store::setInt("firstburger", 1);  // level 2 after the tutorial
    play("ThemeRestaurent", 1, 2);
    MainGameController& gc = driver();

    // A patty picked from its dispenser and cooked on the grill, by hand.
    ASSERT_TRUE(runUntil([&] { return gc.startGamePlay; }, 6));
    pointer(kv::InputEvent::Kind::MouseDown, "PattyBox");
    for (int i = 0; i < 5; ++i) pointer(kv::InputEvent::Kind::MouseMove, "Grill_1");
    pointer(kv::InputEvent::Kind::MouseUp, "Grill_1");
    runUntil([] { return false; }, 3.5);

    // Three customers served at once (with a tip for speed); the fourth is left to walk out.
    int served = 0;
    ASSERT_TRUE(runUntil([&] {
        if (CustomerController* c = firstSeated(); c && served < 3) {
            serveAll(*c);
            ++served;
        }
        return gc.gameIsFinished.get();
    }, 120));
    runUntil([] { return false; }, 2);
    ASSERT_GE(MainGameController::totalMoneyMade, MainGameController::requiredBalance) << "the level is won";

    const double length = recorder->seconds();
    ASSERT_NE(first("music"), nullptr);
    EXPECT_LT(first("music")->at, 0.1) << "the music starts with the level";
    EXPECT_GT(recorder->loudness(1, length - 1), 0.02) << "the level is never silent";
    for (const char* cue : {"pick", "ready", "orderOk", "coin", "customerAngry", "levelWin"}) {
        SCOPED_TRACE(cue);
        const kv::RecordingAudio::Cue* c = first(cue);
        ASSERT_NE(c, nullptr) << "the cue was played";
        const double len = kv::SoundCatalogue::instance().length(cue);
        const double withCue = recorder->loudness(c->at, c->at + std::min(len, 0.3));
        const double musicAlone = recorder->loudness(c->at - 0.6, c->at - 0.3);
        EXPECT_GT(withCue, musicAlone * 1.2) << "heard over the music (" << withCue << " against " << musicAlone << ")";
    }
}

}  // namespace

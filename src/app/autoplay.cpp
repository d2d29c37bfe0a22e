#include "app/autoplay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ostream>
#include <sstream>

#include "core/Globals.h"
#include "core/ThemeDescription.h"
#include "level/MainGameController.h"
#include "level/StarHandler.h"
#include "menus/ModeFlowLevel.h"
#include "platform/engine.h"
#include "platform/ui.h"

namespace kv {

namespace {

constexpr float kPauseSeconds = 0.3f;       // between one action's end and the next one's start
constexpr float kCarelessPauseSeconds = 1;  // a careless player's: one action a second
constexpr float kWorldUnitsPerSecond = 15;  // the fastest a finger moves
constexpr float kLevelTimeLimit = 900;      // a level still running after this long is given up
constexpr float kResultSeconds = 1;         // the result panel shows its stars meanwhile
constexpr float kMenuTimeLimit = 120;       // menus that lead to no level after this long are given up
constexpr double kLookSeconds = 1.5;        // a new screen is looked at this long before a tap
constexpr double kStillSeconds = 0.5;       // a button is tapped once it has stood still this long
constexpr float kStillPixels = 1;           // ... moving no more than this

int readStars(World& w) {
    for (GameObject* g : w.objectsWith<StarHandler>())
        if (g->activeInHierarchy())
            if (auto* stars = g->getComponent<StarHandler>()) return stars->_thisCount;
    return 0;
}

}  // namespace

std::string levelName(int theme, int level) {
    if (theme == ModeFlowLevel::kKitchenTheme) return "career item " + std::to_string(level);
    return "theme " + std::to_string(theme) + " level " + std::to_string(level);
}

// The player's finger: carries out one gesture at a time through the input layer, never faster
// than a hand. Between gestures it rests, then travels (button up) to the next press point.
class AutoplayRun::Finger {
public:
    explicit Finger(float pauseSeconds) : pause_(pauseSeconds) {}
    bool idle() const { return phase_ == Phase::Idle && rest_ <= 0; }
    void start(const Gesture& g) {
        gesture_ = g;
        hold_ = g.hold;
        phase_ = Phase::Travel;
    }
    // Takes the finger off the screen when a level ends in the middle of a drag; a button still
    // held into the next level would swallow that level's first press.
    void lift(World& w) {
        if (phase_ == Phase::Drag) send(w, InputEvent::Kind::MouseUp);
        phase_ = Phase::Idle;
    }

    // Queues this frame's event (if any) for a frame of dt seconds and moves the gesture on.
    void frame(World& w, float dt) {
        const float step = maxPixelsPerSecond() * dt;
        switch (phase_) {
            case Phase::Idle:
                rest_ -= dt;
                return;
            case Phase::Travel:
                if (moveToward(gesture_.from, step)) {
                    send(w, InputEvent::Kind::MouseDown);
                    phase_ = Phase::Drag;
                } else {
                    send(w, InputEvent::Kind::MouseMove);
                }
                return;
            case Phase::Drag:
                if (at(gesture_.to) && hold_ > 0) {
                    hold_ -= dt;  // still down, e.g. pouring
                } else if (at(gesture_.to)) {
                    send(w, InputEvent::Kind::MouseUp);
                    phase_ = Phase::Idle;
                    rest_ = pause_;
                } else {
                    moveToward(gesture_.to, step);
                    send(w, InputEvent::Kind::MouseMove);
                }
                return;
        }
    }

private:
    enum class Phase { Idle, Travel, Drag };

    static float maxPixelsPerSecond() {
        const Camera* cam = Camera::main();
        const float halfHeight = cam ? cam->orthographicSize : 5;
        return kWorldUnitsPerSecond * InputState::kScreenHeight / (2 * halfHeight);
    }
    bool at(Vec2 p) const { return pos_.x == p.x && pos_.y == p.y; }
    // One step toward p; true when already there before the step.
    bool moveToward(Vec2 p, float step) {
        if (at(p)) return true;
        const float dx = p.x - pos_.x, dy = p.y - pos_.y, d = std::sqrt(dx * dx + dy * dy);
        if (d <= step)
            pos_ = p;
        else
            pos_ = {pos_.x + dx / d * step, pos_.y + dy / d * step};
        return false;
    }
    void send(World& w, InputEvent::Kind kind) { w.input().queue(InputEvent{kind, pos_, ""}); }

    Phase phase_ = Phase::Idle;
    float pause_;
    float rest_ = 0;
    float hold_ = 0;
    Gesture gesture_;
    Vec2 pos_{InputState::kScreenWidth / 2, InputState::kScreenHeight / 2};
};

std::unique_ptr<KitchenPlayer> makeKitchenPlayer(int theme) {
    const ThemeDescription* d = ThemeDescription::find(theme);
    return d && d->makePlayer ? d->makePlayer() : nullptr;
}

// What a player taps in the menus to reach a level: the next button on the way, by scene. Like a
// person it looks at a new screen for a moment and taps a button only once it has stood still (a
// list that glides to the newest kitchen, buttons that fly in): a tap on a moving list lands on
// whatever passes under the finger.
class AutoplayRun::MenuPlayer {
public:
    struct Way {
        int theme, level;
        bool over;    // the journey is over: stay on the map
        bool replay;  // the level just played is played again
    };
    // The gesture for the screen now, or false to wait (the splash, a scene still opening, a
    // button still moving).
    bool nextGesture(World& w, const Way& way, Gesture& out) {
        const double now = w.time().unscaledTime;
        if (w.scenesLoaded() != scenes_) {
            scenes_ = w.scenesLoaded();
            openedAt_ = now;
        }
        const std::string target = buttonFor(w, way);
        Vec2 p;
        if (target.empty() || !screenPointOfWidget(w, target, p)) return false;
        // A pulsing button keeps its centre (to within rounding); a gliding one moves on.
        if (target != target_ || std::abs(p.x - point_.x) > kStillPixels || std::abs(p.y - point_.y) > kStillPixels) {
            target_ = target;
            point_ = p;
            stillSince_ = now;
        }
        if (now - openedAt_ < kLookSeconds || now - stillSince_ < kStillSeconds) return false;
        out = {p, p, "tap " + target};
        return true;
    }
    static std::string mapOf(int theme) {
        const ThemeDescription* d = ThemeDescription::onCard(theme);
        return d ? d->mapScene : "";
    }

private:
    static std::string buttonFor(World& w, const Way& way) {
        const std::string& scene = w.activeScene();
        if (scene == "Agescene") return w.find("ConfirmButton") ? "ConfirmButton" : "UpButton";
        if (scene == "MainScene") {
            if (w.find("ExitPanel")) return "ExitNoButton";
            if (way.theme == ThemeDescription::first().number) return "PlayButton";  // Play opens its map
            return w.find("PlayDialog") ? "ChooseThemeButton" : "ThemesButton";
        }
        if (scene == "SelectTheme") return "Theme" + std::to_string(way.theme);
        if (scene == mapOf(way.theme)) return way.over ? "" : "Level" + std::to_string(way.level);
        if (ThemeDescription::isHelpScene(scene)) return "NextButton";
        // The level just played, which may be the last of the kitchen before the next one's.
        if (const char* played = Globals::playScene(Globals::currentTheme); played && scene == played) {
            if (w.find("RainHomeButton")) return "RainHomeButton";  // a kitchen's last level: the congratulations
            return way.replay ? "ReplayButton" : "HomeButton";
        }
        for (const char* back : {"DoneButton", "CloseButton", "BackButton"})
            if (w.find(back)) return back;
        return "";
    }

    uint64_t scenes_ = 0;
    double openedAt_ = 0, stillSince_ = 0;
    std::string target_;
    Vec2 point_{};
};

AutoplayRun::AutoplayRun(GameSession& game, int theme, int firstLevel, int lastLevel, std::ostream& out,
                         std::ostream* trace, bool journey, Recording* recording, PlayStyle style)
    : game_(game),
      driver_(game.world(), recording),
      first_(Globals::globalLevelNumber(theme, firstLevel)),
      next_(first_),
      last_(Globals::globalLevelNumber(theme, lastLevel)),
      out_(out),
      trace_(trace),
      style_(style),
      journey_(journey) {
    if (journey_) {
        finger_ = std::make_unique<Finger>(style_.careless ? kCarelessPauseSeconds : kPauseSeconds);
        menus_ = std::make_unique<MenuPlayer>();
        scenesAtLevelEnd_ = game_.world().scenesLoaded();
        menusSince_ = game_.world().time().time;
    }
}

AutoplayRun::~AutoplayRun() = default;

int AutoplayRun::theme() const { return (next_ - 1) / Globals::kLevelsPerTheme + 1; }
int AutoplayRun::level() const { return (next_ - 1) % Globals::kLevelsPerTheme + 1; }

bool AutoplayRun::startLevel() {
    const ThemeDescription* description = ThemeDescription::find(theme());
    player_ = makeKitchenPlayer(theme());
    if (!description || !player_) {
        out_ << "kavro: autoplay: no kitchen player for theme " << theme() << "\n";
        return false;
    }
    player_->style = style_;
    std::string err;
    if (!driver_.startLevel(theme(), level(), err)) {
        out_ << "kavro: autoplay: " << err << "\n";
        return false;
    }
    finger_ = std::make_unique<Finger>(style_.careless ? kCarelessPauseSeconds : kPauseSeconds);
    beginLevel();
    return true;
}

void AutoplayRun::beginLevel() {
    startedAt_ = game_.world().time().time;
    finishedAt_ = -1;
    playing_ = true;
}

// Between the levels of a journey: taps through the menus until the next level's scene has been
// opened (false when the journey is over, back on the map, or is stuck).
bool AutoplayRun::journeyStep() {
    World& w = game_.world();
    const std::string& scene = w.activeScene();
    if (scene != lastScene_) {
        out_ << "journey: " << scene << std::endl;
        lastScene_ = scene;
    }
    const bool over = next_ > last_ || status_ != 0;
    const char* playScene = Globals::playScene(theme());
    if (!over && playScene && scene == playScene && w.scenesLoaded() != scenesAtLevelEnd_) {
        if (Globals::currentTheme != theme() || Globals::currentLavel != level()) {
            out_ << "kavro: autoplay: the menus opened theme " << Globals::currentTheme << " level " << Globals::currentLavel
                 << " for theme " << theme() << " level " << level() << "\n";
            status_ = 2;
            printClosingLine();
            return false;
        }
        player_ = makeKitchenPlayer(theme());
        if (!player_) {
            out_ << "kavro: autoplay: no kitchen player for theme " << theme() << "\n";
            status_ = 2;
            printClosingLine();
            return false;
        }
        player_->style = style_;
        beginLevel();
        return true;
    }
    // Over after the last level, or after a level lost kJourneyTries times: back on the map where
    // the last one was played.
    const int shownTheme = over && status_ == 0 ? (last_ - 1) / Globals::kLevelsPerTheme + 1 : theme();
    if (over && scene == MenuPlayer::mapOf(shownTheme) && finger_->idle()) {
        printClosingLine();
        return false;
    }
    if (w.time().time - menusSince_ > kMenuTimeLimit) {
        out_ << "kavro: autoplay: the menus led nowhere in " << kMenuTimeLimit << " s (stuck in " << scene << ")\n";
        if (status_ == 0) status_ = 2;
        printClosingLine();
        return false;
    }
    Gesture g;
    const MenuPlayer::Way way{shownTheme, over ? 0 : level(), over, !over && tries_ > 0};
    if (finger_->idle() && menus_->nextGesture(w, way, g)) {
        if (trace_) *trace_ << "  " << scene << ": " << g.what << "\n";
        finger_->start(g);
    }
    return true;
}

void AutoplayRun::printClosingLine() {
    out_ << "journey: won " << won_ << " of " << (last_ - first_ + 1) << " levels, " << replays_ << " replays" << std::endl;
}

void AutoplayRun::endLevel() {
    World& w = game_.world();
    AutoplayLevelResult r;
    r.theme = theme();
    r.level = level();
    r.finished = finishedAt_ >= 0;
    r.money = MainGameController::totalMoneyMade;
    r.target = MainGameController::requiredBalance;
    r.won = r.finished && r.money >= r.target;
    r.stars = r.won ? readStars(w) : 0;
    r.seconds = static_cast<float>((r.finished ? finishedAt_ : w.time().time) - startedAt_);
    results_.push_back(r);
    char line[200];
    std::snprintf(line, sizeof line, "%s: %s, %d stars, money %.0f of %.0f, %.1f s", levelName(r.theme, r.level).c_str(),
                  r.won ? "won" : (r.finished ? "lost" : "not finished"), r.stars, r.money, r.target, r.seconds);
    out_ << line << std::endl;
    if (finger_) finger_->lift(w);
    playing_ = false;
    // A journey plays a lost level again from the loss panel, as a person would, up to a cap.
    ++tries_;
    if (journey_ && !r.won && tries_ < kJourneyTries) {
        ++replays_;
    } else {
        if (!r.won) status_ = 1;
        won_ += r.won;
        tries_ = 0;
        ++next_;
    }
    scenesAtLevelEnd_ = w.scenesLoaded();
    menusSince_ = w.time().time;
}

bool AutoplayRun::beforeFrame() {
    World& w = game_.world();
    if (playing_) {
        const double now = w.time().time;
        if (MainGameController::gameIsFinished && finishedAt_ < 0) {
            // The level is over: the finger leaves the screen at once. A gesture carried on would
            // press whatever the result panel puts under it (Restart, Next) and play on.
            finishedAt_ = now;
            finger_->lift(w);
        }
        if ((finishedAt_ >= 0 && now - finishedAt_ > kResultSeconds) || now - startedAt_ > kLevelTimeLimit) endLevel();
    }
    if (!playing_ && journey_) {
        if (!journeyStep()) return false;
    } else if (!playing_) {
        if (next_ > last_) return false;
        if (!startLevel()) {
            status_ = 2;
            return false;
        }
    }
    if (playing_ && finger_->idle() && finishedAt_ < 0) {
        Gesture g;
        if (player_->nextGesture(w, g)) {
            if (trace_)
                *trace_ << "  t=" << (w.time().time - startedAt_) << " " << g.what << " (" << g.from.x << ","
                        << g.from.y << ")->(" << g.to.x << "," << g.to.y << ")\n";
            finger_->start(g);
        }
    }
    if (playing_ && finishedAt_ >= 0) return true;  // the result panel is only looked at
    // The frame about to run lasts what the last one did (exactly 1 / frame rate headless).
    const float last = w.time().unscaledDeltaTime;
    finger_->frame(w, last > 0 ? last : 1.f / static_cast<float>(w.time().targetFrameRate));
    return true;
}

bool autoplayLevel(GameSession& game, int theme, int level, AutoplayLevelResult& result, std::string& err,
                   std::ostream* trace, PlayStyle style) {
    std::ostringstream lines;
    AutoplayRun run(game, theme, level, level, lines, trace, false, nullptr, style);
    while (run.beforeFrame()) game.world().step();
    if (run.results().empty()) {
        err = lines.str();
        return false;
    }
    result = run.results().front();
    return true;
}

int runAutoplay(GameSession& game, const CommandLine& options, std::ostream& out) {
    Recording recording;
    recording.seed = game.seed();
    recording.startScene = game.world().activeScene();
    AutoplayRun run(game, options.theme, options.firstLevel, options.lastLevel, out, nullptr, options.journey,
                    options.record.empty() ? nullptr : &recording, PlayStyle{options.careless});
    ChecksumLines checksums(options.checksum, out);
    while (run.beforeFrame()) {
        game.world().step();
        checksums.afterFrame(game.world());
    }
    if (!options.record.empty()) {
        recording.frames = game.world().time().frameCount;
        std::string err;
        if (!recording.write(options.record, err)) {
            out << "kavro: " << err << "\n";
            return 2;
        }
    }
    return run.status();
}

}  // namespace kv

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
#include "platform/engine.h"
#include "platform/ui.h"

namespace kv {

namespace {

constexpr float kPauseSeconds = 0.3f;       // between one action's end and the next one's start
constexpr float kWorldUnitsPerSecond = 15;  // the fastest a finger moves
constexpr float kLevelTimeLimit = 900;      // a level still running after this long is given up
constexpr float kResultSeconds = 1;         // the result panel shows its stars meanwhile

int readStars(World& w) {
    for (GameObject* g : w.sceneObjects())
        if (g->activeInHierarchy())
            if (auto* stars = g->getComponent<StarHandler>()) return stars->_thisCount;
    return 0;
}

}  // namespace

// The player's finger: carries out one gesture at a time through the input layer, never faster
// than a hand. Between gestures it rests, then travels (button up) to the next press point.
class AutoplayRun::Finger {
public:
    bool idle() const { return phase_ == Phase::Idle && rest_ <= 0; }
    void start(const Gesture& g) {
        gesture_ = g;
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
                if (at(gesture_.to)) {
                    send(w, InputEvent::Kind::MouseUp);
                    phase_ = Phase::Idle;
                    rest_ = kPauseSeconds;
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
    float rest_ = 0;
    Gesture gesture_;
    Vec2 pos_{InputState::kScreenWidth / 2, InputState::kScreenHeight / 2};
};

std::unique_ptr<KitchenPlayer> makeKitchenPlayer(int theme) {
    const ThemeDescription* d = ThemeDescription::find(theme);
    return d && d->makePlayer ? d->makePlayer() : nullptr;
}

AutoplayRun::AutoplayRun(GameSession& game, int theme, int firstLevel, int lastLevel, std::ostream& out,
                         std::ostream* trace)
    : game_(game), theme_(theme), level_(firstLevel), lastLevel_(lastLevel), out_(out), trace_(trace) {}

AutoplayRun::~AutoplayRun() = default;

bool AutoplayRun::startLevel() {
    World& w = game_.world();
    const ThemeDescription* theme = ThemeDescription::find(theme_);
    player_ = makeKitchenPlayer(theme_);
    if (!theme || !player_) {
        out_ << "kavro: autoplay: no kitchen player for theme " << theme_ << "\n";
        return false;
    }
    // What the level map does when its button is tapped.
    Globals::currentTheme = theme_;
    Globals::currentLavel = level_;
    if (theme->products && theme->products->empty()) Globals::buildProductList(theme_);
    w.store().setString("gameMode", "CAREER");
    std::string err;
    if (!w.loadSceneNow(theme->playScene, err)) {
        out_ << "kavro: autoplay: " << err << "\n";
        return false;
    }
    finger_ = std::make_unique<Finger>();
    startedAt_ = w.time().time;
    finishedAt_ = -1;
    playing_ = true;
    return true;
}

void AutoplayRun::endLevel() {
    World& w = game_.world();
    AutoplayLevelResult r;
    r.theme = theme_;
    r.level = level_;
    r.finished = finishedAt_ >= 0;
    r.money = MainGameController::totalMoneyMade;
    r.target = MainGameController::requiredBalance;
    r.won = r.finished && r.money >= r.target;
    r.stars = r.won ? readStars(w) : 0;
    r.seconds = static_cast<float>((r.finished ? finishedAt_ : w.time().time) - startedAt_);
    results_.push_back(r);
    char line[200];
    std::snprintf(line, sizeof line, "theme %d level %d: %s, %d stars, money %.0f of %.0f, %.1f s", r.theme, r.level,
                  r.won ? "won" : (r.finished ? "lost" : "not finished"), r.stars, r.money, r.target, r.seconds);
    out_ << line << std::endl;
    if (!r.won) status_ = 1;
    if (finger_) finger_->lift(w);
    playing_ = false;
    ++level_;
}

bool AutoplayRun::beforeFrame() {
    World& w = game_.world();
    if (playing_) {
        const double now = w.time().time;
        if (MainGameController::gameIsFinished && finishedAt_ < 0) finishedAt_ = now;
        if ((finishedAt_ >= 0 && now - finishedAt_ > kResultSeconds) || now - startedAt_ > kLevelTimeLimit) endLevel();
    }
    if (!playing_) {
        if (level_ > lastLevel_) return false;
        if (!startLevel()) {
            status_ = 2;
            return false;
        }
    }
    if (finger_->idle() && finishedAt_ < 0) {
        Gesture g;
        if (player_->nextGesture(w, g)) {
            if (trace_)
                *trace_ << "  t=" << (w.time().time - startedAt_) << " " << g.what << " (" << g.from.x << ","
                        << g.from.y << ")->(" << g.to.x << "," << g.to.y << ")\n";
            finger_->start(g);
        }
    }
    // The frame about to run lasts what the last one did (exactly 1 / frame rate headless).
    const float last = w.time().unscaledDeltaTime;
    finger_->frame(w, last > 0 ? last : 1.f / static_cast<float>(w.time().targetFrameRate));
    return true;
}

bool autoplayLevel(GameSession& game, int theme, int level, AutoplayLevelResult& result, std::string& err,
                   std::ostream* trace) {
    std::ostringstream lines;
    AutoplayRun run(game, theme, level, level, lines, trace);
    while (run.beforeFrame()) game.world().step();
    if (run.results().empty()) {
        err = lines.str();
        return false;
    }
    result = run.results().front();
    return true;
}

int runAutoplay(GameSession& game, const CommandLine& options, std::ostream& out) {
    AutoplayRun run(game, options.theme, options.firstLevel, options.lastLevel, out);
    while (run.beforeFrame()) game.world().step();
    return run.status();
}

}  // namespace kv

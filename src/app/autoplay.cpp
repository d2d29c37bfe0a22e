#include "app/autoplay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ostream>

#include "core/Globals.h"
#include "level/MainGameController.h"
#include "level/StarHandler.h"
#include "platform/engine.h"
#include "platform/ui.h"

namespace kv {

namespace {

constexpr float kPauseSeconds = 0.3f;       // between one action's end and the next one's start
constexpr float kWorldUnitsPerSecond = 15;  // the fastest a finger moves
constexpr float kLevelTimeLimit = 900;      // a level still running after this long is given up

const char* playSceneOf(int theme) {
    switch (theme) {
        case 1: return "ThemeRestaurent";
        case 2: return "ThemeSeaBeach";
        case 3: return "ThemeHome";
        case 4: return "ThemeBakery";
        default: return nullptr;
    }
}

// The player's finger: carries out one gesture at a time through the input layer, never faster
// than a hand. Between gestures it rests, then travels (button up) to the next press point.
class Finger {
public:
    bool idle() const { return phase_ == Phase::Idle && rest_ <= 0; }
    void start(const Gesture& g) {
        gesture_ = g;
        phase_ = Phase::Travel;
    }

    // Queues this frame's event (if any) and moves the gesture on.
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
        if (d <= step) pos_ = p;
        else pos_ = {pos_.x + dx / d * step, pos_.y + dy / d * step};
        return false;
    }
    void send(World& w, InputEvent::Kind kind) { w.input().queue(InputEvent{kind, pos_, ""}); }

    Phase phase_ = Phase::Idle;
    float rest_ = 0;
    Gesture gesture_;
    Vec2 pos_{InputState::kScreenWidth / 2, InputState::kScreenHeight / 2};
};

int readStars(World& w) {
    for (GameObject* g : w.sceneObjects())
        if (g->activeInHierarchy())
            if (auto* stars = g->getComponent<StarHandler>()) return stars->_thisCount;
    return 0;
}

}  // namespace

bool screenPointOfWorld(const Vec3& world, Vec2& out) {
    const Camera* cam = Camera::main();
    if (!cam) return false;
    const Vec3 s = cam->worldToScreenPoint(world);
    out = {s.x, s.y};
    return true;
}

bool screenPointOfWidget(World& world, const std::string& objectName, Vec2& out) {
    GameObject* g = world.find(objectName);
    Rect r;
    if (!g || !uiScreenRect(*g, r)) return false;
    out = r.centre();
    return true;
}

std::unique_ptr<KitchenPlayer> makeKitchenPlayer(int theme) {
    if (theme == 1) return makeRestaurantPlayer();
    return nullptr;
}

bool autoplayLevel(GameSession& game, int theme, int level, AutoplayLevelResult& result, std::string& err,
                   std::ostream* trace) {
    World& w = game.world();
    result = {};
    result.theme = theme;
    result.level = level;
    const char* scene = playSceneOf(theme);
    std::unique_ptr<KitchenPlayer> player = makeKitchenPlayer(theme);
    if (!scene || !player) {
        err = "no kitchen player for theme " + std::to_string(theme);
        return false;
    }

    // What the level map does when its button is tapped.
    Globals::currentTheme = theme;
    Globals::currentLavel = level;
    if (Globals::productList(theme)->empty()) Globals::buildProductList(theme);
    const int unlocked = w.store().getInt("UnlockLevel");
    Globals::_maxUnlockedLevel = unlocked == 0 ? 1 : unlocked;
    w.store().setString("gameMode", "CAREER");
    if (!w.loadSceneNow(scene, err)) return false;

    Finger finger;
    const double start = w.time().time;
    double finishedAt = -1;
    while (true) {
        const float dt = 1.f / static_cast<float>(w.time().targetFrameRate);
        if (finger.idle() && finishedAt < 0) {
            Gesture g;
            if (player->nextGesture(w, g)) {
                if (trace)
                    *trace << "  t=" << (w.time().time - start) << " " << g.what << " (" << g.from.x << "," << g.from.y
                           << ")->(" << g.to.x << "," << g.to.y << ")\n";
                finger.start(g);
            }
        }
        finger.frame(w, dt);
        w.step();
        if (MainGameController::gameIsFinished && finishedAt < 0) finishedAt = w.time().time;
        // The result panel has had a moment to show its stars.
        if (finishedAt >= 0 && w.time().time - finishedAt > 1) break;
        if (w.time().time - start > kLevelTimeLimit) break;
    }
    result.finished = finishedAt >= 0;
    result.money = MainGameController::totalMoneyMade;
    result.target = MainGameController::requiredBalance;
    result.won = result.finished && result.money >= result.target;
    result.stars = result.won ? readStars(w) : 0;
    result.seconds = static_cast<float>((finishedAt >= 0 ? finishedAt : w.time().time) - start);
    return true;
}

int runAutoplay(GameSession& game, const CommandLine& options, std::ostream& out) {
    bool allWon = true;
    for (int level = options.firstLevel; level <= options.lastLevel; ++level) {
        AutoplayLevelResult r;
        std::string err;
        if (!autoplayLevel(game, options.theme, level, r, err)) {
            out << "kavro: autoplay: " << err << "\n";
            return 2;
        }
        char line[200];
        std::snprintf(line, sizeof line, "theme %d level %d: %s, %d stars, money %.0f of %.0f, %.1f s", r.theme,
                      r.level, r.won ? "won" : (r.finished ? "lost" : "not finished"), r.stars, r.money, r.target,
                      r.seconds);
        out << line << std::endl;
        allWon = allWon && r.won;
    }
    return allWon ? 0 : 1;
}

}  // namespace kv

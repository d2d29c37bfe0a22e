#include "app/monkey.h"

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <ostream>
#include <random>
#include <vector>

#include "app/autoplay.h"
#include "app/game_session.h"
#include "app/recording.h"
#include "core/ThemeDescription.h"
#include "kitchen/KitchenInput.h"
#include "level/MainGameController.h"
#include "platform/engine.h"
#include "platform/scenario.h"
#include "platform/ui.h"

namespace kv {

namespace {
// Seconds of engine time a headless frame may take. The sanitizer build runs the same code several
// times slower (and the soak runs one monkey per core), so it is held to four times that.
#if defined(__SANITIZE_ADDRESS__)
constexpr double kLongestFrameCpu = 0.200;
#else
constexpr double kLongestFrameCpu = 0.050;
#endif
constexpr int kStoreCheckFrames = 10;        // the store's progress is read this often
constexpr int kRecentInputs = 50;            // shown with a breach
constexpr double kWaitsBeforeStuck = 3;      // a level with nobody left to come ends within this many waits
// Store commits in a simulated minute that no input asked for, besides level ends. A purchase, a
// setting or a button that changes scene commits in the frames of its tap; what the game writes by
// itself (a splash moving on, a level given up) is a few a minute; a screen writing every frame
// makes about 3,000.
constexpr long kMostUnaskedCommitsPerMinute = 30;
constexpr int kFramesOfATap = 5;  // commits this many frames after the last input are its own

// Store values the game only ever raises (spending coins is allowed, so balances are not here):
// progress, and what was bought (patience steps, equipment levels, interior purchases).
bool neverGoesDown(const std::string& key) {
    for (const char* prefix : {"UnlockLevel", "maxunlocktheme", "maxUnlockLevel", "star_", "levelscore", "first",
                               "customerpatienceindex", "Item_", "Chair_Model_No", "TV_Model_No", "Speaker_Model_No"})
        if (key.rfind(prefix, 0) == 0) return true;
    return false;
}

bool isBalance(const std::string& key) { return key == "gameCoin" || key == "gameGems" || key == "PlayerMoney"; }

double numberOf(const StoreEntry& e) {
    return e.type == StoreType::Int ? static_cast<double>(e.intValue) : e.type == StoreType::Float ? e.floatValue : 0;
}

MainGameController* levelDriver(World& w) {
    GameObject* g = w.find("GameController");
    return g ? g->getComponent<MainGameController>() : nullptr;
}

std::string describe(const RecordedAction& a) {
    char line[160];
    switch (a.kind) {
    case RecordedAction::Kind::Input:
        if (a.input.kind == InputEvent::Kind::KeyDown || a.input.kind == InputEvent::Kind::KeyUp)
            std::snprintf(line, sizeof line, "frame %llu key %s %s", static_cast<unsigned long long>(a.frame),
                          a.input.kind == InputEvent::Kind::KeyDown ? "down" : "up", a.input.key.c_str());
        else
            std::snprintf(line, sizeof line, "frame %llu input %d at (%.1f, %.1f) finger %d",
                          static_cast<unsigned long long>(a.frame), static_cast<int>(a.input.kind),
                          a.input.position.x, a.input.position.y, a.input.pointer);
        break;
    case RecordedAction::Kind::AppPause:
        std::snprintf(line, sizeof line, "frame %llu app %s", static_cast<unsigned long long>(a.frame),
                      a.paused ? "background" : "foreground");
        break;
    case RecordedAction::Kind::StartLevel:
        std::snprintf(line, sizeof line, "frame %llu start theme %d level %d", static_cast<unsigned long long>(a.frame),
                      a.theme, a.level);
        break;
    case RecordedAction::Kind::LoadScene:
        std::snprintf(line, sizeof line, "frame %llu load %s", static_cast<unsigned long long>(a.frame), a.scene.c_str());
        break;
    }
    return line;
}
}  // namespace

double threadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

std::string Invariants::afterFrame(World& w, double frameCpuSeconds) {
    char why[200];
    const bool newScene = w.scenesLoaded() != scenesLoaded_;
    scenesLoaded_ = w.scenesLoaded();
    // A frame that built a scene is the loading screen's, not one of play: it is not timed.
    if (!newScene && frameCpuSeconds > kLongestFrameCpu) {
        std::snprintf(why, sizeof why, "a frame took %.1f ms of engine time (at most %.0f)", frameCpuSeconds * 1000,
                      kLongestFrameCpu * 1000);
        return why;
    }

    // The held-item lock is taken only while something is held: two frames with no finger and no
    // button down and it must be free (the release frame itself is when pieces let go of it).
    const InputState& in = w.input();
    framesWithNothingHeld_ = in.mouseButton() || in.touchCount() > 0 ? 0 : framesWithNothingHeld_ + 1;
    if (framesWithNothingHeld_ >= 2 && KitchenInput::itemInHand())
        return "the held-item lock is taken with nothing held (in " + w.activeScene() + ")";

    if (newScene || w.time().frameCount % kStoreCheckFrames == 0) {
        for (const StoreEntry& e : w.store().entries()) {
            if (e.type == StoreType::String) continue;
            const double v = numberOf(e);
            if (isBalance(e.key) && v < 0) return "the balance " + e.key + " is " + std::to_string(v);
            if (!neverGoesDown(e.key)) continue;
            auto [it, fresh] = progress_.emplace(e.key, v);
            if (!fresh && v < it->second)
                return e.key + " went down from " + std::to_string(it->second) + " to " + std::to_string(v);
            it->second = v;
        }
    }

    // The store is written when something changed, and a level's changes once at its end: what
    // the player did not ask for is a few commits a minute, never one a frame.
    const bool touched = in.mouseButton() || in.mouseButtonUp() || in.touchCount() > 0 || in.anyKey();
    framesSinceInput_ = touched ? 0 : framesSinceInput_ + 1;
    const long commits = w.store().commitsMade();
    const bool levelEnded = MainGameController::gameIsFinished && !levelWasFinished_;
    levelWasFinished_ = MainGameController::gameIsFinished;
    if (!levelEnded && framesSinceInput_ > kFramesOfATap) unaskedCommits_ += commits - commitsSeen_;
    commitsSeen_ = commits;
    if (w.time().unscaledTime - minuteStart_ >= 60) {
        minuteStart_ = w.time().unscaledTime;
        unaskedCommits_ = 0;
    }
    if (unaskedCommits_ > kMostUnaskedCommitsPerMinute) {
        std::snprintf(why, sizeof why,
                      "%ld store commits no input asked for within a simulated minute, besides level ends (at most %ld)",
                      unaskedCommits_, kMostUnaskedCommitsPerMinute);
        return why;
    }

    // A level always ends: once every customer of the level has come and none is left, it must end
    // within a few customer waits (a tutorial waits for its dish: that is not being stuck).
    MainGameController* level = levelDriver(w);
    if (newScene || !level || !level->startGamePlay || level->isTutorial || MainGameController::gameIsFinished) {
        nobodyLeftSince_ = -1;
        return "";
    }
    const bool allCame = level->customerCount > level->maxCustomer;
    if (!allCame || !w.findAllWithTag("customer").empty()) {
        nobodyLeftSince_ = -1;
        return "";
    }
    if (nobodyLeftSince_ < 0) nobodyLeftSince_ = w.time().time;
    const int index = std::clamp(level->currentLevel - 1, 0, static_cast<int>(level->customerTime.size()) - 1);
    const float wait = level->customerTime.empty() ? 60.f : level->customerTime[static_cast<size_t>(index)];
    if (w.time().time - nobodyLeftSince_ > kWaitsBeforeStuck * std::max(wait, 10.f)) {
        std::snprintf(why, sizeof why, "level %d has had nobody left to come for %.0f s and has not ended",
                      level->currentLevel, w.time().time - nobodyLeftSince_);
        return why;
    }
    return "";
}

namespace {

// Plans the monkey's input a few frames ahead: each entry is what one frame gets.
class MonkeyHand {
public:
    explicit MonkeyHand(unsigned long long seed) : random_(seed) {}

    bool busy() const { return !plan_.empty(); }
    void frame(World& w) {
        if (plan_.empty()) return;
        for (const InputEvent& e : plan_.front()) w.input().queue(e);
        plan_.pop_front();
    }
    // Takes every finger off the screen (before the monkey changes scene itself).
    void lift(World& w) {
        plan_.clear();
        if (w.input().mouseButton()) w.input().queue({InputEvent::Kind::MouseUp, pointer_, ""});
        for (int i = 0; i < w.input().touchCount(); ++i)
            w.input().queue({InputEvent::Kind::TouchEnded, w.input().touch(i).position, "", w.input().touch(i).pointer});
    }

    std::mt19937_64& random() { return random_; }
    double chance() { return std::uniform_real_distribution<double>(0, 1)(random_); }
    int between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random_); }
    Vec2 anywhere() {
        return {static_cast<float>(chance() * InputState::kScreenWidth), static_cast<float>(chance() * InputState::kScreenHeight)};
    }

    // Something a player could hit: the screen point of a random active collider or widget.
    bool hittable(World& w, Vec2& out) {
        std::vector<GameObject*> targets;
        for (GameObject* g : w.sceneObjects()) {
            if (!g->activeInHierarchy()) continue;
            Rect r;
            if (g->getComponent<BoxCollider>() || uiScreenRect(*g, r)) targets.push_back(g);
        }
        if (targets.empty()) return false;
        std::string err;
        return screenPointOf(*targets[static_cast<size_t>(between(0, static_cast<int>(targets.size()) - 1))], out, err);
    }

    void tap(Vec2 p) {
        add({{InputEvent::Kind::MouseDown, p, ""}});
        add({{InputEvent::Kind::MouseUp, p, ""}});
        pointer_ = p;
    }
    void drag(Vec2 from, Vec2 to, int frames) {
        add({{InputEvent::Kind::MouseDown, from, ""}});
        for (int i = 1; i <= frames; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(frames);
            add({{InputEvent::Kind::MouseMove, {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t}, ""}});
        }
        add({{InputEvent::Kind::MouseUp, to, ""}});
        pointer_ = to;
    }
    // Two fingers at once: both land, move a little, and lift in either order.
    void twoFingers(Vec2 a, Vec2 b) {
        add({{InputEvent::Kind::TouchBegan, a, "", 1}, {InputEvent::Kind::TouchBegan, b, "", 2}});
        const int frames = between(1, 8);
        for (int i = 0; i < frames; ++i)
            add({{InputEvent::Kind::TouchMoved, {a.x + static_cast<float>(i) * 4, a.y}, "", 1},
                 {InputEvent::Kind::TouchMoved, {b.x, b.y - static_cast<float>(i) * 4}, "", 2}});
        const bool firstLiftsFirst = chance() < 0.5;
        add({{InputEvent::Kind::TouchEnded, firstLiftsFirst ? a : b, "", firstLiftsFirst ? 1 : 2}});
        add({{InputEvent::Kind::TouchEnded, firstLiftsFirst ? b : a, "", firstLiftsFirst ? 2 : 1}});
    }
    void key(const char* name) {
        add({{InputEvent::Kind::KeyDown, {}, name}});
        add({{InputEvent::Kind::KeyUp, {}, name}});
    }
    void rest(int frames) {
        for (int i = 0; i < frames; ++i) add({});
    }

private:
    void add(std::vector<InputEvent> events) { plan_.push_back(std::move(events)); }
    std::mt19937_64 random_;
    std::deque<std::vector<InputEvent>> plan_;
    Vec2 pointer_{InputState::kScreenWidth / 2, InputState::kScreenHeight / 2};
};

// One monkey run: the hand that plays, the checks after every frame, and the recording that a
// breach leaves behind.
class MonkeyRun {
public:
    MonkeyRun(GameSession& game, const CommandLine& options, std::ostream& out)
        : game_(game), options_(options), out_(out), w_(game.world()), recording_(startOf(game)), driver_(w_, &recording_),
          hand_(game.seed()), checksums_(options.checksum, out), kitchens_(kitchensToPlay(options)),
          scenes_(options.scene.empty() ? w_.buildList() : std::vector<std::string>{options.scene}) {}

    int play() {
        std::string err;
        while (w_.time().unscaledTime < options_.minutes * 60) {
            if (w_.quitRequested() && !startAgain(err)) return breach("the game could not start again: " + err);
            if (w_.time().unscaledTime >= episodeEnds_ && !hand_.busy() && backInFrames_ < 0 && !startEpisode(err))
                return breach("an episode could not start: " + err);
            if (!hand_.busy()) planNextMove();
            if (!stepAndCheck()) return 1;
        }
        return finish();
    }

private:
    static Recording startOf(GameSession& game) {
        Recording r;
        r.seed = game.seed();
        r.startScene = game.world().activeScene();
        return r;
    }

    // Every kitchen with a map and a player; none with --scene (that scene alone is played).
    static std::vector<int> kitchensToPlay(const CommandLine& options) {
        std::vector<int> kitchens;
        for (const ThemeDescription* d : ThemeDescription::all())
            if (options.scene.empty() && !d->mapScene.empty() && makeKitchenPlayer(d->number)) kitchens.push_back(d->number);
        return kitchens;
    }

    // The game was quit (the exit panel): the player starts it again, at the first scene.
    bool startAgain(std::string& err) {
        w_.relaunched();
        ++relaunches_;
        hand_.lift(w_);
        backInFrames_ = -1;
        if (!scenes_.empty() && !driver_.loadScene(scenes_.front(), err)) return false;
        episodeEnds_ = w_.time().unscaledTime + hand_.between(20, 120);
        player_.reset();
        return true;
    }

    // A new episode: a level of a kitchen, as from its map, or any scene of the build list.
    bool startEpisode(std::string& err) {
        hand_.lift(w_);
        ++episodes_;
        bool ok;
        if (!kitchens_.empty() && hand_.chance() < 0.7) {
            const int theme = kitchens_[static_cast<size_t>(hand_.between(0, static_cast<int>(kitchens_.size()) - 1))];
            ok = driver_.startLevel(theme, hand_.between(1, 30), err);
            player_ = makeKitchenPlayer(theme);
            ++levels_;
        } else {
            ok = scenes_.empty() ||
                 driver_.loadScene(scenes_[static_cast<size_t>(hand_.between(0, static_cast<int>(scenes_.size()) - 1))], err);
            player_.reset();
        }
        if (ok) episodeEnds_ = w_.time().unscaledTime + hand_.between(20, 120);
        return ok;
    }

    // What the hand does next: an order step as the autoplayer makes it, a tap or drag on
    // something hittable or anywhere, two fingers, a key, the home button, or a rest.
    void planNextMove() {
        const double roll = hand_.chance();
        Gesture g;
        Vec2 a, b;
        if (roll < 0.45 && player_ && !MainGameController::gameIsFinished && player_->nextGesture(w_, g)) {
            hand_.drag(g.from, g.to, hand_.between(3, 12));
        } else if (roll < 0.75 && hand_.hittable(w_, a)) {
            if (hand_.chance() < 0.5 || !hand_.hittable(w_, b))
                hand_.tap(a);
            else
                hand_.drag(a, b, hand_.between(1, 20));
        } else if (roll < 0.85) {
            hand_.drag(hand_.anywhere(), hand_.anywhere(), hand_.between(1, 10));
        } else if (roll < 0.88) {
            hand_.twoFingers(hand_.anywhere(), hand_.anywhere());
        } else if (roll < 0.90) {
            hand_.key(hand_.chance() < 0.7 ? "Escape" : "P");
        } else if (roll < 0.91) {
            driver_.appPause(true);  // the phone's home button; back after a while
            backInFrames_ = hand_.between(1, 30);
            hand_.rest(backInFrames_);
        } else {
            hand_.rest(hand_.between(1, 25));
        }
    }

    // One frame of the plan, then the invariants; false after a breach.
    bool stepAndCheck() {
        if (backInFrames_ >= 0 && backInFrames_-- == 0) driver_.appPause(false);
        hand_.frame(w_);
        const double before = threadCpuSeconds();
        w_.step();
        checksums_.afterFrame(w_);
        const std::string broken = invariants_.afterFrame(w_, threadCpuSeconds() - before);
        if (broken.empty()) return true;
        breach(broken);
        return false;
    }

    // Tells what broke and the inputs before it, and writes the recording that replays it.
    int breach(const std::string& what) {
        const std::string file =
            options_.record.empty() ? "monkey-" + std::to_string(game_.seed()) + ".kvr" : options_.record;
        recording_.frames = w_.time().frameCount;
        out_ << "monkey: seed " << game_.seed() << ", frame " << w_.time().frameCount << " (" << w_.activeScene()
             << "): " << what << "\nthe last inputs:\n";
        const auto& actions = recording_.actions;
        const size_t from = actions.size() > kRecentInputs ? actions.size() - kRecentInputs : 0;
        for (size_t i = from; i < actions.size(); ++i) out_ << "  " << describe(actions[i]) << "\n";
        std::string why;
        if (recording_.write(file, why))
            out_ << "recording: " << file << " (kavro --headless --replay " << file << " replays it)\n";
        else
            out_ << "kavro: " << why << "\n";
        return 1;
    }

    int finish() {
        out_ << "monkey: seed " << game_.seed() << ": " << options_.minutes << " simulated minutes, "
             << w_.time().frameCount << " frames, " << episodes_ << " episodes (" << levels_ << " levels), "
             << relaunches_ << " quits, no breach\n";
        if (options_.record.empty()) return 0;
        recording_.frames = w_.time().frameCount;
        std::string err;
        if (recording_.write(options_.record, err)) return 0;
        out_ << "kavro: " << err << "\n";
        return 2;
    }

    GameSession& game_;
    const CommandLine& options_;
    std::ostream& out_;
    World& w_;
    Recording recording_;
    DriverActions driver_;
    MonkeyHand hand_;
    Invariants invariants_;
    ChecksumLines checksums_;
    const std::vector<int> kitchens_;
    const std::vector<std::string> scenes_;
    std::unique_ptr<KitchenPlayer> player_;
    double episodeEnds_ = 0;
    int episodes_ = 0, levels_ = 0, relaunches_ = 0;
    int backInFrames_ = -1;  // frames until the app comes back from the background
};

}  // namespace

int runMonkey(GameSession& game, const CommandLine& options, std::ostream& out) {
    std::string err;
    if (!game.start(options, err)) {
        out << "kavro: " << err << "\n";
        return 2;
    }
    return MonkeyRun(game, options, out).play();
}

}  // namespace kv

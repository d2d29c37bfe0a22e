#include "app/recording.h"

#include <fstream>
#include <ostream>
#include <sstream>

#include "app/game_session.h"
#include "app/monkey.h"
#include "core/GameMode.h"
#include "core/Globals.h"
#include "core/StoreKeys.h"
#include "core/ThemeDescription.h"
#include "menus/CareerMap.h"
#include "menus/ModeFlowLevel.h"
#include "platform/json.h"
#include "platform/state_dump.h"
#include "platform/world.h"

namespace kv {

namespace {
const char* const kHeader = "kavro-recording 1";

// The input kinds as the file writes them.
const char* const kInputWords[] = {"mouse-down", "mouse-move", "mouse-up", "touch-began",
                                   "touch-moved", "touch-ended", "key-down", "key-up"};

bool inputKindOf(const std::string& word, InputEvent::Kind& out) {
    for (size_t i = 0; i < std::size(kInputWords); ++i)
        if (word == kInputWords[i]) {
            out = static_cast<InputEvent::Kind>(i);
            return true;
        }
    return false;
}

bool isKeyEvent(InputEvent::Kind k) { return k == InputEvent::Kind::KeyDown || k == InputEvent::Kind::KeyUp; }

// Floats written so that they read back as the same float.
std::string exact(float v) {
    std::ostringstream s;
    s.precision(9);
    s << v;
    return s.str();
}
}  // namespace

bool Recording::write(const std::string& path, std::string& err) const {
    std::ofstream out(path, std::ios::trunc);
    if (!out) {
        err = "cannot write the recording " + path;
        return false;
    }
    out << kHeader << "\nseed " << seed << "\nscene " << (startScene.empty() ? "-" : startScene) << "\n";
    for (const RecordedAction& a : actions) {
        out << "frame " << a.frame << ' ';
        switch (a.kind) {
        case RecordedAction::Kind::Input:
            out << kInputWords[static_cast<int>(a.input.kind)];
            if (isKeyEvent(a.input.kind))
                out << ' ' << a.input.key;
            else
                out << ' ' << exact(a.input.position.x) << ' ' << exact(a.input.position.y) << ' ' << a.input.pointer;
            break;
        case RecordedAction::Kind::AppPause: out << (a.paused ? "app-background" : "app-foreground"); break;
        case RecordedAction::Kind::StartLevel: out << "start-level " << a.theme << ' ' << a.level; break;
        case RecordedAction::Kind::LoadScene: out << "load " << a.scene; break;
        }
        out << '\n';
    }
    out << "end " << frames << '\n';
    out.flush();
    if (!out) {
        err = "cannot write the recording " + path;
        return false;
    }
    return true;
}

bool Recording::read(const std::string& path, std::string& err) {
    std::ifstream in(path);
    if (!in) {
        err = "cannot read the recording " + path;
        return false;
    }
    *this = Recording();
    std::string line;
    int number = 0;
    auto bad = [&](const std::string& why) {
        err = path + ":" + std::to_string(number) + ": " + why;
        return false;
    };
    bool ended = false;
    while (std::getline(in, line)) {
        ++number;
        std::istringstream words(line);
        std::string word;
        words >> word;
        if (number == 1) {
            if (line != kHeader) return bad("not a kavro recording");
            continue;
        }
        if (word.empty()) continue;
        if (ended) return bad("a line after the end");
        if (word == "seed") {
            if (!(words >> seed)) return bad("a seed is a whole number");
        } else if (word == "scene") {
            words >> startScene;
            if (startScene == "-") startScene.clear();
        } else if (word == "end") {
            if (!(words >> frames)) return bad("the end gives the number of frames");
            ended = true;
        } else if (word == "frame") {
            RecordedAction a;
            std::string what;
            if (!(words >> a.frame >> what)) return bad("expected: frame F ACTION");
            if (!actions.empty() && a.frame < actions.back().frame) return bad("frames go back");
            if (what == "app-background" || what == "app-foreground") {
                a.kind = RecordedAction::Kind::AppPause;
                a.paused = what == "app-background";
            } else if (what == "start-level") {
                a.kind = RecordedAction::Kind::StartLevel;
                if (!(words >> a.theme >> a.level)) return bad("expected: start-level THEME LEVEL");
            } else if (what == "load") {
                a.kind = RecordedAction::Kind::LoadScene;
                if (!(words >> a.scene)) return bad("expected: load SCENE");
            } else if (inputKindOf(what, a.input.kind)) {
                bool ok = isKeyEvent(a.input.kind)
                              ? static_cast<bool>(words >> a.input.key)
                              : static_cast<bool>(words >> a.input.position.x >> a.input.position.y >> a.input.pointer);
                if (!ok) return bad("the " + what + " event is incomplete");
            } else {
                return bad("unknown action \"" + what + "\"");
            }
            actions.push_back(a);
        } else {
            return bad("unknown line \"" + word + "\"");
        }
    }
    if (!ended) return bad("the recording has no end line (cut short?)");
    return true;
}

namespace {

// The career map's way into "Game-c#": the item's settings written to the career keys, career
// mode, the play scene loaded. Locks are the map's business: any item can be started.
bool startCareerItemAsFromMap(World& w, int item, std::string& err) {
    if (!w.loadSceneNow(CareerMapManager::kScene, err)) return false;
    const CareerLevelSetup* setup = nullptr;
    for (GameObject* g : w.sceneObjects())
        if (auto* s = g->getComponent<CareerLevelSetup>(); s && s->levelID == item) setup = s;
    if (!setup) {
        err = std::string(CareerMapManager::kScene) + " has no career item " + std::to_string(item);
        return false;
    }
    setup->writeCareerKeys();
    w.store().setString(StoreKeys::gameMode, "CAREER");
    return w.loadSceneNow(ThemeDescription::find(ModeFlowLevel::kKitchenTheme)->playScene, err);
}

}  // namespace

bool startLevelAsFromMap(World& w, int theme, int level, std::string& err) {
    if (theme == ModeFlowLevel::kKitchenTheme) return startCareerItemAsFromMap(w, level, err);
    const ThemeDescription* description = ThemeDescription::find(theme);
    if (!description || description->playScene.empty()) {
        err = "theme " + std::to_string(theme) + " has no play scene";
        return false;
    }
    Globals::currentTheme = theme;
    Globals::currentLavel = level;
    if (description->products && description->products->empty()) Globals::buildProductList(theme);
    w.store().setString(StoreKeys::gameMode, gameModeName(GameMode::Career));
    return w.loadSceneNow(description->playScene, err);
}

DriverActions::DriverActions(World& w, Recording* recording) : world_(w), recording_(recording) {
    if (recording_)
        world_.input().setQueueObserver([this](const InputEvent& e) { add(RecordedAction::Kind::Input).input = e; });
}

DriverActions::~DriverActions() {
    if (recording_) world_.input().setQueueObserver({});
}

RecordedAction& DriverActions::add(RecordedAction::Kind kind) {
    RecordedAction a;
    a.kind = kind;
    a.frame = world_.time().frameCount;
    recording_->actions.push_back(a);
    return recording_->actions.back();
}

void DriverActions::appPause(bool paused) {
    if (recording_) add(RecordedAction::Kind::AppPause).paused = paused;
    world_.applicationPause(paused);
}

bool DriverActions::startLevel(int theme, int level, std::string& err) {
    if (recording_) {
        RecordedAction& a = add(RecordedAction::Kind::StartLevel);
        a.theme = theme;
        a.level = level;
    }
    return startLevelAsFromMap(world_, theme, level, err);
}

bool DriverActions::loadScene(const std::string& scene, std::string& err) {
    if (recording_) add(RecordedAction::Kind::LoadScene).scene = scene;
    return world_.loadSceneNow(scene, err);
}

uint64_t stateChecksum(World& w) {
    // FNV-1a over the dump's text: the dump writes its keys in order and floats exactly.
    const std::string text = stateDump(w).dump();
    uint64_t h = 1469598103934665603ULL;
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ULL;
    }
    return h;
}

void ChecksumLines::afterFrame(World& w) {
    const uint64_t frame = w.time().frameCount;
    if (every_ <= 0 || frame % static_cast<uint64_t>(every_) != 0) return;
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(stateChecksum(w)));
    out_ << "frame " << frame << " checksum " << hex << '\n';
}

int runReplay(GameSession& game, const CommandLine& options, std::ostream& out) {
    Recording recording;
    std::string err;
    if (!recording.read(options.replay, err)) {
        out << "kavro: " << err << '\n';
        return 2;
    }
    CommandLine start = options;
    start.scene = recording.startScene;
    if (!start.seed) start.seed = recording.seed;  // --seed plays the same input on another game
    if (!game.start(start, err)) {
        out << "kavro: " << err << '\n';
        return 2;
    }
    World& w = game.world();
    DriverActions driver(w);
    ChecksumLines checksums(options.checksum, out);
    Invariants invariants;  // a monkey's breach shows again where it happened
    size_t next = 0;
    while (w.time().frameCount < recording.frames) {
        if (w.quitRequested()) w.relaunched();  // as the monkey did; its next action starts the game again
        for (; next < recording.actions.size() && recording.actions[next].frame <= w.time().frameCount; ++next) {
            const RecordedAction& a = recording.actions[next];
            bool ok = true;
            switch (a.kind) {
            case RecordedAction::Kind::Input: w.input().queue(a.input); break;
            case RecordedAction::Kind::AppPause: driver.appPause(a.paused); break;
            case RecordedAction::Kind::StartLevel: ok = driver.startLevel(a.theme, a.level, err); break;
            case RecordedAction::Kind::LoadScene: ok = driver.loadScene(a.scene, err); break;
            }
            if (!ok) {
                out << "kavro: " << options.replay << ": frame " << a.frame << ": " << err << '\n';
                return 2;
            }
        }
        const double before = threadCpuSeconds();
        w.step();
        checksums.afterFrame(w);
        if (std::string broken = invariants.afterFrame(w, threadCpuSeconds() - before); !broken.empty()) {
            out << "replay: frame " << w.time().frameCount << " (" << w.activeScene() << "): " << broken << '\n';
            return 1;
        }
    }
    return 0;
}

}  // namespace kv

/*
 * Keeps a run of the game as a text file, one line per action with its frame, and plays such a
 * file back. While a run goes on, DriverActions stamps the actions that pass through it with the
 * world's frame count and appends them to a Recording, which write turns into lines and read
 * checks and parses again. runReplay starts the game from the recorded scene and seed, then before
 * each step performs the actions whose frame has come. The line format lives in both write and
 * read, so a change to one needs the same change in the other. Level starts go through
 * startLevelAsFromMap whether driven live or replayed, so both take one path into a level.
 */
#include "app/recording.h"

#include <sys/stat.h>

#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iostream>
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
// Must match the first line of the file exactly: read compares the whole line, so a trailing space
// is enough to refuse it.
const char* const kHeader = "kavro-recording 1";

// The input kinds as the file writes them.
const char* const kInputWords[] = {"mouse-down", "mouse-move", "mouse-up", "touch-began",
                                   "touch-moved", "touch-ended", "key-down", "key-up"};

// The index of the word is cast to the kind, and write indexes the same table by kind, so the
// words must stay in the order of the enum's values. When no word matches, out is left as it was.
bool inputKindOf(const std::string& word, InputEvent::Kind& out) {
    for (size_t i = 0; i < std::size(kInputWords); ++i)
        if (word == kInputWords[i]) {
            out = static_cast<InputEvent::Kind>(i);
            return true;
        }
    return false;
}

// Splits the two layouts of an input line: a key event carries its key alone, the others carry x,
// y and a pointer. Both write and readAction choose by it.
bool isKeyEvent(InputEvent::Kind k) { return k == InputEvent::Kind::KeyDown || k == InputEvent::Kind::KeyUp; }

// What a recording may hold, as a script may: a file of a few MB, a run of days at 50 frames a
// second, pointers on the screen or near it.
constexpr uintmax_t kMaxBytes = 64ull << 20;
// Comes to 30,240,000 frames, which is seven days of play.
constexpr unsigned long long kMaxFrames = 50ull * 60 * 60 * 24 * 7;
constexpr float kMaxCoordinate = 100000;
constexpr int kMaxPointer = INT_MAX;  // a front end's finger id, never negative

// The next word as a whole number from 0 to max: plain digits only, so "-1" is refused rather
// than wrapped to 2^64 - 1.
bool wholeNumber(std::istringstream& words, unsigned long long max, unsigned long long& out) {
    std::string w;
    if (!(words >> w) || w.empty()) return false;
    const char* end = w.data() + w.size();
    auto [at, ec] = std::from_chars(w.data(), end, out);
    // The whole word must be used up, so "12x" fails although 12 was parsed, and a number too big
    // for 64 bits fails through ec. A number above max has already been stored in out by then, so
    // out counts only when the result is true.
    return ec == std::errc() && at == end && out <= max;
}

bool finiteNumber(std::istringstream& words, float& out) {
    std::string w;
    if (!(words >> w)) return false;
    char* end = nullptr;
    out = std::strtof(w.c_str(), &end);
    // strtof also accepts "nan" and "inf" and returns infinity on overflow; isfinite turns all of
    // these away. The end check refuses a word with anything after its number, such as "3.5px".
    return end == w.c_str() + w.size() && std::isfinite(out) && std::fabs(out) <= kMaxCoordinate;
}

// True when nothing but white space is left. Call it last, since it consumes a word if there is
// one.
bool lineEnds(std::istringstream& words) {
    std::string more;
    return !(words >> more);
}

// Floats written so that they read back as the same float.
std::string exact(float v) {
    // Nine significant digits are enough to tell any two floats apart: 0.1f is written as
    // 0.100000001 and parses back to the same bits.
    std::ostringstream s;
    s.precision(9);
    s << v;
    return s.str();
}
}  // namespace

// Replaces whatever the path held. Scene names go out as plain words, so they must hold no white
// space, or read would take only their first part.
bool Recording::write(const std::string& path, std::string& err) const {
    std::ofstream out(path, std::ios::trunc);
    if (!out) {
        err = "cannot write the recording " + path;
        return false;
    }
    // An empty start scene is written as "-", because read needs a word after "scene"; it turns
    // the dash back into an empty name.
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
    // Small writes may sit in the buffer, so a full disk could go unnoticed until the file closes.
    // Flushing first makes the check below see it.
    out.flush();
    if (!out) {
        err = "cannot write the recording " + path;
        return false;
    }
    return true;
}

// Empties a file that is already there and leaves only the header in it. Until write replaces it,
// read refuses such a file because it has no end line.
bool Recording::writable(const std::string& path, std::string& err) {
    // Tried before the run, so a recording that cannot be kept costs no run.
    std::ofstream out(path, std::ios::trunc);
    out << kHeader << '\n';
    out.flush();
    if (!out) {
        err = "cannot write the recording " + path + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

namespace {
// Only a regular file: a fifo would wait for a writer and a device such as /dev/zero never ends.
bool openRecording(const std::string& path, std::ifstream& in, std::string& err) {
    struct stat st;
    // The type is checked before opening because opening a fifo can itself block. stat follows
    // symbolic links, so a link to a regular file is accepted.
    if (stat(path.c_str(), &st) != 0) {
        err = "cannot read the recording " + path + ": " + std::strerror(errno);
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        err = "the recording " + path + " is not a regular file";
        return false;
    }
    if (static_cast<uintmax_t>(st.st_size) > kMaxBytes) {
        err = "the recording " + path + " is larger than " + std::to_string(kMaxBytes >> 20) + " MB";
        return false;
    }
    in.open(path);
    if (!in) {
        err = "cannot read the recording " + path;
        return false;
    }
    return true;
}

// The action of a line "frame F ACTION ...", after its frame number; false with why it is bad.
bool readAction(std::istringstream& words, const std::string& what, RecordedAction& a, std::string& why) {
    if (what == "app-background" || what == "app-foreground") {
        a.kind = RecordedAction::Kind::AppPause;
        a.paused = what == "app-background";
    } else if (what == "start-level") {
        a.kind = RecordedAction::Kind::StartLevel;
        unsigned long long theme = 0, level = 0;
        const int lastTheme = ThemeDescription::lastOnCard();
        // wholeNumber covers the upper bound and zero, so the test against 1 is what refuses theme
        // 0 and level 0.
        if (!wholeNumber(words, static_cast<unsigned long long>(lastTheme), theme) || theme < 1 ||
            !wholeNumber(words, Globals::kLevelsPerTheme, level) || level < 1) {
            why = "expected: start-level THEME LEVEL, a theme from 1 to " + std::to_string(lastTheme) +
                  " and a level from 1 to " + std::to_string(Globals::kLevelsPerTheme);
            return false;
        }
        a.theme = static_cast<int>(theme);
        a.level = static_cast<int>(level);
    } else if (what == "load") {
        a.kind = RecordedAction::Kind::LoadScene;
        if (!(words >> a.scene)) {
            why = "expected: load SCENE";
            return false;
        }
    } else if (inputKindOf(what, a.input.kind)) {
        // Stays 0 for key events, whose lines have no pointer.
        unsigned long long pointer = 0;
        // The && chain reads left to right, which is the order write puts them in: x, y, pointer.
        // The pointer's limit of INT_MAX keeps the cast below in range.
        const bool ok = isKeyEvent(a.input.kind)
                            ? static_cast<bool>(words >> a.input.key)
                            : finiteNumber(words, a.input.position.x) && finiteNumber(words, a.input.position.y) &&
                                  wholeNumber(words, kMaxPointer, pointer);
        a.input.pointer = static_cast<int>(pointer);
        if (!ok) {
            why = "the " + what + " event is incomplete or out of range";
            return false;
        }
    } else {
        why = "unknown action \"" + what + "\"";
        return false;
    }
    return true;
}
}  // namespace

// The object is reset only once the file is open, so a path that can't be opened leaves it
// unchanged. A bad line further on leaves it partly filled, so use the contents only after a true
// result.
bool Recording::read(const std::string& path, std::string& err) {
    std::ifstream in;
    if (!openRecording(path, in, err)) return false;
    *this = Recording();
    std::string line;
    int number = 0;
    // Puts the path and the line number, counted from 1, before the reason, and returns false so
    // that callers can fail in one statement.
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
        // Blank lines are skipped before the test for the end, so they may also follow the end
        // line.
        if (word.empty()) continue;
        if (ended) return bad("a line after the end");
        if (word == "seed") {
            if (!wholeNumber(words, ULLONG_MAX, seed)) return bad("a seed is a whole number from 0");
        } else if (word == "scene") {
            if (!(words >> startScene)) return bad("expected: scene NAME (or -)");
            if (startScene == "-") startScene.clear();
        } else if (word == "end") {
            unsigned long long n = 0;
            if (!wholeNumber(words, kMaxFrames, n))
                return bad("the end gives the number of frames, from 0 to " + std::to_string(kMaxFrames));
            frames = n;
            // Checking the last action is enough, because the frames are held to rising order as
            // they are read. With "end 100", a last action at frame 100 passes and one at 101 is
            // refused.
            if (!actions.empty() && actions.back().frame > frames) return bad("an action comes after the end");
            ended = true;
        } else if (word == "frame") {
            RecordedAction a;
            std::string what, why;
            unsigned long long at = 0;
            if (!wholeNumber(words, kMaxFrames, at) || !(words >> what))
                return bad("expected: frame F ACTION, F from 0 to " + std::to_string(kMaxFrames));
            a.frame = at;
            // Equal frames are allowed, since several actions may fall in one frame and keep their
            // order in the file. The replay walks the list with a single index and relies on this
            // order.
            if (!actions.empty() && a.frame < actions.back().frame) return bad("frames go back");
            if (!readAction(words, what, a, why)) return bad(why);
            actions.push_back(a);
        } else {
            return bad("unknown line \"" + word + "\"");
        }
        // Each kind of line has taken its own words by now, so a leftover such as the 7 in "end
        // 100 7" is an error.
        if (!lineEnds(words)) return bad("more on the line than its action");
    }
    // The end line is written last, so its absence shows a file that was cut off. An empty file
    // also ends up here.
    if (!ended) return bad("the recording has no end line (cut short?)");
    return true;
}

namespace {

// The career map's way into "Game-c#": the item's settings written to the career keys, career
// mode, the play scene loaded. Locks are the map's business: any item can be started.
bool startCareerItemAsFromMap(World& w, int item, std::string& err) {
    // The map is loaded first because an item's settings sit on components of that scene's
    // objects.
    if (!w.loadSceneNow(CareerMapManager::kScene, err)) return false;
    const CareerLevelSetup* setup = nullptr;
    for (GameObject* g : w.sceneObjects())
        if (auto* s = g->getComponent<CareerLevelSetup>(); s && s->levelID == item) setup = s;
    if (!setup) {
        err = std::string(CareerMapManager::kScene) + " has no career item " + std::to_string(item);
        return false;
    }
    // The setup belongs to an object of the map scene, so its keys are written while that scene is
    // still loaded, before the play scene takes its place.
    setup->writeCareerKeys();
    w.store().setString(StoreKeys::gameMode, gameModeName(GameMode::Career));
    return w.loadSceneNow(ThemeDescription::find(ModeFlowLevel::kKitchenTheme)->playScene, err);
}

}  // namespace

// For the kitchen theme, level is the levelID of a career item; for the other themes it is the
// level number within the theme.
bool startLevelAsFromMap(World& w, int theme, int level, std::string& err) {
    if (theme == ModeFlowLevel::kKitchenTheme) return startCareerItemAsFromMap(w, level, err);
    const ThemeDescription* description = ThemeDescription::find(theme);
    if (!description || description->playScene.empty()) {
        err = "theme " + std::to_string(theme) + " has no play scene";
        return false;
    }
    // Set only after the theme has proved playable, so a refused theme leaves the current one
    // alone, and before the load, so the play scene comes up with them in place.
    Globals::currentTheme = theme;
    Globals::currentLavel = level;
    // Builds the list only for a theme that has one and whose list is still empty; a filled list
    // is kept.
    if (description->products && description->products->get().empty()) Globals::buildProductList(theme);
    w.store().setString(StoreKeys::gameMode, gameModeName(GameMode::Career));
    return w.loadSceneNow(description->playScene, err);
}

DriverActions::DriverActions(World& w, Recording* recording) : world_(w), recording_(recording) {
    // Input is recorded where it is queued, so whoever queues it needs no call of their own here.
    // The observer captures this, so the object must stay at its address while the observer is
    // set.
    if (recording_)
        world_.input().setQueueObserver([this](const InputEvent& e) { add(RecordedAction::Kind::Input).input = e; });
}

DriverActions::~DriverActions() {
    // Without this the input queue would go on calling into a destroyed object.
    if (recording_) world_.input().setQueueObserver({});
}

// Needs a recording, so callers test recording_ first. The reference points into the vector and
// may dangle after the next add, so fill in the fields at once.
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
        // Recorded before the start is tried, so the frame is the one at which it was asked for,
        // and a start that fails is in the recording too.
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
    // Read as unsigned char, so a byte of 0x80 or more is not sign-extended into the upper bits of
    // the hash where char is signed. The multiplication wraps at 64 bits, as unsigned arithmetic
    // does.
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ULL;
    }
    return h;
}

void ChecksumLines::afterFrame(World& w) {
    const uint64_t frame = w.time().frameCount;
    // Zero or less turns the lines off, and testing it first keeps the modulo from dividing by
    // zero. With every_ at 50, lines come at frames 50, 100, 150 and so on.
    if (every_ <= 0 || frame % static_cast<uint64_t>(every_) != 0) return;
    // Sixteen hex digits and the closing null.
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(stateChecksum(w)));
    out_ << "frame " << frame << " checksum " << hex << '\n';
}

// Returns 0 when the recording plays to its end, 1 when an invariant breaks, and 2 when the file
// can't be read, the game can't start or a recorded action fails.
int runReplay(GameSession& game, const CommandLine& options, std::ostream& out) {
    Recording recording;
    std::string err;
    if (!recording.read(options.replay, err)) {
        std::cerr << "kavro: " << err << '\n';
        return 2;
    }
    CommandLine start = options;
    start.scene = recording.startScene;
    if (!start.seed) start.seed = recording.seed;  // --seed plays the same input on another game
    if (!game.start(start, err)) {
        std::cerr << "kavro: " << err << '\n';
        return 2;
    }
    World& w = game.world();
    DriverActions driver(w);
    ChecksumLines checksums(options.checksum, out);
    Invariants invariants;  // a monkey's breach shows again where it happened
    // Kept outside the frame loop, so each action is performed once.
    size_t next = 0;
    while (w.time().frameCount < recording.frames) {
        if (w.quitRequested()) w.relaunched();  // as the monkey did; its next action starts the game again
        // An action recorded at frame 120 is performed when the count stands at 120, before the
        // step that follows, just as it came in the recorded run. Using <= means an action whose
        // frame has already passed is still performed and can't hold up those behind it.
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
                std::cerr << "kavro: " << options.replay << ": frame " << a.frame << ": " << err << '\n';
                return 2;
            }
        }
        const double before = threadCpuSeconds();
        w.step();
        // Printed before the invariants are checked, so a frame that breaks one still gets its
        // checksum line when it is due.
        checksums.afterFrame(w);
        if (std::string broken = invariants.afterFrame(w, threadCpuSeconds() - before); !broken.empty()) {
            out << "replay: frame " << w.time().frameCount << " (" << w.activeScene() << "): " << broken << '\n';
            return 1;
        }
    }
    return 0;
}

}  // namespace kv

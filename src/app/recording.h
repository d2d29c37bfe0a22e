// Record and replay. A recording holds what a driver (the autoplayer, the monkey) did to the game:
// the seed, the start scene and, frame by frame, every input event, every app pause and every
// level or scene it started. Played back in a fresh session with the same seed it gives the same
// frames, so a failure the monkey found replays to the same breach:
//
//   kavro --headless --autoplay --theme 1 --levels 1-3 --record run.kvr --checksum 250
//   kavro --headless --replay run.kvr --checksum 250        (the same checksum lines)
//
// The file is text, one action a line ("frame F ACTION ..."), so a bug report can be read too.
#pragma once
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "platform/input.h"

namespace kv {

class World;
class GameSession;

struct RecordedAction {
    enum class Kind { Input, AppPause, StartLevel, LoadScene } kind = Kind::Input;
    uint64_t frame = 0;  // frames stepped before it happened
    InputEvent input{};
    bool paused = false;
    int theme = 0, level = 0;
    std::string scene;
};

struct Recording {
    unsigned long long seed = 1;
    std::string startScene;  // what the session loaded before the first frame; empty for none
    uint64_t frames = 0;     // how many frames the run stepped
    std::vector<RecordedAction> actions;

    bool write(const std::string& path, std::string& err) const;
    // Refuses, naming file and line, what no run could have written: a file that is not a regular
    // one or too large, numbers out of range (a negative frame or seed, a theme or level that does
    // not exist), an action after the end, anything more on a line.
    bool read(const std::string& path, std::string& err);
    // Whether a recording can be written at path (a folder that exists, a disk with room).
    static bool writable(const std::string& path, std::string& err);
};

// Starts a level as the level map does when its button is tapped: theme and level chosen, the
// theme's product tables built, career mode, the theme's play scene loaded. The mode flow's
// kitchen (ModeFlowLevel::kKitchenTheme) has the career map instead, whose items are its levels:
// the item's settings go into the career keys, as a tap on it writes them, and "Game-c#" opens.
bool startLevelAsFromMap(World& w, int theme, int level, std::string& err);

// What a driver does to the game that is not the game's own doing, done and (when a recording is
// kept) written down. Input queued straight into the World's input layer is recorded too.
class DriverActions {
public:
    explicit DriverActions(World& w, Recording* recording = nullptr);
    ~DriverActions();
    DriverActions(const DriverActions&) = delete;
    DriverActions& operator=(const DriverActions&) = delete;

    void appPause(bool paused);
    bool startLevel(int theme, int level, std::string& err);
    bool loadScene(const std::string& scene, std::string& err);

private:
    RecordedAction& add(RecordedAction::Kind kind);
    World& world_;
    Recording* recording_;
};

// A 64-bit hash of the state dump (scene, time, store, statics and every object's fields).
uint64_t stateChecksum(World& w);

// Prints "frame N checksum H" after every `every`-th frame (none when every is 0).
class ChecksumLines {
public:
    ChecksumLines(long long every, std::ostream& out) : every_(every), out_(out) {}
    void afterFrame(World& w);

private:
    long long every_;
    std::ostream& out_;
};

// The headless --replay run: the recording's actions at their frames, then its last frame, with the
// monkey's invariants checked after every frame. Exit status 0; 1 at a breach (said with its
// frame); 2 when the file cannot be read or an action cannot be carried out.
int runReplay(GameSession& game, const CommandLine& options, std::ostream& out);

}  // namespace kv

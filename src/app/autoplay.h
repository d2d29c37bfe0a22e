// The autoplayer: plays levels as a person would, through the input layer only. It reads the
// screen (the scene's state) to decide, then presses, moves and lets go at screen points, at a
// human pace: at least 0.3 s between one action's end and the next one's start, and a pointer
// that moves at most 15 world units a second.
//
//   kavro --headless --autoplay --theme 1 --levels 1-12 [--store FILE] [--seed N]
//
// Each level starts as from the level map (theme chosen, product tables built, career mode, the
// play scene loaded); one line per level is printed; the status is 0 only when every level was won.
//
//   kavro --headless --autoplay --career --levels 1-12 [--careless]
//
// plays the mode flow's career items instead, each started as a tap on its item of the career map
// starts it; the lines name them "career item N".
//
//   kavro --headless --autoplay --journey --theme 1 --levels 1-3 [--script CHECKS.kvs]
//   kavro --headless --autoplay --journey --levels 1-120
//
// The journey starts at the splash instead and reaches every level by tapping through the menus
// (the age gate, the main menu's Play or Themes, the kitchen cards, the level map, the help pages),
// going back to the main menu by the result panel's Home after each level; it ends on the map
// after the last one. Levels past 30 go on into the next kitchens (31 is sea beach level 1), in
// the order the game opens them. Like a person it taps only what has stood still for a moment (a
// list that glides, buttons that fly in), and replays a lost level from the loss panel, up to
// kJourneyTries plays in all; a closing line gives the count won. A script given with it runs
// then, so its expect lines check where the journey left the game.
// What to do in a kitchen is each kitchen's own knowledge (KitchenPlayer, one per theme, in the
// theme's folder).
#pragma once
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/game_session.h"
#include "app/recording.h"
#include "kitchen/KitchenPlayer.h"
#include "platform/math.h"

namespace kv {

// How a result line names a level: "theme 2 level 7", or "career item 3" for the mode flow's.
std::string levelName(int theme, int level);

// The kitchen player of a theme (its description's makePlayer); null when there is none yet.
std::unique_ptr<KitchenPlayer> makeKitchenPlayer(int theme);

struct AutoplayLevelResult {
    int theme = 0, level = 0;
    bool won = false, finished = false;
    int stars = 0;
    float money = 0, target = 0, seconds = 0;
};

// The levels of an --autoplay run, played one after another in one store. The caller steps the
// World; beforeFrame() runs before each step (it queues the finger's input, starts the next
// level when one has ended) and says false once every level has been played.
class AutoplayRun {
public:
    static constexpr int kJourneyTries = 3;  // plays of one level before a journey gives up
    // With a recording, every level start and every input goes into it.
    AutoplayRun(GameSession& game, int theme, int firstLevel, int lastLevel, std::ostream& out,
                std::ostream* trace = nullptr, bool journey = false, Recording* recording = nullptr,
                PlayStyle style = {});
    ~AutoplayRun();
    bool beforeFrame();
    // 0 when every level was won, 1 when one was not, 2 when a level could not be started.
    int status() const { return status_; }
    const std::vector<AutoplayLevelResult>& results() const { return results_; }

private:
    class Finger;
    bool startLevel();
    void endLevel();
    bool journeyStep();
    void beginLevel();
    void printClosingLine();
    // The level being played or next to play (next_ is a global number: 30 x (theme - 1) + level).
    int theme() const;
    int level() const;

    class MenuPlayer;

    GameSession& game_;
    DriverActions driver_;
    int first_, next_, last_;  // global level numbers
    std::ostream& out_;
    std::ostream* trace_;
    PlayStyle style_;
    std::unique_ptr<KitchenPlayer> player_;
    std::unique_ptr<Finger> finger_;
    bool journey_ = false;
    std::unique_ptr<MenuPlayer> menus_;
    int tries_ = 0;                  // plays of the current level so far
    int won_ = 0, replays_ = 0;      // the journey's levels won and replays made
    uint64_t scenesAtLevelEnd_ = 0;  // scene loads counted when the last level ended
    double menusSince_ = 0;          // when the journey last left a level (or began)
    std::string lastScene_;
    bool playing_ = false;
    double startedAt_ = 0, finishedAt_ = -1;
    int status_ = 0;
    std::vector<AutoplayLevelResult> results_;
};

// Plays one level from its start in the session's world, headless. False with a message when the
// level's scene cannot be loaded or the theme has no kitchen player.
bool autoplayLevel(GameSession& game, int theme, int level, AutoplayLevelResult& result, std::string& err,
                   std::ostream* trace = nullptr, PlayStyle style = {});

// The headless --autoplay run: the levels in order, one line each to `out`. Returns the exit status.
int runAutoplay(GameSession& game, const CommandLine& options, std::ostream& out);

}  // namespace kv

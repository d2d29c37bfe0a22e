// The headless runner: the game without a window, as fast as the machine allows, every frame
// exactly 1 / target frame rate seconds of game time. Drives a scenario script (--script) or
// runs --frames N frames, then writes the state dump (--dump).
#pragma once
#include <string>

#include "app/command_line.h"
#include "app/game_session.h"

namespace kv {

// Options that only make sense together: false with a message when they conflict.
bool checkHeadlessOptions(const CommandLine& options, std::string& err);

// Returns the exit status: 0 when the run passed, 1 when an `expect` failed, 2 for bad input
// (a script line, a scene file, the store, a dump that cannot be written).
int runHeadless(GameSession& game, const CommandLine& options);

}  // namespace kv

// The game in a window: SDL2, 854 x 480 logical size, resizable and letterboxed, with sound.
#pragma once
#include <functional>
#include <string>

#include "app/command_line.h"

namespace kv {

class World;

// The real-time loop until the window closes or the game quits: window events and the pointer
// into the input layer, one World step of the real frame time (clamped, so a stall does not
// teleport customers), draw, present, then wait for the target frame rate. --frames N stops
// after N frames; --screenshot FILE saves the last frame. Returns the exit status.
// beforeFrame, when given, runs before each frame's step (the autoplayer's finger plays through it);
// the loop ends when it returns false.
int runWindowed(World& world, const CommandLine& options, const std::function<bool(World&)>& beforeFrame = {});

// A start-up failure (a store that cannot be opened, a bad scene) told in a message box, since a
// player who started the game from a menu never sees standard error. Does nothing without a display.
void showStartupError(const std::string& message);

}  // namespace kv

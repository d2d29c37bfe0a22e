// What only a front end that draws can do: the game in a window, a start-up error told on the
// screen, and a picture of the World. The SDL2 front end is a module of its own (kavro-sdl.so,
// beside the binary), loaded by the first run that needs it, so a headless run loads none of the
// window, font, image or sound libraries. Another front end provides the same table.
#pragma once
#include <functional>
#include <string>

#include "app/command_line.h"

namespace kv {

class World;

struct FrontEnd {
    // The real-time loop in a window until it closes; the exit status (see windowed.h).
    int (*runWindowed)(World& world, const CommandLine& options, const std::function<bool(World&)>& beforeFrame);
    void (*showStartupError)(const std::string& message);
    // The World as it is now, drawn offscreen and saved as PNG; false with a message.
    bool (*writeScreenshot)(World& world, const std::string& file, std::string& err);
};

// The module's entry point: returns its table.
using FrontEndEntry = const FrontEnd* (*)();
constexpr const char* kFrontEndEntry = "kv_front_end";
constexpr const char* kFrontEndModule = "kavro-sdl.so";

// Loads the front end on first use (from beside the running binary); null with a message naming
// the module and why when there is none.
const FrontEnd* frontEnd(std::string& err);

}  // namespace kv

// The SDL2 front end's table (see front_end.h): built into kavro-sdl.so, which the binary loads
// when it draws. Everything else the module uses (the World, the game) is the binary's own.
#include "app/front_end.h"
#include "app/windowed.h"
#include "platform/backends/sdl_screenshot.h"

extern "C" __attribute__((visibility("default"))) const kv::FrontEnd* kv_front_end() {
    static const kv::FrontEnd table{&kv::runWindowed, &kv::showStartupError, &kv::sdl::writeScreenshot};
    return &table;
}

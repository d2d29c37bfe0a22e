// Pictures of the game without a window: one frame of a World drawn by SDL's software renderer
// onto a surface the size of the virtual screen, saved as PNG. Needs no video driver.
#pragma once
#include <SDL.h>

#include <string>

namespace kv {
class World;
}

namespace kv::sdl {

// Loads the art catalogue of the asset root into ArtCatalogue::instance() unless it holds looks already.
bool ensureArtCatalogue(const std::string& assetRoot, std::string& err);

// The World as it is now, drawn into a new 854 x 480 ARGB8888 surface (null with a message when
// the fonts or the catalogue cannot be read). The caller frees it.
SDL_Surface* renderFrame(World& w, std::string& err);

// Saves a surface as PNG; false with a message naming the file.
bool savePng(SDL_Surface* s, const std::string& file, std::string& err);

// renderFrame + savePng: the headless --screenshot.
bool writeScreenshot(World& w, const std::string& file, std::string& err);

}  // namespace kv::sdl

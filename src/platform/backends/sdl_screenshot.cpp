/*
 * Renders one frame of a World into a surface in memory and writes it as a PNG. The catalogue is
 * loaded first if needed, then a software renderer and a SceneDrawer live just long enough for the
 * frame. The surface outlives both and passes to the caller, which writeScreenshot() is for its
 * own picture.
 */
#include "platform/backends/sdl_screenshot.h"

#include <SDL_image.h>

#include "platform/assets.h"
#include "platform/backends/sdl_scene.h"
#include "platform/input.h"

namespace kv::sdl {

bool ensureArtCatalogue(const std::string& assetRoot, std::string& err) {
    ArtCatalogue& c = ArtCatalogue::instance();
    // Once looks are loaded, a call with another assetRoot keeps them and reads nothing.
    return !c.looks().empty() || c.loadWithKitchens(assetRoot, ArtCatalogue::kitchenFiles(), err);
}

SDL_Surface* renderFrame(World& w, std::string& err) {
    if (!ensureArtCatalogue(defaultAssetRoot(), err)) return nullptr;
    if (SDL_WasInit(0) == 0 && SDL_Init(0) != 0) {
        err = std::string("cannot start SDL: ") + SDL_GetError();
        return nullptr;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(InputState::kScreenWidth),
                                                          static_cast<int>(InputState::kScreenHeight), 32,
                                                          SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (!renderer) {
        err = std::string("cannot make a software renderer: ") + SDL_GetError();
        // The surface may be null here, which SDL_FreeSurface accepts.
        SDL_FreeSurface(surface);
        return nullptr;
    }
    {
        SceneDrawer drawer(renderer, ArtCatalogue::instance());
        if (!drawer.init(err)) {
            SDL_DestroyRenderer(renderer);
            SDL_FreeSurface(surface);
            return nullptr;
        }
        drawer.draw(w);
        // SDL may queue draw calls; presenting carries them out on the surface's pixels.
        SDL_RenderPresent(renderer);
    }
    // The drawer's block has ended, so its textures went before the renderer they belong to.
    SDL_DestroyRenderer(renderer);
    return surface;
}

bool savePng(SDL_Surface* s, const std::string& file, std::string& err) {
    if (IMG_SavePNG(s, file.c_str()) != 0) {
        err = "cannot write the screenshot " + file + ": " + IMG_GetError();
        return false;
    }
    return true;
}

bool writeScreenshot(World& w, const std::string& file, std::string& err) {
    SDL_Surface* s = renderFrame(w, err);
    if (!s) return false;
    bool ok = savePng(s, file, err);
    SDL_FreeSurface(s);
    return ok;
}

}  // namespace kv::sdl

// Draws a World onto an SDL renderer whose logical size is the 854 x 480 virtual screen: the scene
// as ScenePainter lays it out (platform/scene_paint.h), painted with SDL textures, what stays the
// same kept in a layer (platform/still_layer.h); then, when asked, the debug overlay.
#pragma once
#include <SDL.h>

#include <set>
#include <string>

#include "platform/art_catalogue.h"
#include "platform/backends/sdl_art.h"
#include "platform/scene_paint.h"
#include "platform/still_layer.h"

namespace kv {
class World;
}

namespace kv::sdl {

// What the debug overlay shows besides what it reads from the World.
struct FrameStats {
    float fps = 0;
    float frameMs = 0;
    std::string renderer;  // the renderer in use, as SDL names it
};

class SceneDrawer {
public:
    SceneDrawer(SDL_Renderer* renderer, const ArtCatalogue& catalogue);
    // Opens the fonts and makes every picture of the catalogue.
    bool init(std::string& err);

    void draw(World& w);
    void drawOverlay(World& w, const FrameStats& stats);
    // Frees text textures unused for a while; call once per presented frame.
    void endFrame() { art_.endFrame(); }

    ArtTextures& art() { return art_; }
    const StillLayer& stillLayer() const { return still_; }
    // Off: every frame drawn in full (to compare with).
    void keepStillLayer(bool on) { keepStill_ = on; }
    // Look names asked for that the catalogue lacks (drawn as a magenta box, reported once).
    const std::set<std::string>& missingLooks() const { return painter_.missingLooks(); }

    // Makes the pictures of one more look the scene may show (its objects, shown or hidden, and its
    // templates) before it is first drawn, so that a frame that shows new things (a customer, a
    // panel) does not pay for them. The window calls it with the time left over in a frame, which
    // the scene's first seconds (the presenter's intro) have plenty of. False when every look of
    // the scene is made.
    bool prepareAhead(World& w);

private:
    SDL_Renderer* renderer_;
    const ArtCatalogue& catalogue_;
    ArtTextures art_;
    StillLayer still_;
    bool keepStill_ = true;
    ScenePainter painter_;
    std::set<std::string> prepared_;  // look names already made or asked for
    uint64_t preparedScene_ = 0;      // World::scenesLoaded() when the scene was found all made
};

}  // namespace kv::sdl

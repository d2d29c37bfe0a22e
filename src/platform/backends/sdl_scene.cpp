/*
 * Paints a World through ScenePainter, either straight onto the art textures or through the still
 * layer, which is then presented, and puts a debug overlay over the result. Both ways end in the
 * same ArtTextures, so init() comes before drawing. Between frames, prepareAhead() makes pictures
 * before they are needed, sharing that same art.
 */
#include "platform/backends/sdl_scene.h"

#include <cstdio>

#include "platform/fields.h"
#include "platform/json.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "platform/world.h"

namespace kv::sdl {

SceneDrawer::SceneDrawer(SDL_Renderer* renderer, const ArtCatalogue& catalogue)
    : renderer_(renderer), catalogue_(catalogue), art_(renderer), still_(art_), painter_(catalogue) {}

bool SceneDrawer::init(std::string& err) { return art_.init(catalogue_, err); }

void SceneDrawer::draw(World& w) {
    if (!keepStill_) return painter_.paint(w, art_);
    painter_.paint(w, still_);
    still_.present();
}

bool SceneDrawer::prepareAhead(World& w) {
    if (preparedScene_ == w.scenesLoaded()) return false;
    // The name is marked before the lookup, so a look that is unknown or has nothing to prepare is
    // not tried again, even in a later scene.
    auto tryLook = [&](const std::string& name) {
        if (name.empty() || !prepared_.insert(name).second) return false;
        const Look* look = catalogue_.find(name);
        return look && art_.prepare(*look);
    };
    for (const std::vector<GameObject*>& objects : {w.sceneObjects(), w.templates()})
        for (GameObject* g : objects)
            for (const auto& c : g->components()) {
                std::string name;
                if (const auto* sprite = dynamic_cast<const SpriteRenderer*>(c.get()); sprite && !sprite->sprite.empty())
                    name = sprite->sprite;
                else if (const auto* r = dynamic_cast<const Renderer*>(c.get()))
                    name = r->shownLook();
                else if (const auto* ui = dynamic_cast<const UISprite*>(c.get()))
                    name = ui->sprite;
                // One picture per call: the next call walks the lists from the start and skips the
                // marked names.
                if (tryLook(name)) return true;
            }
    // Reached only when a whole walk made nothing; calls then return at once until scenesLoaded()
    // changes.
    preparedScene_ = w.scenesLoaded();
    return false;
}

void SceneDrawer::drawOverlay(World& w, const FrameStats& stats) {
    size_t objects = 0;
    for (GameObject* g : w.sceneObjects())
        if (g->activeInHierarchy()) ++objects;
    std::string held = "-";
    if (const ClassInfo* c = ClassRegistry::instance().find("IngredientsController"))
        if (const FieldInfo* f = c->staticField("itemIsInHand")) held = f->save(nullptr).dump();
    // snprintf cuts a longer line at 159 characters.
    char lines[4][160];
    std::snprintf(lines[0], sizeof lines[0], "%.0f fps  %.2f ms  %s", stats.fps, stats.frameMs, stats.renderer.c_str());
    std::snprintf(lines[1], sizeof lines[1], "objects %zu active / %zu", objects, w.sceneObjects().size());
    std::snprintf(lines[2], sizeof lines[2], "item in hand: %s", held.c_str());
    std::snprintf(lines[3], sizeof lines[3], "scene: %s", w.activeScene().c_str());
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 170);
    // Four rows of 18 plus 8 make 80, so the box ends at y 84; the text goes at 17, 35, 53 and 71.
    SDL_FRect box{4, 4, 290, 4 * 18 + 8};
    SDL_RenderFillRectF(renderer_, &box);
    for (int i = 0; i < 4; ++i) art_.drawText(lines[i], 10, 17 + 18.f * i, 16, -1, {1, 1, 0.6f, 1});
    // The overlay went to the renderer past the layer, which has to be told.
    still_.screenDrawnOver();
}

}  // namespace kv::sdl

#include "platform/backends/sdl_scene.h"

#include <algorithm>
#include <cstdio>
#include <iostream>

#include "platform/physics.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "platform/world.h"

namespace kv::sdl {

namespace {

constexpr float kW = InputState::kScreenWidth;
constexpr float kH = InputState::kScreenHeight;
// A text mesh's line is this many world units high per unit of characterSize (before scale).
constexpr float kTextMeshLineUnits = 2;

struct DrawItem {
    int layer;
    int order;
    float z;
    uint64_t sequence;  // scene order, for a stable result among equals
    const Renderer* renderer = nullptr;
    const TextMesh* text = nullptr;
};

// World to the renderer's pixels (y down) through the main camera.
struct Projection {
    float ox = 0, oy = 0, sx = 1, sy = 1;
    explicit Projection(const Camera& cam) {
        Vec3 p = cam.transform().position();
        float halfH = cam.orthographicSize, halfW = cam.orthographicSize * cam.aspect;
        sx = kW / (2 * halfW);
        sy = kH / (2 * halfH);
        ox = kW / 2 - p.x * sx;
        oy = kH / 2 + p.y * sy;
    }
    void point(const Vec3& w, float& x, float& y) const {
        x = ox + w.x * sx;
        y = oy - w.y * sy;
    }
};

// A widget rectangle (canvas, y up) as renderer pixels (y down).
SDL_FRect toScreen(const Rect& r) { return {r.x, kH - (r.y + r.height), r.width, r.height}; }

}  // namespace

SceneDrawer::SceneDrawer(SDL_Renderer* renderer, const ArtCatalogue& catalogue)
    : renderer_(renderer), catalogue_(catalogue), art_(renderer) {
    LookPart box;
    box.shape = ShapeKind::Rect;
    box.color = {1, 0, 1, 0.35f};
    box.outline = 0.08f;
    box.outlineColor = {1, 0, 1, 1};
    missingLook_.name = "(missing)";
    missingLook_.parts.push_back(box);
}

bool SceneDrawer::init(std::string& err) { return art_.init(catalogue_, err); }

const Look* SceneDrawer::lookOrNull(const std::string& name) {
    if (name.empty()) return nullptr;
    if (const Look* l = catalogue_.find(name)) return l;
    if (missing_.insert(name).second) std::cerr << "kavro: no look \"" << name << "\" in the art catalogue\n";
    return &missingLook_;
}

void SceneDrawer::draw(World& w) {
    Camera* cam = Camera::main();
    Color bg = cam ? cam->backgroundColor : Color{0, 0, 0, 1};
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, static_cast<Uint8>(bg.r * 255), static_cast<Uint8>(bg.g * 255),
                           static_cast<Uint8>(bg.b * 255), 255);
    SDL_RenderClear(renderer_);
    if (cam) drawWorld(w, *cam);
    drawUI(w);
}

void SceneDrawer::drawWorld(World& w, const Camera& camera) {
    const Projection proj(camera);
    std::vector<DrawItem> items;
    uint64_t seq = 0;
    for (GameObject* g : w.sceneObjects()) {
        if (!g->activeInHierarchy()) continue;
        for (const auto& c : g->components()) {
            if (!c->enabled()) continue;
            if (auto* r = dynamic_cast<const Renderer*>(c.get())) {
                items.push_back({catalogue_.sortingLayerIndex(r->sortingLayer), r->sortingOrder,
                                 g->transform.position().z, seq++, r, nullptr});
            } else if (auto* t = dynamic_cast<const TextMesh*>(c.get())) {
                if (!t->text.empty())
                    items.push_back({catalogue_.sortingLayerIndex(t->sortingLayer), t->sortingOrder,
                                     g->transform.position().z, seq++, nullptr, t});
            }
        }
    }
    std::sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
        // Farther first (the camera looks along +z: larger z is farther), then layer and order
        // for things at the same depth, then scene order.
        if (a.z != b.z) return a.z > b.z;
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        return a.sequence < b.sequence;
    });

    for (const DrawItem& item : items) {
        const Transform& tr = (item.renderer ? static_cast<const Component*>(item.renderer)
                                             : static_cast<const Component*>(item.text))->transform();
        if (item.text) {
            Vec3 p = tr.position();
            float x, y;
            proj.point(p, x, y);
            float height = item.text->characterSize * kTextMeshLineUnits * tr.lossyScale().y * proj.sy;
            art_.drawText(item.text->text, x, y, std::fabs(height), 0, item.text->color);
            continue;
        }
        const Renderer& r = *item.renderer;
        const auto* sprite = dynamic_cast<const SpriteRenderer*>(&r);
        const Look* look = lookOrNull(sprite && !sprite->sprite.empty() ? sprite->sprite : r.shownLook());
        if (!look) continue;
        // The look is stretched over the renderer's box (size, in local units); its own size only
        // lays out its parts.
        const float hw = r.size.x / 2, hh = r.size.y / 2;
        Quad q;
        float ax, ay, bx, by;
        proj.point(tr.transformPoint({0, 0, 0}), q.cx, q.cy);
        proj.point(tr.transformPoint({hw, 0, 0}), ax, ay);
        proj.point(tr.transformPoint({0, hh, 0}), bx, by);
        q.exX = ax - q.cx;
        q.exY = ay - q.cy;
        q.eyX = bx - q.cx;
        q.eyY = by - q.cy;
        // Off screen entirely: skip (the cheapest draw call is none).
        float reach = std::fabs(q.exX) + std::fabs(q.exY) + std::fabs(q.eyX) + std::fabs(q.eyY);
        if (q.cx + reach < 0 || q.cx - reach > kW || q.cy + reach < 0 || q.cy - reach > kH) continue;
        art_.drawLook(*look, q, r.material.color);
    }
}

void SceneDrawer::drawUI(World& w) {
    for (UIWidget* widget : uiDrawList(w)) {
        const Color color = widget->drawColor();
        if (auto* label = dynamic_cast<UILabel*>(widget)) {
            const std::string shown = label->shownText();
            if (shown.empty()) continue;
            Rect r = label->screenRect();
            float scale = label->size.y > 0 ? r.height / label->size.y : 1;
            float line = label->fontSize * std::fabs(scale);
            int align = label->alignment == TextAlign::Left ? -1 : label->alignment == TextAlign::Right ? 1 : 0;
            float x = align < 0 ? r.x : align > 0 ? r.x + r.width : r.x + r.width / 2;
            // A box at least two lines high is a text box: long texts wrap at its width.
            float wrap = r.height >= 2 * line && art_.textWidth(shown, line) > r.width ? r.width : 0;
            art_.drawText(shown, x, kH - (r.y + r.height / 2), line, align, color, wrap);
        } else if (auto* sprite = dynamic_cast<UISprite*>(widget)) {
            const Look* look = lookOrNull(sprite->sprite);
            if (!look) continue;
            SDL_FRect dst = toScreen(sprite->screenRect());
            bool clipped = sprite->fillAmount < 1;
            if (clipped) {
                if (sprite->fillAmount <= 0) continue;
                SDL_FRect f = toScreen(sprite->filledRect());
                SDL_Rect clip{static_cast<int>(std::floor(f.x)), static_cast<int>(std::floor(f.y)),
                              static_cast<int>(std::ceil(f.w)), static_cast<int>(std::ceil(f.h))};
                SDL_RenderSetClipRect(renderer_, &clip);
            }
            art_.drawLook(*look, Quad::upright(dst.x, dst.y, dst.w, dst.h), color);
            if (clipped) SDL_RenderSetClipRect(renderer_, nullptr);
        } else if (auto* bar = dynamic_cast<UIScrollBar*>(widget)) {
            SDL_FRect track = toScreen(bar->screenRect()), thumb = toScreen(bar->thumbRect());
            if (const Look* l = lookOrNull(bar->vertical ? "scrollBack" : "barBack"))
                art_.drawLook(*l, Quad::upright(track.x, track.y, track.w, track.h), color);
            if (const Look* l = lookOrNull("scrollHandle"))
                art_.drawLook(*l, Quad::upright(thumb.x, thumb.y, thumb.w, thumb.h), color);
        }
        // A plain UIWidget is an invisible hit area or backdrop.
    }
}

void SceneDrawer::drawOverlay(World& w, const FrameStats& stats) {
    size_t objects = 0;
    for (GameObject* g : w.sceneObjects())
        if (g->activeInHierarchy()) ++objects;
    std::string held = "-";
    if (const ClassInfo* c = ClassRegistry::instance().find("IngredientsController"))
        if (const FieldInfo* f = c->staticField("itemIsInHand")) held = f->save(nullptr).dump();
    char lines[4][160];
    std::snprintf(lines[0], sizeof lines[0], "%.0f fps  %.2f ms", stats.fps, stats.frameMs);
    std::snprintf(lines[1], sizeof lines[1], "objects %zu active / %zu", objects, w.sceneObjects().size());
    std::snprintf(lines[2], sizeof lines[2], "item in hand: %s", held.c_str());
    std::snprintf(lines[3], sizeof lines[3], "scene: %s", w.activeScene().c_str());
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 170);
    SDL_FRect box{4, 4, 250, 4 * 18 + 8};
    SDL_RenderFillRectF(renderer_, &box);
    for (int i = 0; i < 4; ++i) art_.drawText(lines[i], 10, 17 + 18.f * i, 16, -1, {1, 1, 0.6f, 1});
}

}  // namespace kv::sdl

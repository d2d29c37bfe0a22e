#include "platform/scene_paint.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <vector>

#include "platform/physics.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "platform/world.h"

namespace kv {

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
PixelRect toScreen(const Rect& r) { return {r.x, kH - (r.y + r.height), r.width, r.height}; }

Quad upright(const PixelRect& r) { return Quad::upright(r.x, r.y, r.w, r.h); }

// A Chinese or Japanese letter (or a CJK sign): a line may break before or after it. Korean puts
// spaces between its words and breaks lines there, as the Latin languages do: its letters are
// letters of a word.
bool isHangul(uint32_t cp) { return (cp >= 0xAC00 && cp < 0xD7B0) || (cp >= 0x3130 && cp < 0x3190); }
bool breaksAround(uint32_t cp) { return cp >= 0x2E80 && cp < 0xFFF0 && !isHangul(cp); }
// Closing signs that must not start a line (。、！？」）…).
bool keepsToTheLeft(uint32_t cp) {
    switch (cp) {
    case 0x3001: case 0x3002: case 0xFF01: case 0xFF1F: case 0xFF0C: case 0xFF1A: case 0x300D: case 0x300F:
    case 0xFF09: case 0x2026: case 0x30FC: case 0xFF5E: case 0x201D:
        return true;
    default:
        return false;
    }
}

// The text cut into the pieces a line may break between: a word with the spaces after it, or a
// CJK letter with the closing signs after it; "\n" is a piece of its own.
std::vector<std::string> breakPieces(const std::string& s) {
    std::vector<std::string> pieces;
    std::string cur;
    bool inWord = false;
    for (size_t i = 0; i < s.size();) {
        const unsigned char lead = static_cast<unsigned char>(s[i]);
        const size_t n = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        uint32_t cp = n == 1 ? lead : lead & (0x7F >> n);
        for (size_t k = 1; k < n && i + k < s.size(); ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        const std::string letter = s.substr(i, n);
        i += n;
        if (cp == '\n') {
            if (!cur.empty()) pieces.push_back(cur);
            pieces.push_back("\n");
            cur.clear();
            inWord = false;
        } else if (cp == ' ') {
            cur += letter;
            inWord = false;
        } else if (keepsToTheLeft(cp)) {
            cur += letter;
        } else if (breaksAround(cp)) {
            if (!cur.empty()) pieces.push_back(cur);
            cur = letter;
            inWord = false;
        } else {
            if (!inWord && !cur.empty() && cur.back() == ' ') {
                pieces.push_back(cur);
                cur.clear();
            } else if (!inWord && !cur.empty()) {
                pieces.push_back(cur);  // after a CJK letter
                cur.clear();
            }
            cur += letter;
            inWord = true;
        }
    }
    if (!cur.empty()) pieces.push_back(cur);
    return pieces;
}

std::string trimmedRight(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// The lines of a text box at a line height: as many pieces on a line as its width holds.
std::vector<std::string> wrapLines(const std::vector<std::string>& pieces, float width, float line, Painter& p) {
    std::vector<std::string> lines;
    std::string cur;
    for (const std::string& piece : pieces) {
        if (piece == "\n") {
            lines.push_back(trimmedRight(cur));
            cur.clear();
            continue;
        }
        if (!cur.empty() && p.textWidth(trimmedRight(cur + piece), line) > width) {
            lines.push_back(trimmedRight(cur));
            cur.clear();
        }
        cur += piece;
    }
    if (!cur.empty() || lines.empty()) lines.push_back(trimmedRight(cur));
    return lines;
}

// The same lines made as even as they go: the narrowest width that takes no more lines than the
// box's own, so that a last line is not left with one word.
std::vector<std::string> evenLines(const std::vector<std::string>& pieces, float width, float line, Painter& p) {
    std::vector<std::string> lines = wrapLines(pieces, width, line, p);
    if (lines.size() < 2) return lines;
    float lo = 0, hi = width;
    while (hi - lo > 1) {
        const float mid = (lo + hi) / 2;
        (wrapLines(pieces, mid, line, p).size() <= lines.size() ? hi : lo) = mid;
    }
    return wrapLines(pieces, hi, line, p);
}

}  // namespace

LabelLayout layoutLabel(const UILabel& label, const std::string& shown, Painter& p) {
    const Rect r = label.screenRect();
    const float scale = label.size.y > 0 ? std::fabs(r.height / label.size.y) : 1;
    const float full = label.fontSize * scale;
    const bool box = r.height >= 2 * full;
    const std::vector<std::string> pieces = box ? breakPieces(shown) : std::vector<std::string>{};
    LabelLayout out;
    for (float shrink = 1;; shrink -= 0.1f) {
        out.line = full * std::max(shrink, kMinTextShrink);
        out.lines = box ? evenLines(pieces, r.width, out.line, p) : std::vector<std::string>{shown};
        float widest = 0;
        for (const std::string& l : out.lines) widest = std::max(widest, p.textWidth(l, out.line));
        out.fits = widest <= r.width + 0.5f && out.lines.size() * out.line <= std::max(r.height, full) + 0.5f;
        if (out.fits || shrink <= kMinTextShrink + 1e-3f) return out;
    }
}

PixelRect Painter::textRect(const std::string& text, float x, float y, float height, int align, float wrapWidth) {
    if (wrapWidth > 0) return {0, 0, kW, kH};
    float widest = 0;
    int lines = 0;
    for (size_t start = 0;; ++lines) {
        const size_t end = text.find('\n', start);
        widest = std::max(widest, textWidth(text.substr(start, end - start), height));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    const float h = height * static_cast<float>(lines + 1);
    return {align < 0 ? x : align > 0 ? x - widest : x - widest / 2, y - h / 2, widest, h};
}

void Painter::drawRimmedText(const std::string& text, float x, float y, float height, int align, Color color,
                             const TextRim& rim) {
    Color under = rim.color;
    under.a *= color.a;
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            if (dx != 0 || dy != 0) drawText(text, x + dx * rim.pixels, y + dy * rim.pixels, height, align, under);
    drawText(text, x, y, height, align, color);
}

Vec2 turnedBox(const LookPart& p) {
    if (p.angle == 0) return p.size;
    const float rad = p.angle * 3.14159265f / 180.f, c = std::fabs(std::cos(rad)), s = std::fabs(std::sin(rad));
    return {p.size.x * c + p.size.y * s, p.size.x * s + p.size.y * c};
}

Quad lookPartQuad(const LookPart& part, const Vec2& lookSize, const Quad& q, float aspect, bool upright) {
    float w = part.size.x, h = part.size.y;
    if (aspect > 0) {  // pictures keep their proportions within the part's box
        if (w / h > aspect) w = h * aspect;
        else h = w / aspect;
    }
    // Look units to the quad: u in [-size.x / 2, size.x / 2] maps onto [-ex, ex].
    const float sx = 2 / lookSize.x, sy = 2 / lookSize.y;
    auto map = [&](float u, float v, float& X, float& Y) {
        X = q.exX * u * sx + q.eyX * v * sy;
        Y = q.exY * u * sx + q.eyY * v * sy;
    };
    const bool baked = upright && part.angle != 0;
    if (baked) {
        const Vec2 box = turnedBox(part);
        w = box.x;
        h = box.y;
    }
    const float rad = baked ? 0.f : part.angle * 3.14159265f / 180.f;
    const float cs = std::cos(rad), sn = std::sin(rad);
    Quad pq;
    map(part.offset.x, part.offset.y, pq.cx, pq.cy);
    pq.cx += q.cx;
    pq.cy += q.cy;
    float flip = part.flip ? -1.f : 1.f;
    map(flip * cs * w / 2, flip * sn * w / 2, pq.exX, pq.exY);
    map(-sn * h / 2, cs * h / 2, pq.eyX, pq.eyY);
    return pq;
}

ScenePainter::ScenePainter(const ArtCatalogue& catalogue) : catalogue_(catalogue) {
    LookPart box;
    box.shape = ShapeKind::Rect;
    box.color = {1, 0, 1, 0.35f};
    box.outline = 0.08f;
    box.outlineColor = {1, 0, 1, 1};
    missingLook_.name = "(missing)";
    missingLook_.parts.push_back(box);
}

const Look* ScenePainter::lookOrNull(const std::string& name) {
    if (name.empty()) return nullptr;
    if (const Look* l = catalogue_.find(name)) return l;
    if (missing_.insert(name).second) std::cerr << "kavro: no look \"" << name << "\" in the art catalogue\n";
    return &missingLook_;
}

void ScenePainter::paint(World& w, Painter& p) {
    Camera* cam = Camera::main();
    p.clear(cam ? cam->backgroundColor : Color{0, 0, 0, 1});
    if (cam) paintWorld(w, p);
    paintUI(w, p);
}

void ScenePainter::paintWorld(World& w, Painter& p) {
    const Projection proj(*Camera::main());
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
        const Component& owner = item.renderer ? static_cast<const Component&>(*item.renderer)
                                               : static_cast<const Component&>(*item.text);
        const Transform& tr = owner.transform();
        p.beginObject(owner.gameObject());
        if (item.text) {
            Vec3 pos = tr.position();
            float x, y;
            proj.point(pos, x, y);
            const float height = std::fabs(item.text->characterSize * kTextMeshLineUnits * tr.lossyScale().y * proj.sy);
            if (item.text->outline > 0)
                p.drawRimmedText(item.text->text, x, y, height, 0, item.text->color,
                                 {std::max(1.f, item.text->outline * height), item.text->outlineColor});
            else
                p.drawText(item.text->text, x, y, height, 0, item.text->color);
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
        p.drawLook(*look, q, r.material.color);
    }
}

void ScenePainter::paintUI(World& w, Painter& p) {
    for (UIWidget* widget : uiDrawList(w)) {
        p.beginObject(widget->gameObject());
        const Color color = widget->drawColor();
        if (auto* label = dynamic_cast<UILabel*>(widget)) {
            const std::string shown = label->shownText();
            if (shown.empty()) continue;
            const Rect r = label->screenRect();
            const std::string key = shown + '\x1f' + std::to_string(r.width) + '\x1f' + std::to_string(r.height) + '\x1f' +
                                    std::to_string(label->fontSize) + '\x1f' + w.textLanguage;
            auto laid = layouts_.find(key);
            if (laid == layouts_.end()) {
                if (layouts_.size() > 2048) layouts_.clear();  // a typewriter makes a layout per letter
                laid = layouts_.emplace(key, layoutLabel(*label, shown, p)).first;
            }
            const LabelLayout& l = laid->second;
            const int align = label->alignment == TextAlign::Left ? -1 : label->alignment == TextAlign::Right ? 1 : 0;
            const float x = align < 0 ? r.x : align > 0 ? r.x + r.width : r.x + r.width / 2;
            // The lines are centred on the rectangle's middle, one under the other.
            const float top = kH - (r.y + r.height / 2) - l.line * static_cast<float>(l.lines.size()) / 2;
            for (size_t i = 0; i < l.lines.size(); ++i)
                p.drawText(l.lines[i], x, top + l.line * (static_cast<float>(i) + 0.5f), l.line, align, color);
        } else if (auto* sprite = dynamic_cast<UISprite*>(widget)) {
            const Look* look = lookOrNull(sprite->sprite);
            if (!look) continue;
            bool clipped = sprite->fillAmount < 1;
            if (clipped) {
                if (sprite->fillAmount <= 0) continue;
                PixelRect f = toScreen(sprite->filledRect());
                p.clip({std::floor(f.x), std::floor(f.y), std::ceil(f.w), std::ceil(f.h)});
            }
            p.drawLook(*look, upright(toScreen(sprite->screenRect())), color);
            if (clipped) p.clearClip();
        } else if (auto* bar = dynamic_cast<UIScrollBar*>(widget)) {
            if (const Look* l = lookOrNull(bar->vertical ? "scrollBack" : "barBack"))
                p.drawLook(*l, upright(toScreen(bar->screenRect())), color);
            if (const Look* l = lookOrNull("scrollHandle")) p.drawLook(*l, upright(toScreen(bar->thumbRect())), color);
        }
        // A plain UIWidget is an invisible hit area or backdrop.
    }
}

}  // namespace kv

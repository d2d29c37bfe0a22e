#include "platform/backends/sdl_art.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iostream>

#include "platform/assets.h"
#include "platform/world.h"

namespace kv::sdl {

namespace {

// Shape textures are made at about the size they are shown: the longer side a power of two
// from 32 to 512 pixels, at least the size on screen.
constexpr int kShapeMinPixels = 32, kShapeMaxPixels = 512;
constexpr int kTextSizes[] = {16, 24, 32, 48, 64, 96};
constexpr uint64_t kTextKeepFrames = 120;  // a text texture unused this long is freed
constexpr size_t kMaxShapes = 600;        // shape pictures at all the sizes, proportions and tints shown
constexpr size_t kMaxSolids = 12;          // screen-sized textures for see-through fills, one per colour
// The virtual screen, in the renderer's logical pixels.
constexpr float kScreenW = InputState::kScreenWidth, kScreenH = InputState::kScreenHeight;

bool fileExists(const std::string& p) { return std::ifstream(p).good(); }

std::string firstExisting(const char* envName, std::initializer_list<const char*> candidates) {
    if (const char* env = std::getenv(envName); env && *env) return env;
    for (const char* c : candidates)
        if (fileExists(c)) return c;
    return *candidates.begin();
}

// Code points of a UTF-8 string (malformed bytes are skipped).
std::vector<uint32_t> codePoints(const std::string& s) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (n == 0 || i + n > s.size()) {
            ++i;
            continue;
        }
        uint32_t cp = n == 1 ? c : c & (0xFF >> (n + 1));
        for (int k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back(cp);
        i += n;
    }
    return out;
}

// Joiners, variation selectors and skin tones shape a sequence but are no glyphs of their own.
bool isModifier(uint32_t cp) {
    return cp == 0x200D || cp == 0xFE0F || cp == 0xFE0E || (cp >= 0x1F3FB && cp <= 0x1F3FF) || (cp >= 0xE0020 && cp <= 0xE007F);
}

Uint8 byte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); }

}  // namespace

SDL_Surface* halve(SDL_Surface* src) {
    int w = std::max(1, src->w / 2), h = std::max(1, src->h / 2);
    SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!dst) return nullptr;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            float a = 0, r = 0, g = 0, b = 0;
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx) {
                    int sx = std::min(src->w - 1, 2 * x + dx), sy = std::min(src->h - 1, 2 * y + dy);
                    Uint32 p = static_cast<Uint32*>(src->pixels)[sy * (src->pitch / 4) + sx];
                    float pa = ((p >> 24) & 255) / 255.f;
                    a += pa;
                    r += ((p >> 16) & 255) * pa;
                    g += ((p >> 8) & 255) * pa;
                    b += (p & 255) * pa;
                }
            Uint32 out = 0;
            if (a > 0) {
                out = (static_cast<Uint32>(std::lround(a / 4 * 255)) << 24) |
                      (static_cast<Uint32>(std::lround(r / a)) << 16) | (static_cast<Uint32>(std::lround(g / a)) << 8) |
                      static_cast<Uint32>(std::lround(b / a));
            }
            static_cast<Uint32*>(dst->pixels)[y * (dst->pitch / 4) + x] = out;
        }
    }
    return dst;
}

namespace {

SDL_Texture* upload(SDL_Renderer* r, SDL_Surface* s) {
    SDL_Texture* t = SDL_CreateTextureFromSurface(r, s);
    if (t) {
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    }
    return t;
}

// Signed distance (pixels, negative inside) of a point from a shape centred on the origin.
float shapeDistance(ShapeKind kind, float px, float py, float hx, float hy, float radius) {
    float ax = std::fabs(px), ay = std::fabs(py);
    switch (kind) {
    case ShapeKind::Rect: return std::max(ax - hx, ay - hy);
    case ShapeKind::RoundRect: {
        float qx = ax - (hx - radius), qy = ay - (hy - radius);
        float outside = std::hypot(std::max(qx, 0.f), std::max(qy, 0.f));
        return outside + std::min(std::max(qx, qy), 0.f) - radius;
    }
    case ShapeKind::Ellipse: {
        // A close estimate of an ellipse's distance field (exact for circles).
        float k0 = std::hypot(px / hx, py / hy);
        float k1 = std::hypot(px / (hx * hx), py / (hy * hy));
        if (k1 <= 0) return -std::min(hx, hy);
        return k0 * (k0 - 1) / k1;
    }
    }
    return 0;
}

// The quad as two triangles, the picture's corners mapped to its own (a null texture: a plain fill).
void drawTriangles(SDL_Renderer* renderer, SDL_Texture* t, const Quad& q, SDL_Color col) {
    const SDL_Vertex v[4] = {
        {{q.cx - q.exX + q.eyX, q.cy - q.exY + q.eyY}, col, {0, 0}},
        {{q.cx + q.exX + q.eyX, q.cy + q.exY + q.eyY}, col, {1, 0}},
        {{q.cx + q.exX - q.eyX, q.cy + q.exY - q.eyY}, col, {1, 1}},
        {{q.cx - q.exX - q.eyX, q.cy - q.exY - q.eyY}, col, {0, 1}},
    };
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer, t, v, 4, idx, 6);
}

}  // namespace

std::string emojiFontPath() {
    return firstExisting("KV_EMOJI_FONT", {"/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf",
                                           "/usr/share/fonts/noto/NotoColorEmoji.ttf",
                                           "/usr/share/fonts/google-noto-emoji/NotoColorEmoji.ttf"});
}

std::string textFontPath() {
    return firstExisting("KV_TEXT_FONT", {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                                          "/usr/share/fonts/dejavu/DejaVuSans-Bold.ttf"});
}

namespace {

struct CjkFont {
    const char* language;
    const char* file;
};

// Chinese, Japanese and Korean letters, which DejaVu lacks: the subsets of Noto Sans CJK that
// scripts/make-cjk-font.sh cuts for each language's texts, each drawing them as that language
// writes them. The Simplified Chinese one comes first: it is also the fallback for the CJK
// letters other languages show (the language names, the title pictures).
const CjkFont kCjkFonts[] = {{"zh-CN", "NotoSansCJKsc-Bold-subset.otf"},
                             {"ja", "NotoSansCJKjp-Bold-subset.otf"},
                             {"ko", "NotoSansCJKkr-Bold-subset.otf"}};

std::string cjkFontPath(const CjkFont& font) { return defaultAssetRoot() + "/fonts/" + font.file; }

}  // namespace

ArtTextures::ArtTextures(SDL_Renderer* renderer) : renderer_(renderer) {
    SDL_RendererInfo info{};
    software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && info.name && std::string(info.name) == "software";
}

ArtTextures::~ArtTextures() {
    if (layer_) SDL_DestroyTexture(layer_);
    for (auto& [k, m] : emoji_) {
        for (SDL_Texture* t : m.levels)
            if (t) SDL_DestroyTexture(t);
        SDL_FreeSurface(m.glyph);
    }
    for (auto& [k, t] : shapes_) SDL_DestroyTexture(t);
    for (auto& [k, e] : texts_) SDL_DestroyTexture(e.texture);
    for (auto& [k, t] : solids_) SDL_DestroyTexture(t);
    if (emojiFont_) TTF_CloseFont(emojiFont_);
    for (auto& [k, f] : textFonts_) TTF_CloseFont(f);
    for (auto& [k, fonts] : cjkFonts_)
        for (TTF_Font* f : fonts) TTF_CloseFont(f);
}

bool ArtTextures::init(const ArtCatalogue& catalogue, std::string& err) {
    if (!TTF_WasInit() && TTF_Init() != 0) {
        err = std::string("cannot start SDL_ttf: ") + TTF_GetError();
        return false;
    }
    const std::string emojiPath = emojiFontPath(), textPath = textFontPath();
    emojiFont_ = TTF_OpenFont(emojiPath.c_str(), kEmojiPointSize);
    if (!emojiFont_) {
        err = "cannot open the emoji font " + emojiPath + ": " + TTF_GetError() + " (install fonts-noto-color-emoji)";
        return false;
    }
    for (int px : kTextSizes) {
        TTF_Font* f = TTF_OpenFont(textPath.c_str(), px);
        if (!f) {
            err = "cannot open the text font " + textPath + ": " + TTF_GetError() + " (install fonts-dejavu-core)";
            return false;
        }
        textFonts_[px] = f;
        for (const CjkFont& font : kCjkFonts) {
            const std::string cjkPath = cjkFontPath(font);
            TTF_Font* cjk = TTF_OpenFont(cjkPath.c_str(), px);
            if (!cjk) {
                err = "cannot open the CJK text font " + cjkPath + ": " + TTF_GetError() + " (run scripts/make-cjk-font.sh)";
                return false;
            }
            cjkFonts_[px].push_back(cjk);
        }
    }
    for (const auto& [name, look] : catalogue.looks()) {
        for (const LookPart& part : look.parts) {
            std::string why;
            if (part.kind == LookPart::Kind::Emoji && !emojiInFont(emojiFont_, part.emoji, why)) {
                err = "look \"" + name + "\": " + why;
                return false;
            }
        }
    }
    return true;
}

bool emojiInFont(TTF_Font* font, const std::string& emoji, std::string& err) {
    for (uint32_t cp : codePoints(emoji)) {
        if (isModifier(cp)) continue;
        if (!TTF_GlyphIsProvided32(font, cp)) {
            char hex[16];
            std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(cp));
            err = "emoji \"" + emoji + "\": " + hex + " is not in the emoji font";
            return false;
        }
    }
    return true;
}

SDL_Surface* renderEmoji(TTF_Font* font, const std::string& emoji) {
    SDL_Color white{255, 255, 255, 255};
    SDL_Surface* raw = TTF_RenderUTF8_Blended(font, emoji.c_str(), white);
    SDL_Surface* glyph = raw ? SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
    SDL_FreeSurface(raw);
    if (!glyph) std::cerr << "kavro: cannot render the emoji \"" << emoji << "\": " << SDL_GetError() << '\n';
    return glyph;
}

ArtTextures::Mips* ArtTextures::emoji(const std::string& emoji) {
    if (auto it = emoji_.find(emoji); it != emoji_.end()) return it->second.widths.empty() ? nullptr : &it->second;
    Mips& m = emoji_[emoji];  // an entry without widths: the font could not render it (said once)
    SDL_Surface* glyph = renderEmoji(emojiFont_, emoji);
    if (!glyph) return nullptr;
    m.glyph = glyph;  // freed at the end of the frame that first draws it (prepared ones wait for that)
    m.width = glyph->w;
    m.height = glyph->h;
    // The sizes a smaller copy may have, each half the one before down to about 16 pixels: a small
    // emoji is shrunk from a picture near its size, sharper and cheaper for the software renderer.
    for (int w = glyph->w;; w = std::max(1, w / 2)) {
        m.widths.push_back(w);
        if (w < 32) break;
    }
    m.levels.assign(m.widths.size(), nullptr);
    return &m;
}

SDL_Texture* ArtTextures::emojiLevel(Mips& m, const std::string& emoji, float neededWidth) {
    size_t level = 0;
    while (level + 1 < m.levels.size() && m.widths[level + 1] >= neededWidth) ++level;
    if (m.levels[level]) return m.levels[level];
    if (!m.glyph) {  // drawn at a new size in a later frame: the glyph again
        m.glyph = renderEmoji(emojiFont_, emoji);
        if (!m.glyph) return nullptr;
    }
    if (!m.glyphListed) {
        m.glyphListed = true;
        glyphsThisFrame_.push_back(&m);
    }
    SDL_Surface* s = m.glyph;
    for (size_t i = 0; s && i < level; ++i) {
        SDL_Surface* half = halve(s);
        if (s != m.glyph) SDL_FreeSurface(s);
        s = half;
    }
    if (!s) return nullptr;
    m.levels[level] = upload(renderer_, s);
    if (s != m.glyph) SDL_FreeSurface(s);
    return m.levels[level];
}

bool ArtTextures::prepare(const Look& look) {
    bool made = false;
    for (const LookPart& part : look.parts)
        if (part.kind == LookPart::Kind::Emoji && !emoji_.count(part.emoji)) made = emoji(part.emoji) || made;
    return made;
}

std::string ArtTextures::shapeKey(const LookPart& p, int pixels) {
    char buf[256];
    std::snprintf(buf, sizeof buf, "%d %d %.2f %.3f %.3f %.3f %.3f %.3f %.3f %.3f %.3f %.3f %.3f %.3f %.3f", static_cast<int>(p.shape),
                  pixels, p.angle, p.size.x, p.size.y, p.radius, p.outline, p.color.r, p.color.g, p.color.b, p.color.a, p.outlineColor.r,
                  p.outlineColor.g, p.outlineColor.b, p.outlineColor.a);
    return buf;
}

SDL_Texture* ArtTextures::makeShape(const LookPart& part, float shownPixels) {
    // A plain upright rectangle is a fill, no texture.
    if (part.shape == ShapeKind::Rect && part.outline <= 0 && part.angle == 0) return nullptr;
    int pixels = kShapeMinPixels;
    while (pixels < shownPixels && pixels < kShapeMaxPixels) pixels *= 2;
    const std::string key = shapeKey(part, pixels);
    if (auto it = shapes_.find(key); it != shapes_.end()) return it->second;

    // A turned shape is made turned, in its bounding box: turned copies are slow in the software renderer.
    const Vec2 box = turnedBox(part);
    const float scale = pixels / std::max(box.x, box.y);
    int w = std::max(4, static_cast<int>(std::lround(box.x * scale)));
    int h = std::max(4, static_cast<int>(std::lround(box.y * scale)));
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    const float hx = std::max(2.f, part.size.x * scale / 2), hy = std::max(2.f, part.size.y * scale / 2);
    const float minSide = 2 * std::min(hx, hy);
    const float rad = -part.angle * 3.14159265f / 180.f, cs = std::cos(rad), sn = std::sin(rad);
    const float radius = part.radius * minSide, outline = part.outline * minSide;
    const Color& f = part.color;
    const Color& o = part.outlineColor;
    for (int y = 0; y < h; ++y) {
        Uint32* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < w; ++x) {
            // Pixel to the shape's own axes (y up on screen is -y here; the shapes are symmetric).
            const float px = x + 0.5f - w / 2.f, py = h / 2.f - (y + 0.5f);
            float d = shapeDistance(part.shape, cs * px - sn * py, sn * px + cs * py, hx, hy, radius);
            float inShape = std::clamp(0.5f - d, 0.f, 1.f);
            float inFill = outline > 0 ? std::clamp(0.5f - (d + outline), 0.f, 1.f) : inShape;
            float ring = inShape - inFill;
            float a = inFill * f.a + ring * o.a;
            float r = 0, g = 0, b = 0;
            if (a > 0) {
                r = (inFill * f.a * f.r + ring * o.a * o.r) / a;
                g = (inFill * f.a * f.g + ring * o.a * o.g) / a;
                b = (inFill * f.a * f.b + ring * o.a * o.b) / a;
            }
            row[x] = (Uint32(byte(a)) << 24) | (Uint32(byte(r)) << 16) | (Uint32(byte(g)) << 8) | Uint32(byte(b));
        }
    }
    SDL_Texture* t = upload(renderer_, s);
    SDL_FreeSurface(s);
    shapes_[key] = t;
    return t;
}

ArtTextures::TextEntry* ArtTextures::text(const std::string& s, int px, float wrapPx, int align) {
    int wrap = wrapPx > 0 ? static_cast<int>(wrapPx) : 0;
    TTF_Font* font = fontFor(s, px);
    // The font is part of the key: a language name reads in another face once the language changes.
    std::string key = std::to_string(px) + "|" + std::to_string(wrap) + "|" + std::to_string(align) + "|" +
                      std::to_string(reinterpret_cast<uintptr_t>(font)) + "|" + s;
    auto it = texts_.find(key);
    if (it == texts_.end()) {
        SDL_Surface* surf = renderText(font, s, wrap, align);
        if (!surf) return nullptr;
        TextEntry e;
        e.texture = upload(renderer_, surf);
        e.width = surf->w;
        e.height = surf->h;
        SDL_FreeSurface(surf);
        if (!e.texture) return nullptr;
        it = texts_.emplace(key, e).first;
    }
    it->second.lastUsed = frame_;
    return &it->second;
}

SDL_Surface* renderText(TTF_Font* font, const std::string& s, int wrap, int align) {
    const SDL_Color white{255, 255, 255, 255};
    if (wrap > 0 || s.find('\n') != std::string::npos) {
        TTF_SetFontWrappedAlign(font, align < 0 ? TTF_WRAPPED_ALIGN_LEFT
                                      : align > 0 ? TTF_WRAPPED_ALIGN_RIGHT : TTF_WRAPPED_ALIGN_CENTER);
        return TTF_RenderUTF8_Blended_Wrapped(font, s.c_str(), white, static_cast<Uint32>(wrap));
    }
    return TTF_RenderUTF8_Blended(font, s.c_str(), white);
}

SDL_Surface* rimLetters(SDL_Surface* letters, const Uint8 fill[3], const Uint8 rim[4], int border) {
    SDL_Surface* src = SDL_ConvertSurfaceFormat(letters, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!src) return nullptr;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, src->w + 2 * border, src->h + 2 * border, 32, SDL_PIXELFORMAT_ARGB8888);
    if (out) {
        // How much of the letters covers a pixel of `src` (0 outside it).
        auto cover = [src](int x, int y) {
            if (x < 0 || y < 0 || x >= src->w || y >= src->h) return 0.f;
            return static_cast<float>(static_cast<const Uint32*>(src->pixels)[y * (src->pitch / 4) + x] >> 24) / 255.f;
        };
        const float rimAlpha = rim[3] / 255.f;
        for (int y = 0; y < out->h; ++y) {
            Uint32* row = static_cast<Uint32*>(out->pixels) + y * (out->pitch / 4);
            for (int x = 0; x < out->w; ++x) {
                // The eight copies of the rim blend over one another, then the letters over them.
                float clear = 1;
                for (int dx = -1; dx <= 1; ++dx)
                    for (int dy = -1; dy <= 1; ++dy)
                        if (dx != 0 || dy != 0) clear *= 1 - rimAlpha * cover(x - border - dx * border, y - border - dy * border);
                const float under = 1 - clear, top = cover(x - border, y - border);
                const float a = top + (1 - top) * under;
                Uint32 p = 0;
                if (a > 0) {
                    auto mix = [&](int i) {
                        return static_cast<Uint32>(std::lround((fill[i] * top + rim[i] * (1 - top) * under) / a));
                    };
                    p = (static_cast<Uint32>(std::lround(a * 255)) << 24) | (mix(0) << 16) | (mix(1) << 8) | mix(2);
                }
                row[x] = p;
            }
        }
    }
    SDL_FreeSurface(src);
    return out;
}

// DejaVu, unless the text holds a letter it lacks: then a CJK font that has it, the one of the
// language shown first (Japanese kanji drawn as Japanese writes them), else the first that has it.
TTF_Font* ArtTextures::fontFor(const std::string& s, int px) const {
    TTF_Font* latin = textFonts_.at(px);
    auto cjk = cjkFonts_.find(px);
    if (cjk == cjkFonts_.end()) return latin;
    const std::vector<TTF_Font*>& fonts = cjk->second;
    size_t own = fonts.size();
    if (World::hasCurrent())
        for (size_t i = 0; i < fonts.size() && i < std::size(kCjkFonts); ++i)
            if (World::current().textLanguage == kCjkFonts[i].language) own = i;
    for (uint32_t cp : codePoints(s)) {
        if (cp < 0x80 || TTF_GlyphIsProvided32(latin, cp)) continue;
        if (own < fonts.size() && TTF_GlyphIsProvided32(fonts[own], cp)) return fonts[own];
        for (TTF_Font* f : fonts)
            if (TTF_GlyphIsProvided32(f, cp)) return f;
    }
    return latin;
}

namespace {
int textBucket(float height) {
    for (int px : kTextSizes)
        if (px >= height) return px;
    return kTextSizes[std::size(kTextSizes) - 1];
}
}  // namespace

ArtTextures::TextEntry* ArtTextures::placeText(const std::string& s, float x, float y, float height, int align,
                                               float wrapWidth, PixelRect& at) {
    if (s.empty() || height < 1) return nullptr;
    const int px = textBucket(height);
    const float scale = emScale(height, px);
    TextEntry* e = text(s, px, wrapWidth > 0 ? wrapWidth / scale : 0, align);
    if (!e) return nullptr;
    const float w = e->width * scale, h = e->height * scale;
    at = {align < 0 ? x : align > 0 ? x - w : x - w / 2, y - h / 2, w, h};
    return e;
}

void ArtTextures::drawText(const std::string& s, float x, float y, float height, int align, Color color, float wrapWidth) {
    if (color.a <= 0) return;
    PixelRect at;
    if (TextEntry* e = placeText(s, x, y, height, align, wrapWidth, at))
        drawTexture(e->texture, Quad::upright(at.x, at.y, at.w, at.h), color);
}

void ArtTextures::drawRimmedText(const std::string& s, float x, float y, float height, int align, Color color,
                                 const TextRim& rim) {
    if (color.a <= 0 || s.empty() || height < 1) return;
    const int px = textBucket(height);
    TTF_Font* font = fontFor(s, px);
    const float scale = height / static_cast<float>(TTF_FontHeight(font));  // screen pixels per picture pixel
    const int border = std::max(1, static_cast<int>(std::lround(rim.pixels / scale)));
    const Uint8 fill[3] = {byte(color.r), byte(color.g), byte(color.b)};
    const Uint8 under[4] = {byte(rim.color.r), byte(rim.color.g), byte(rim.color.b), byte(rim.color.a)};
    std::string key = "rim|" + std::to_string(px) + "|" + std::to_string(border) + "|" + std::to_string(align) + "|" +
                      std::to_string(reinterpret_cast<uintptr_t>(font)) + "|";
    key.append(reinterpret_cast<const char*>(fill), 3).append(reinterpret_cast<const char*>(under), 4).append("|" + s);
    auto it = texts_.find(key);
    if (it == texts_.end()) {
        SDL_Surface* letters = renderText(font, s, 0, align);
        SDL_Surface* rimmed = letters ? rimLetters(letters, fill, under, border) : nullptr;
        if (letters) SDL_FreeSurface(letters);
        if (!rimmed) return;
        TextEntry e;
        e.texture = upload(renderer_, rimmed);
        e.width = rimmed->w;
        e.height = rimmed->h;
        SDL_FreeSurface(rimmed);
        if (!e.texture) return;
        it = texts_.emplace(key, e).first;
    }
    TextEntry& e = it->second;
    e.lastUsed = frame_;
    // Placed as the letters alone would be, the rim around them.
    const float w = static_cast<float>(e.width - 2 * border) * scale, h = static_cast<float>(e.height) * scale;
    const float b = static_cast<float>(border) * scale;
    const float left = (align < 0 ? x : align > 0 ? x - w : x - w / 2) - b;
    drawTexture(e.texture, Quad::upright(left, y - h / 2, w + 2 * b, h), {1, 1, 1, color.a});
}

PixelRect ArtTextures::textRect(const std::string& s, float x, float y, float height, int align, float wrapWidth) {
    PixelRect at{x, y, 0, 0};
    placeText(s, x, y, height, align, wrapWidth, at);
    return at;
}

float ArtTextures::textWidth(const std::string& s, float height) {
    const int px = textBucket(height);
    TTF_Font* font = fontFor(s, px);
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font, s.c_str(), &w, &h) != 0) return 0;
    return w * emScale(height, px);
}

// Every face is drawn at the letter size the text face has for that line height: the CJK faces
// keep more room above and below their letters, and scaled by their own line height their letters
// came out a fifth smaller than the Latin ones beside them (the browser sizes them alike too).
float ArtTextures::emScale(float height, int px) const {
    return height / static_cast<float>(TTF_FontHeight(textFonts_.at(px)));
}

void ArtTextures::endFrame() {
    ++frame_;
    for (Mips* m : glyphsThisFrame_) {
        SDL_FreeSurface(m->glyph);
        m->glyph = nullptr;
        m->glyphListed = false;
    }
    glyphsThisFrame_.clear();
    for (auto it = texts_.begin(); it != texts_.end();) {
        if (frame_ - it->second.lastUsed > kTextKeepFrames) {
            SDL_DestroyTexture(it->second.texture);
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
}

float ArtTextures::emojiAspect(const std::string& name) {
    const Mips* m = emoji(name);
    return !m || m->height == 0 ? 0.f : static_cast<float>(m->width) / static_cast<float>(m->height);
}

size_t ArtTextures::textureCount() const {
    size_t n = shapes_.size() + texts_.size() + solids_.size();
    for (auto& [k, m] : emoji_) n += static_cast<size_t>(std::count_if(m.levels.begin(), m.levels.end(), [](SDL_Texture* t) { return t; }));
    return n;
}

void ArtTextures::clear(Color bg) {
    lastBackground_ = bg;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, static_cast<Uint8>(bg.r * 255), static_cast<Uint8>(bg.g * 255),
                           static_cast<Uint8>(bg.b * 255), 255);
    SDL_RenderClear(renderer_);
}

void ArtTextures::clip(const PixelRect& r) {
    SDL_Rect c{static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.w), static_cast<int>(r.h)};
    SDL_RenderSetClipRect(renderer_, &c);
}

void ArtTextures::clearClip() { SDL_RenderSetClipRect(renderer_, nullptr); }

void ArtTextures::layerSize(int& w, int& h, float& scaleX, float& scaleY) const {
    SDL_RenderGetScale(renderer_, &scaleX, &scaleY);
    w = static_cast<int>(std::lround(kScreenW * scaleX));
    h = static_cast<int>(std::lround(kScreenH * scaleY));
}

bool ArtTextures::beginLayer() {
    if (!SDL_RenderTargetSupported(renderer_)) return false;
    int w = 0, h = 0, lw = 0, lh = 0;
    float sx = 1, sy = 1;
    layerSize(w, h, sx, sy);
    if (layer_ && (SDL_QueryTexture(layer_, nullptr, nullptr, &lw, &lh) != 0 || lw != w || lh != h)) {
        SDL_DestroyTexture(layer_);
        layer_ = nullptr;
    }
    if (!layer_) {
        layer_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
        if (!layer_) return false;
        SDL_SetTextureBlendMode(layer_, SDL_BLENDMODE_NONE);
    }
    if (SDL_SetRenderTarget(renderer_, layer_) != 0) return false;
    // A target is drawn at scale 1: the virtual screen's units are scaled as on the screen.
    SDL_RenderSetScale(renderer_, sx, sy);
    return true;
}

void ArtTextures::endLayer() { SDL_SetRenderTarget(renderer_, nullptr); }

bool ArtTextures::drawLayer() {
    int w = 0, h = 0, lw = 0, lh = 0;
    float sx = 1, sy = 1;
    layerSize(w, h, sx, sy);
    if (!layer_ || SDL_QueryTexture(layer_, nullptr, nullptr, &lw, &lh) != 0 || lw != w || lh != h) return false;
    // In a window of other proportions the layer leaves bars around the screen, which a frame
    // drawn in full clears with its background.
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    if (ow != w || oh != h) clear(lastBackground_);
    const SDL_Rect all{0, 0, static_cast<int>(kScreenW), static_cast<int>(kScreenH)};
    return SDL_RenderCopy(renderer_, layer_, nullptr, &all) == 0;
}

bool ArtTextures::restoreLayer(const std::vector<PixelRect>& parts) {
    int w = 0, h = 0, lw = 0, lh = 0, ow = 0, oh = 0;
    float sx = 1, sy = 1;
    layerSize(w, h, sx, sy);
    if (!layer_ || SDL_QueryTexture(layer_, nullptr, nullptr, &lw, &lh) != 0 || lw != w || lh != h) return false;
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    if (ow != w || oh != h || sx != std::round(sx) || sy != std::round(sy)) return false;
    const int kx = static_cast<int>(sx), ky = static_cast<int>(sy);
    for (const PixelRect& p : parts) {
        const int x0 = std::max(0, static_cast<int>(std::floor(p.x))), y0 = std::max(0, static_cast<int>(std::floor(p.y)));
        const int x1 = std::min(static_cast<int>(kScreenW), static_cast<int>(std::ceil(p.x + p.w)));
        const int y1 = std::min(static_cast<int>(kScreenH), static_cast<int>(std::ceil(p.y + p.h)));
        if (x1 <= x0 || y1 <= y0) continue;
        const SDL_Rect from{x0 * kx, y0 * ky, (x1 - x0) * kx, (y1 - y0) * ky}, to{x0, y0, x1 - x0, y1 - y0};
        if (SDL_RenderCopy(renderer_, layer_, &from, &to) != 0) return false;
    }
    return true;
}

void ArtTextures::drawLook(const Look& look, const Quad& q, Color tint) {
    for (const LookPart& part : look.parts) drawPart(part, look.size, q, tint);
}

void ArtTextures::drawPart(const LookPart& part, const Vec2& lookSize, const Quad& q, Color tint) {
    Color c{part.color.r * tint.r, part.color.g * tint.g, part.color.b * tint.b, part.color.a * tint.a};
    if (c.a <= 0 && (part.kind != LookPart::Kind::Shape || part.outline <= 0)) return;
    float aspect = 0;
    TextEntry* textEntry = nullptr;
    if (part.kind == LookPart::Kind::Emoji) {
        aspect = emojiAspect(part.emoji);
    } else if (part.kind == LookPart::Kind::Text) {
        textEntry = text(part.text, 48, 0, 0);
        if (textEntry) aspect = static_cast<float>(textEntry->width) / std::max(1, textEntry->height);
    }
    // Shapes come turned in their texture (see makeShape): their quad is the upright box around them.
    const bool baked = part.kind == LookPart::Kind::Shape && part.angle != 0;
    const Quad pq = lookPartQuad(part, lookSize, q, aspect, baked);

    switch (part.kind) {
    case LookPart::Kind::Emoji: {
        Mips* m = emoji(part.emoji);
        SDL_Texture* t = m ? emojiLevel(*m, part.emoji, 2 * std::hypot(pq.exX, pq.exY)) : nullptr;
        if (t) drawTexture(t, pq, {tint.r * part.color.r, tint.g * part.color.g, tint.b * part.color.b, c.a});
        break;
    }
    case LookPart::Kind::Text:
        if (textEntry) drawTexture(textEntry->texture, pq, c);
        break;
    case LookPart::Kind::Shape: {
        // Drawn at other proportions than its own, a shape is made again at those (in steps of
        // about 4%), so round corners stay round and outlines even.
        const float lx = std::hypot(pq.exX, pq.exY), ly = std::hypot(pq.eyX, pq.eyY);
        if (lx <= 0 || ly <= 0) return;
        const float own = part.size.x / part.size.y, shown = lx / ly;
        LookPart variant = part;
        if (!baked && std::fabs(std::log(shown / own)) > 0.03f) {
            const float step = std::round(std::log(shown) / 0.04f) * 0.04f;
            variant.size.x = part.size.y * std::exp(step);
        }
        // The tint is made into the picture too: the software renderer's tinted copies are slow,
        // several milliseconds for a counter across the screen. (A colour tween would make a
        // picture per colour: past a limit, tinted copies it is.)
        const bool tinted = tint.r != 1 || tint.g != 1 || tint.b != 1 || tint.a != 1;
        Color drawTint = tint;
        if (tinted && shapes_.size() < kMaxShapes) {
            variant.color = c;
            variant.outlineColor = {part.outlineColor.r * tint.r, part.outlineColor.g * tint.g,
                                    part.outlineColor.b * tint.b, part.outlineColor.a * tint.a};
            drawTint = {1, 1, 1, 1};
        }
        if (SDL_Texture* t = makeShape(variant, 2 * std::max(lx, ly))) drawTexture(t, pq, drawTint);
        else fillQuad(pq, c);
        break;
    }
    }
}

void ArtTextures::drawTexture(SDL_Texture* t, const Quad& q, Color tint) {
    const Uint8 r = byte(tint.r), g = byte(tint.g), b = byte(tint.b), a = byte(tint.a);
    if (a == 0) return;
    const float lx = std::hypot(q.exX, q.exY), ly = std::hypot(q.eyX, q.eyY);
    if (lx < 0.05f || ly < 0.05f) return;
    SDL_SetTextureColorMod(t, r, g, b);
    SDL_SetTextureAlphaMod(t, a);
    const float eps = 1e-3f * (lx + ly);
    // Upright, maybe mirrored: the renderers' fastest path.
    if (std::fabs(q.exY) < eps && std::fabs(q.eyX) < eps) {
        SDL_FRect dst{q.cx - lx, q.cy - ly, 2 * lx, 2 * ly};
        int flip = (q.exX < 0 ? SDL_FLIP_HORIZONTAL : 0) | (q.eyY > 0 ? SDL_FLIP_VERTICAL : 0);
        if (flip == 0) SDL_RenderCopyF(renderer_, t, nullptr, &dst);
        else SDL_RenderCopyExF(renderer_, t, nullptr, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
        return;
    }
    // Turned in the screen plane (axes at right angles): a rotated copy.
    if (std::fabs(q.exX * q.eyX + q.exY * q.eyY) < eps * (lx + ly)) {
        SDL_FRect dst{q.cx - lx, q.cy - ly, 2 * lx, 2 * ly};
        double angle = std::atan2(q.exY, q.exX) * 180.0 / 3.14159265358979;
        // Without mirroring, +y of the picture is +x turned a quarter anticlockwise on screen (y down).
        bool mirrored = (q.eyX * q.exY - q.eyY * q.exX) < 0;
        SDL_RenderCopyExF(renderer_, t, nullptr, &dst, angle, nullptr, mirrored ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
        return;
    }
    // Any other projection of a turned object: two textured triangles.
    SDL_SetTextureColorMod(t, 255, 255, 255);
    SDL_SetTextureAlphaMod(t, 255);
    drawTriangles(renderer_, t, q, {r, g, b, a});
}

SDL_Texture* ArtTextures::solid(Uint8 r, Uint8 g, Uint8 b, int w, int h) {
    const Uint32 key = (Uint32(r) << 16) | (Uint32(g) << 8) | b;
    if (auto it = solids_.find(key); it != solids_.end()) return it->second;
    if (solids_.size() >= kMaxSolids) return nullptr;  // a colour tween: plain fills from here on
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888);
    if (!s) return nullptr;
    SDL_FillRect(s, nullptr, key);
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, s);
    SDL_FreeSurface(s);
    if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    solids_[key] = t;
    return t;
}

void ArtTextures::fillQuad(const Quad& q, Color c) {
    const Uint8 a = byte(c.a);
    if (a == 0) return;
    SDL_SetRenderDrawBlendMode(renderer_, a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    if (std::fabs(q.exY) < 1e-3f && std::fabs(q.eyX) < 1e-3f) {
        float lx = std::fabs(q.exX), ly = std::fabs(q.eyY);
        SDL_FRect rect{q.cx - lx, q.cy - ly, 2 * lx, 2 * ly};
        if (a < 255) {
            // A see-through fill (the shade behind a panel): an unscaled copy of an opaque texture at
            // constant alpha is several times faster in the software renderer than a blended fill.
            int tw = 0, th = 0;
            SDL_RenderGetLogicalSize(renderer_, &tw, &th);
            if (tw == 0) SDL_GetRendererOutputSize(renderer_, &tw, &th);
            int x0 = std::max(0, static_cast<int>(std::lround(rect.x))), y0 = std::max(0, static_cast<int>(std::lround(rect.y)));
            int x1 = std::min(tw, static_cast<int>(std::lround(rect.x + rect.w)));
            int y1 = std::min(th, static_cast<int>(std::lround(rect.y + rect.h)));
            if (x1 <= x0 || y1 <= y0) return;
            if (SDL_Texture* t = solid(byte(c.r), byte(c.g), byte(c.b), tw, th)) {
                SDL_SetTextureAlphaMod(t, a);
                SDL_Rect src{0, 0, x1 - x0, y1 - y0}, dst{x0, y0, x1 - x0, y1 - y0};
                SDL_RenderCopy(renderer_, t, &src, &dst);
                return;
            }
        }
        SDL_SetRenderDrawColor(renderer_, byte(c.r), byte(c.g), byte(c.b), a);
        SDL_RenderFillRectF(renderer_, &rect);
        return;
    }
    drawTriangles(renderer_, nullptr, q, {byte(c.r), byte(c.g), byte(c.b), a});
}

}  // namespace kv::sdl

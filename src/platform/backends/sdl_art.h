// The pictures of the art catalogue as SDL textures: every emoji and shape is made once when the
// front end starts (an emoji costs about half a millisecond to render), text on demand with a
// small cache. Draws a look, a text or a texture onto a quad given in renderer pixels.
#pragma once
#include <SDL.h>
#include <SDL_ttf.h>

#include <map>
#include <string>
#include <vector>

#include "platform/art_catalogue.h"
#include "platform/scene_paint.h"

namespace kv::sdl {

using kv::Quad;

// Where the fonts are: Debian's packages, or the files named by KV_EMOJI_FONT / KV_TEXT_FONT.
std::string emojiFontPath();
std::string textFontPath();

// The emoji font's one bitmap size: every glyph comes back about 136 x 128 pixels.
constexpr int kEmojiPointSize = 109;

// Whether the font has every glyph of an emoji (any sequence it joins); false with a message
// naming the code point it lacks.
bool emojiInFont(TTF_Font* emojiFont, const std::string& emoji, std::string& err);
// An emoji as a new ARGB8888 surface at the font's bitmap size; null (said on stderr) when the font
// cannot render it. The caller frees it.
SDL_Surface* renderEmoji(TTF_Font* emojiFont, const std::string& emoji);
// Half the size of an ARGB8888 surface, averaging 2 x 2 blocks with premultiplied alpha, so the
// transparent border does not darken the picture's edge. A new surface; null when out of memory.
SDL_Surface* halve(SDL_Surface* src);

// A text's letters as a new surface, white, their cover in the alpha (several lines when `wrap`
// pixels or a "\n" breaks them, each placed by `align`); null when the font cannot render them.
SDL_Surface* renderText(TTF_Font* font, const std::string& s, int wrap, int align);
// The letters of a text (a renderText surface) in `fill`, with a rim in `rim` (RGBA) `border`
// pixels around them, as if the rim's colour had been drawn eight times off by `border`
// (across, up and down and aslant) and the letters over it. A new ARGB8888 surface, `border`
// larger on each side; null when out of memory.
SDL_Surface* rimLetters(SDL_Surface* letters, const Uint8 fill[3], const Uint8 rim[4], int border);

class ArtTextures : public Painter {
public:
    explicit ArtTextures(SDL_Renderer* renderer);
    ~ArtTextures() override;
    ArtTextures(const ArtTextures&) = delete;
    ArtTextures& operator=(const ArtTextures&) = delete;

    // Opens the fonts and checks that the font has every emoji of the catalogue. False with a
    // message naming the font file or the look whose emoji is missing. Pictures are made when a
    // look is first drawn (or prepared), each emoji only at the sizes it is drawn at.
    bool init(const ArtCatalogue& catalogue, std::string& err);

    void clear(Color background) override;
    void drawLook(const Look& look, const Quad& q, Color tint) override;
    void drawText(const std::string& text, float x, float y, float height, int align, Color color,
                  float wrapWidth = 0) override;
    // The letters and their rim are made one picture (per text, size and colours), drawn in one copy.
    void drawRimmedText(const std::string& text, float x, float y, float height, int align, Color color,
                        const TextRim& rim) override;
    float textWidth(const std::string& text, float height) override;
    // The box that drawText with these values covers (pixels, y down), wrapped lines and all.
    PixelRect textRect(const std::string& text, float x, float y, float height, int align,
                       float wrapWidth = 0) override;
    void clip(const PixelRect& r) override;
    void clearClip() override;
    // The layer is a target texture at the screen's pixel size (the virtual screen times the
    // renderer's scale), so its copy is pixel for pixel.
    bool beginLayer() override;
    void endLayer() override;
    bool drawLayer() override;
    // The software renderer draws into pixels of its own (the window's, or a surface), kept from
    // frame to frame. Parts are copied where the screen is the layer's size (no bars around it) at
    // a whole scale, so that each part lands on whole pixels.
    bool keepsLastFrame() const override { return software_; }
    bool restoreLayer(const std::vector<PixelRect>& parts) override;
    // Makes the look's emoji ahead of their first draw (the glyphs rendered, no sizes yet), so
    // that the frame that first shows them does not pay for it. True when anything was made.
    bool prepare(const Look& look);
    // Marks the end of a frame: text textures unused for a while are freed, and so are the
    // full-size glyphs rendered this frame (their textures stay).
    void endFrame();

    // The sizes of an emoji's picture (width / height); 0 when the font cannot render it.
    float emojiAspect(const std::string& emoji);
    size_t textureCount() const;

private:
    struct Mips {
        std::vector<SDL_Texture*> levels;  // largest first, each half the one before; null until drawn at it
        std::vector<int> widths;
        int width = 0, height = 0;
        SDL_Surface* glyph = nullptr;      // full size, kept to make levels from: until the end of the
        bool glyphListed = false;          // frame it is first drawn in (listed in glyphsThisFrame_)
    };
    struct TextEntry {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        uint64_t lastUsed = 0;
    };

    // The emoji's entry, its glyph rendered on first use; null when the font cannot render it.
    Mips* emoji(const std::string& emoji);
    // The smallest level at least `neededWidth` wide, made now if it was not yet.
    SDL_Texture* emojiLevel(Mips& m, const std::string& emoji, float neededWidth);
    // shownPixels: the longer side on screen.
    SDL_Texture* makeShape(const LookPart& part, float shownPixels);
    TextEntry* text(const std::string& s, int px, float wrapPx, int align);
    // The text's texture and where drawText puts it; null for an empty or too small text.
    TextEntry* placeText(const std::string& s, float x, float y, float height, int align, float wrapWidth,
                         PixelRect& at);
    void drawPart(const LookPart& part, const Vec2& lookSize, const Quad& q, Color tint);
    void drawTexture(SDL_Texture* t, const Quad& q, Color tint);
    void fillQuad(const Quad& q, Color c);
    // An opaque texture of one colour, the size of the render target, for see-through fills.
    SDL_Texture* solid(Uint8 r, Uint8 g, Uint8 b, int w, int h);
    static std::string shapeKey(const LookPart& part, int pixels);

    SDL_Renderer* renderer_;
    TTF_Font* emojiFont_ = nullptr;
    std::map<int, TTF_Font*> textFonts_;  // by pixel size
    std::map<int, std::vector<TTF_Font*>> cjkFonts_;  // by pixel size, as kCjkFonts: for texts DejaVu cannot show
    TTF_Font* fontFor(const std::string& s, int px) const;
    // Pixels on the screen per pixel of a face opened at px, for a line `height` pixels high.
    float emScale(float height, int px) const;
    std::map<std::string, Mips> emoji_;  // node-based: entries stay put, glyphsThisFrame_ points at them
    std::vector<Mips*> glyphsThisFrame_;
    std::map<std::string, SDL_Texture*> shapes_;  // by shape key
    std::map<std::string, TextEntry> texts_;
    std::map<Uint32, SDL_Texture*> solids_;  // by RGB
    SDL_Texture* layer_ = nullptr;
    Color lastBackground_;  // the colour the last frame was cleared with
    // The layer's size for the screen as the renderer scales it now.
    void layerSize(int& w, int& h, float& scaleX, float& scaleY) const;
    uint64_t frame_ = 0;
    bool software_ = false;  // the renderer is SDL's software one
};

}  // namespace kv::sdl

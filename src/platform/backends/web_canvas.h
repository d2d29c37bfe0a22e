// The browser build's painter: what ScenePainter lays out, as a list of drawing commands for the
// page's 2D canvas, handed to the JavaScript bridge once per frame (one call across the boundary
// instead of hundreds). Emoji come from the picture atlas made at build time (tools/emoji_atlas),
// shapes are canvas paths, texts the shipped DejaVu Sans Bold.
//
// Commands are floats: an op code, then its arguments (see web_bridge.js, which runs them). Every
// drawing op carries an affine transform (a b c d e f, canvas order) from the op's own space to
// the virtual screen's pixels, y down; the bridge puts the letterbox in front of it.
#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/fields.h"
#include "platform/scene_paint.h"

namespace kv::web {

enum class CanvasOp : int {
    Clear = 0,   // r g b: the letterbox black, then the virtual screen in this colour
    Image = 1,   // sx sy sw sh (atlas pixels), transform of the square -1..1, alpha, tint r g b
    Shape = 2,   // kind hx hy radius outline (pixels), transform, fill r g b a, outline r g b a
    Text = 3,    // text index, transform of a 48-pixel line, align, wrap width, r g b a
    Clip = 4,    // x y w h
    Unclip = 5,
    // The ops up to LayerEnd draw the still layer (see StillLayer), which the page keeps on a
    // canvas of its own under the screen's; LayerShow: this frame is drawn over that layer.
    LayerBegin = 6,
    LayerEnd = 7,
    LayerShow = 8,
};

// Texts are laid out at this line height and scaled by the transform.
constexpr float kCanvasTextLine = 48;

class WebCanvas : public Painter {
public:
    // measure: the width of one line of text at kCanvasTextLine, as the page's canvas measures it.
    explicit WebCanvas(std::function<float(const std::string&)> measure);

    // The atlas index written by kavro_emoji_atlas ({"emoji": {"🍔": [x, y, w, h], ...}}).
    // False with a message naming the file and the entry at fault.
    bool loadAtlasIndex(const Json& doc, const std::string& file, std::string& err);
    // The catalogue's emoji that the atlas lacks (drawn as nothing; the build checks there are none).
    std::vector<std::string> missingEmoji(const ArtCatalogue& catalogue) const;

    void clear(Color background) override;
    void drawLook(const Look& look, const Quad& q, Color tint) override;
    void drawText(const std::string& text, float x, float y, float height, int align, Color color,
                  float wrapWidth = 0) override;
    float textWidth(const std::string& text, float height) override;
    void clip(const PixelRect& r) override;
    void clearClip() override;
    // The page keeps the layer's commands and draws the layer again itself when the canvas
    // changes size or the fonts change, so once drawn it stays of the screen's size.
    bool beginLayer() override;
    void endLayer() override;
    bool drawLayer() override;

    // This frame's commands and the texts they name; begin() empties both for the next frame.
    const std::vector<float>& commands() const { return commands_; }
    const std::vector<std::string>& texts() const { return texts_; }
    void begin();
    // The page's fonts changed (one it fetched on first use came, or another order of faces):
    // every text is measured again.
    void forgetWidths() { widths_.clear(); }

private:
    struct AtlasRect {
        float x, y, w, h;
    };
    void op(CanvasOp code, std::initializer_list<float> args);
    void drawPart(const LookPart& part, const Vec2& lookSize, const Quad& q, Color tint);
    void text(const std::string& s, float a, float b, float c, float d, float e, float f, int align, float wrap,
              Color color);
    float lineWidth(const std::string& s);

    std::function<float(const std::string&)> measure_;
    std::map<std::string, AtlasRect> atlas_;
    std::map<std::string, float> widths_;  // line widths at kCanvasTextLine, as measured
    std::vector<float> commands_;
    std::vector<std::string> texts_;
    bool layerDrawn_ = false;
};

}  // namespace kv::web

// What a frame shows, in drawing order, for any front end: the camera's background, every active
// renderer and text mesh through the main (orthographic) camera, sorted by depth, sorting layer,
// order in layer and scene order; then the UI widgets by depth. The front end supplies a Painter
// (SDL textures, the browser's canvas) that turns looks and texts into pixels; the walk over the
// scene, the projection and the layout of a look's parts are the same for all of them.
#pragma once
#include <map>
#include <set>
#include <string>
#include <vector>

#include "art_catalogue.h"
#include "math.h"

namespace kv {

class World;
class GameObject;

// A parallelogram on the render target (pixels of the 854 x 480 virtual screen, y down): its centre
// and the half-axes that the picture's own +x and +y directions map to. A plain upright quad has
// ex = (w/2, 0), ey = (0, -h/2).
struct Quad {
    float cx = 0, cy = 0;
    float exX = 0, exY = 0;
    float eyX = 0, eyY = 0;
    static Quad upright(float x, float y, float w, float h) { return {x + w / 2, y + h / 2, w / 2, 0, 0, -h / 2}; }
};

// A rectangle of the render target, pixels, y down.
struct PixelRect {
    float x = 0, y = 0, w = 0, h = 0;
};

// The rim around the letters of a text (see Painter::drawRimmedText).
struct TextRim {
    float pixels = 1;
    Color color{0, 0, 0, 1};
};

class Painter {
public:
    virtual ~Painter() = default;
    virtual void clear(Color background) = 0;
    // The look fills the quad (its parts placed within the look's size); `tint` multiplies.
    virtual void drawLook(const Look& look, const Quad& q, Color tint) = 0;
    // One line (or several, broken at "\n" and, when wrapWidth > 0, at that many pixels) of DejaVu
    // Sans Bold, `height` pixels per line, placed by `align` (-1 left, 0 centre, 1 right) about
    // the point (x, y): x is the left edge, centre or right edge, y the vertical centre.
    virtual void drawText(const std::string& text, float x, float y, float height, int align, Color color,
                          float wrapWidth = 0) = 0;
    // One line of text with a rim `rim.pixels` wide in `rim.color` around every letter, so it reads
    // on any background (the rim's alpha is taken times the text's). This one draws the text in the
    // rim's colour a little off in eight directions, then the text over it; a painter may instead
    // make the rimmed text one picture.
    virtual void drawRimmedText(const std::string& text, float x, float y, float height, int align, Color color,
                                const TextRim& rim);
    // Width in pixels of a text at this line height (one line).
    virtual float textWidth(const std::string& text, float height) = 0;
    // The box that drawText with these values covers (pixels, y down). This one measures each
    // line; a wrapped text's height is not known here, so it is taken as the whole screen.
    virtual PixelRect textRect(const std::string& text, float x, float y, float height, int align,
                               float wrapWidth = 0);
    // Drawing is cut to the rectangle until clearClip().
    virtual void clip(const PixelRect& r) = 0;
    virtual void clearClip() = 0;
    // An offscreen layer the size of the screen, to keep what does not change between frames
    // (see StillLayer): beginLayer() sends the following calls into it (false when this painter
    // has none: the frame is then drawn in full), endLayer() back to the screen, drawLayer()
    // copies it over the whole screen (false, drawing nothing, when there is none or it is no
    // longer of the screen's size: a window made larger or smaller).
    virtual bool beginLayer() { return false; }
    virtual void endLayer() {}
    virtual bool drawLayer() { return false; }
    // True when the screen still shows the last frame as the next one begins (a software renderer
    // drawing into pixels of its own): a frame drawn from the layer then copies back only the
    // parts of it drawn over since (restoreLayer), not the whole screen.
    virtual bool keepsLastFrame() const { return false; }
    // Copies the layer over these rectangles of the screen only; false where drawLayer() would
    // fail or where parts cannot be copied pixel for pixel (the caller then copies it whole).
    virtual bool restoreLayer(const std::vector<PixelRect>& /*parts*/) { return false; }
    // The object whose pictures and texts the next calls draw (a painter that checks or records
    // what a frame shows attributes them; one that only paints ignores it).
    virtual void beginObject(const GameObject&) {}
};

class UILabel;

// How a label's text sits in its rectangle: its lines and their height. A rectangle at least two
// lines high is a text box: its text wraps at the width, between words and between any two Chinese,
// Japanese or Korean letters, into lines as even as they go. A text wider (or a box fuller) than its rectangle shrinks, down to
// kMinTextShrink of its size; `fits` says whether it then fits.
struct LabelLayout {
    std::vector<std::string> lines;
    float line = 0;   // pixels per line
    bool fits = true;
};
constexpr float kMinTextShrink = 0.6f;
LabelLayout layoutLabel(const UILabel& label, const std::string& shown, Painter& p);

// Where a part of a look goes within the look's quad. `aspect` (width / height) keeps a picture's
// proportions within the part's box (0: the part fills its box). With `upright`, a turned part
// gets the upright box around it instead of a turned quad (for pictures made turned).
Quad lookPartQuad(const LookPart& part, const Vec2& lookSize, const Quad& q, float aspect, bool upright);
// The size of the box around a part turned by its angle.
Vec2 turnedBox(const LookPart& part);

class ScenePainter {
public:
    explicit ScenePainter(const ArtCatalogue& catalogue);
    // Paints the frame as the World shows it now.
    void paint(World& w, Painter& p);
    // Look names asked for that the catalogue lacks (drawn as a magenta box, reported once).
    const std::set<std::string>& missingLooks() const { return missing_; }

private:
    void paintWorld(World& w, Painter& p);
    void paintUI(World& w, Painter& p);
    const Look* lookOrNull(const std::string& name);

    const ArtCatalogue& catalogue_;
    Look missingLook_;
    std::set<std::string> missing_;
    // Labels laid out, by text, rectangle, size and language: measuring is the costly part.
    std::map<std::string, LabelLayout> layouts_;
};

}  // namespace kv

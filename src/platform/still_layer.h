// Keeps what stays the same from frame to frame (the room, the counters, the shelves, the HUD's
// frames and fixed texts) in an offscreen layer, so that a frame copies the layer and draws only
// what changed over it.
//
// A frame's calls are recorded, then drawn at present(). A call that has been the same (same look,
// place, colour, text and clip) for some frames, and that no changing call drawn before it
// overlaps, belongs in the layer; the others are drawn over the layer's copy in their order. Two
// pictures' order matters only where they overlap, so the frame comes out as drawn in full. The
// layer is drawn anew only when the calls that belong in it change (something still starts to
// move, or something has stopped long enough). A call is known from frame to frame by its object
// (beginObject) and its place among that object's calls: one that changes again after it went
// into the layer (a clock's text, a bar that runs down in steps) waits twice as long the next
// time, so the layer is not drawn anew at each of its changes.
#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "scene_paint.h"

namespace kv {

class StillLayer : public Painter {
public:
    // Frames a call must have been the same before it first goes into the layer, and the longest
    // wait of one that keeps changing. A painter for which drawing the layer anew costs many frames'
    // worth (the browser's canvas, rasterised by the CPU) asks for a longer first wait.
    static constexpr uint32_t kStillFrames = 8, kLongestWait = 512;

    explicit StillLayer(Painter& target, uint32_t stillFrames = kStillFrames)
        : target_(target), stillFrames_(stillFrames) {}

    void clear(Color background) override;
    void drawLook(const Look& look, const Quad& q, Color tint) override;
    void drawText(const std::string& text, float x, float y, float height, int align, Color color,
                  float wrapWidth = 0) override;
    void drawRimmedText(const std::string& text, float x, float y, float height, int align, Color color,
                        const TextRim& rim) override;
    float textWidth(const std::string& text, float height) override { return target_.textWidth(text, height); }
    PixelRect textRect(const std::string& text, float x, float y, float height, int align,
                       float wrapWidth = 0) override {
        return target_.textRect(text, x, y, height, align, wrapWidth);
    }
    void clip(const PixelRect& r) override;
    void clearClip() override;
    void beginObject(const GameObject& g) override {
        object_ = &g;
        ordinal_ = 0;
    }

    // Draws the recorded frame onto the target and starts recording the next.
    void present();
    // Something else drew on the screen after the last present() (an overlay): the next frame
    // drawn from the layer copies all of it.
    void screenDrawnOver() { lastFromLayer_ = false; }

    // What the last present() did.
    struct FrameReport {
        size_t calls = 0;         // recorded
        size_t fromLayer = 0;     // shown by the layer's copy
        bool layerRedrawn = false;
        bool inParts = false;     // the layer copied back only where the screen had changed
    };
    const FrameReport& lastFrame() const { return report_; }

private:
    struct Call {
        enum class Kind { Clear, Look, Text, RimmedText } kind = Kind::Clear;
        const Look* look = nullptr;
        Quad quad;
        Color color;
        std::string text;
        float x = 0, y = 0, height = 0, wrapWidth = 0;
        int align = 0;
        TextRim rim;  // of a RimmedText
        bool clipped = false;
        PixelRect clipRect;
        PixelRect bounds;  // what it may cover on the screen, clip included
        uint64_t key = 0;  // of everything above but the bounds
        bool still = false;
    };
    // A call's history, known by its object and place.
    struct Slot {
        uint64_t key = 0;
        uint32_t sameFor = 0;  // frames
        uint32_t wait = 0;
    };
    void record(Call c);
    static Call textCall(Call::Kind kind, float x, float y, float height, int align, Color color);
    void recordText(Call c, const std::string& text, float grow);
    PixelRect lookBounds(const Look& look, const Quad& q);
    // Draws the calls (indexes into calls_) onto the target, setting and clearing its clip as they need.
    void replay(const std::vector<size_t>& which);
    // The screen drawn over since it was last the layer's copy (the last frame's changing calls)
    // and what this frame's changing calls will draw over, in tiles merged into rectangles.
    const std::vector<PixelRect>& partsToRestore();

    Painter& target_;
    const uint32_t stillFrames_;
    std::vector<Call> calls_;
    bool clipped_ = false;
    PixelRect clip_;
    const GameObject* object_ = nullptr;
    uint32_t ordinal_ = 0;
    // This frame's slots and the last one's, by object and place.
    std::unordered_map<uint64_t, Slot> slots_, lastSlots_;
    std::vector<uint64_t> layerKeys_;  // the calls the layer holds, in order; empty: no layer
    std::unordered_map<const Look*, Vec2> lookReach_;  // half the box around a look's parts, look units
    std::vector<size_t> still_, moving_;
    std::vector<PixelRect> movingBounds_;
    // The last frame's movingBounds_, and whether it was drawn over the layer's copy.
    std::vector<PixelRect> lastMovingBounds_;
    bool lastFromLayer_ = false;
    std::vector<uint8_t> tiles_;
    std::vector<PixelRect> parts_;
    std::vector<uint64_t> stillKeys_;
    FrameReport report_;
};

}  // namespace kv

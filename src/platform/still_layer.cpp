/*
 * Buffers a frame's drawing calls and decides at the end how little of it has to be drawn. Each
 * drawing method fills a Call and passes it to record(), which fingerprints it and compares it
 * with the call in the same place last frame. present() then sorts the calls into still and
 * moving, brings the layer onto the screen by the cheapest way that works, and replays the moving
 * ones on top; if no way works, it replays the whole frame directly. A frame should open with
 * clear(), since the layer is used only when that is the first call and has become still.
 */
#include "platform/still_layer.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "platform/input.h"
#include "platform/object.h"

namespace kv {

namespace {

constexpr float kW = InputState::kScreenWidth;
constexpr float kH = InputState::kScreenHeight;
// Pixels around a call's box that smoothing may still touch.
constexpr float kBleed = 2;
// The screen in tiles of this many pixels square, to gather what to copy back from the layer.
constexpr int kTile = 16;
constexpr int kTileColumns = (static_cast<int>(kW) + kTile - 1) / kTile;
constexpr int kTileRows = (static_cast<int>(kH) + kTile - 1) / kTile;

// add() hashes a value's own bytes, so it suits plain values only. A string has to go through
// bytes(), or its internal pointer would be hashed instead of its text.
struct Hasher {
    uint64_t h = 1469598103934665603ull;  // 64-bit FNV-1a
    void bytes(const void* p, size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    }
    template <typename T>
    void add(const T& v) {
        bytes(&v, sizeof v);
    }
};

// Rectangles that do not meet give a width or height of 0, not a negative one.
PixelRect intersection(const PixelRect& a, const PixelRect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

// Strict comparisons: rectangles that merely share an edge do not overlap, so such neighbours do
// not force each other out of the layer.
bool overlap(const PixelRect& a, const PixelRect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

}  // namespace

void StillLayer::clear(Color background) {
    object_ = nullptr;
    // Restarting the count under no object gives the clear the same place each frame, so record()
    // can find its history.
    ordinal_ = 0;
    Call c;
    c.kind = Call::Kind::Clear;
    c.color = background;
    c.bounds = {0, 0, kW, kH};
    record(std::move(c));
}

void StillLayer::drawLook(const Look& look, const Quad& q, Color tint) {
    Call c;
    c.kind = Call::Kind::Look;
    // Kept as a pointer until present() draws it, so the look has to outlive the frame's
    // recording. Texts are copied instead.
    c.look = &look;
    c.quad = q;
    c.color = tint;
    c.bounds = lookBounds(look, q);
    record(std::move(c));
}

void StillLayer::drawText(const std::string& text, float x, float y, float height, int align, Color color,
                          float wrapWidth) {
    Call c = textCall(Call::Kind::Text, x, y, height, align, color);
    c.wrapWidth = wrapWidth;
    recordText(std::move(c), text, 0);
}

void StillLayer::drawRimmedText(const std::string& text, float x, float y, float height, int align, Color color,
                                const TextRim& rim) {
    Call c = textCall(Call::Kind::RimmedText, x, y, height, align, color);
    c.rim = rim;
    recordText(std::move(c), text, rim.pixels);
}

StillLayer::Call StillLayer::textCall(Call::Kind kind, float x, float y, float height, int align, Color color) {
    Call c;
    c.kind = kind;
    c.color = color;
    c.x = x;
    c.y = y;
    c.height = height;
    c.align = align;
    return c;
}

// A text covers its box, grown by its rim, and what smoothing touches around it.
void StillLayer::recordText(Call c, const std::string& text, float grow) {
    // Uses the call's wrapWidth, so that must be set before the call arrives here. With a rim of 3
    // pixels the box grows by 3 + 2 = 5 on each side.
    const PixelRect r = target_.textRect(text, c.x, c.y, c.height, c.align, c.wrapWidth);
    const float out = grow + kBleed;
    c.bounds = {r.x - out, r.y - out, r.w + 2 * out, r.h + 2 * out};
    c.text = text;
    record(std::move(c));
}

// Reaches the target only in replay(). It applies to the calls recorded from here on and replaces
// an earlier clip rather than narrowing it.
void StillLayer::clip(const PixelRect& r) {
    clipped_ = true;
    clip_ = r;
}

void StillLayer::clearClip() { clipped_ = false; }

PixelRect StillLayer::lookBounds(const Look& look, const Quad& q) {
    auto reach = lookReach_.find(&look);
    if (reach == lookReach_.end()) {
        // Starting from half the look's size means parts that lie inside it never shrink the box.
        Vec2 half{look.size.x / 2, look.size.y / 2};
        for (const LookPart& part : look.parts) {
            const Vec2 box = turnedBox(part);
            half.x = std::max(half.x, std::fabs(part.offset.x) + box.x / 2);
            half.y = std::max(half.y, std::fabs(part.offset.y) + box.y / 2);
        }
        reach = lookReach_.emplace(&look, half).first;
    }
    // The quad's half-axes span half the look's size; its parts may reach beyond.
    const float kx = reach->second.x / std::max(1e-6f, look.size.x / 2);
    // Example: a look 100 wide with a part reaching 70 from the centre gives kx = 1.4, so an
    // unturned quad with a half-axis of 25 gets 35 + 2 pixels to each side. The 1e-6 avoids
    // dividing by a size of zero.
    const float ky = reach->second.y / std::max(1e-6f, look.size.y / 2);
    // Adding the absolute parts of both axes gives the upright box around a turned quad.
    const float hx = std::fabs(q.exX) * kx + std::fabs(q.eyX) * ky + kBleed;
    const float hy = std::fabs(q.exY) * kx + std::fabs(q.eyY) * ky + kBleed;
    return {q.cx - hx, q.cy - hy, 2 * hx, 2 * hy};
}

void StillLayer::record(Call c) {
    c.clipped = clipped_;
    c.clipRect = clip_;
    // Cut to the clip so that hidden parts of a call neither push others out of the layer nor
    // cause tiles to be restored.
    if (c.clipped) c.bounds = intersection(c.bounds, c.clipRect);
    Hasher h;
    h.add(c.kind);
    h.add(c.look);
    h.add(c.quad);
    h.add(c.color);
    h.bytes(c.text.data(), c.text.size());
    h.add(c.text.size());
    h.add(c.x);
    h.add(c.y);
    h.add(c.height);
    h.add(c.wrapWidth);
    h.add(c.align);
    if (c.kind == Call::Kind::RimmedText) h.add(c.rim);
    h.add(c.clipped);
    // Hashed only while clipping is on, because clearClip() leaves the old rectangle in clip_ and
    // it would otherwise make equal calls look different.
    if (c.clipped) h.add(c.clipRect);
    c.key = h.h;
    Hasher place;
    place.add(object_);  // with its creation order: a new object may take a destroyed one's place in memory
    place.add(object_ ? object_->creationOrder() : 0);
    // The place depends on the order of an object's calls: one extra call at the front shifts the
    // rest, and they are compared with their neighbours' history.
    place.add(ordinal_++);
    Slot slot;
    slot.wait = stillFrames_;
    if (auto last = lastSlots_.find(place.h); last != lastSlots_.end()) {
        slot = last->second;
        if (slot.key == c.key) {
            ++slot.sameFor;
        } else {
            // Only a call that had already earned its place in the layer waits longer: 8 frames
            // become 16, then 32, up to the limit. One that changes sooner keeps its wait.
            if (slot.sameFor >= slot.wait) slot.wait = std::min(2 * slot.wait, std::max(kLongestWait, stillFrames_));
            slot.sameFor = 0;
        }
    }
    slot.key = c.key;
    // With a wait of 8, a call first seen in frame 1 becomes still in frame 9 if it does not
    // change.
    c.still = slot.sameFor >= slot.wait;
    slots_[place.h] = slot;
    calls_.push_back(std::move(c));
}

// `which` must be in ascending order to keep the frame's drawing order. The target's clip is
// removed again at the end, so it cannot cut whatever is drawn next.
void StillLayer::replay(const std::vector<size_t>& which) {
    bool clipped = false;
    for (size_t i : which) {
        const Call& c = calls_[i];
        if (c.clipped) {
            target_.clip(c.clipRect);
            clipped = true;
        } else if (clipped) {
            target_.clearClip();
            clipped = false;
        }
        switch (c.kind) {
        case Call::Kind::Clear: target_.clear(c.color); break;
        case Call::Kind::Look: target_.drawLook(*c.look, c.quad, c.color); break;
        case Call::Kind::Text: target_.drawText(c.text, c.x, c.y, c.height, c.align, c.color, c.wrapWidth); break;
        case Call::Kind::RimmedText: target_.drawRimmedText(c.text, c.x, c.y, c.height, c.align, c.color, c.rim); break;
        }
    }
    if (clipped) target_.clearClip();
}

const std::vector<PixelRect>& StillLayer::partsToRestore() {
    tiles_.assign(static_cast<size_t>(kTileColumns * kTileRows), 0);
    auto mark = [&](const PixelRect& r) {
        // Rounds outward so that a partly covered tile counts: x = 30 with width 10 marks columns
        // 1 and 2, pixels 16 to 48. Clamping keeps boxes that leave the screen inside the grid.
        const int c0 = std::max(0, static_cast<int>(std::floor(r.x / kTile)));
        const int r0 = std::max(0, static_cast<int>(std::floor(r.y / kTile)));
        const int c1 = std::min(kTileColumns, static_cast<int>(std::ceil((r.x + r.w) / kTile)));
        const int r1 = std::min(kTileRows, static_cast<int>(std::ceil((r.y + r.h) / kTile)));
        for (int row = r0; row < r1; ++row)
            for (int col = c0; col < c1; ++col) tiles_[static_cast<size_t>(row * kTileColumns + col)] = 1;
    };
    for (const PixelRect& r : lastMovingBounds_) mark(r);
    for (const PixelRect& r : movingBounds_) mark(r);
    // Runs of marked tiles along each row; a run under one just as wide in the row above
    // lengthens that one's rectangle.
    parts_.clear();
    struct Open {
        int c0, c1;
        // An index rather than a pointer, since parts_ may move its contents as it grows.
        size_t part;
    };
    std::vector<Open> above, here;
    for (int row = 0; row < kTileRows; ++row) {
        here.clear();
        for (int col = 0; col < kTileColumns;) {
            if (!tiles_[static_cast<size_t>(row * kTileColumns + col)]) {
                ++col;
                continue;
            }
            const int c0 = col;
            while (col < kTileColumns && tiles_[static_cast<size_t>(row * kTileColumns + col)]) ++col;
            // Both ends must match. A run of another width starts its own rectangle, so each
            // marked tile ends up in exactly one.
            auto same = std::find_if(above.begin(), above.end(), [&](const Open& o) { return o.c0 == c0 && o.c1 == col; });
            size_t part;
            if (same != above.end()) {
                part = same->part;
                parts_[part].h += kTile;
            } else {
                part = parts_.size();
                parts_.push_back({static_cast<float>(c0 * kTile), static_cast<float>(row * kTile),
                                  static_cast<float>((col - c0) * kTile), static_cast<float>(kTile)});
            }
            here.push_back({c0, col, part});
        }
        // Only the runs of the row just finished can be extended, so a gap of one row ends a
        // rectangle.
        std::swap(above, here);
    }
    // The last column and row of tiles reach past the screen.
    for (PixelRect& p : parts_) {
        p.w = std::min(p.w, kW - p.x);
        p.h = std::min(p.h, kH - p.y);
    }
    return parts_;
}

void StillLayer::present() {
    still_.clear();
    moving_.clear();
    movingBounds_.clear();
    stillKeys_.clear();
    for (size_t i = 0; i < calls_.size(); ++i) {
        const Call& c = calls_[i];
        bool still = c.still;
        // The layer lies beneath all moving calls, so a still call over a moving one has to be
        // drawn after it and counts as moving too. Its own bounds then join the list and can pull
        // in later calls that overlap it.
        for (size_t m = 0; still && m < movingBounds_.size(); ++m) still = !overlap(c.bounds, movingBounds_[m]);
        if (still) {
            still_.push_back(i);
            stillKeys_.push_back(c.key);
        } else {
            moving_.push_back(i);
            movingBounds_.push_back(c.bounds);
        }
    }
    report_ = {calls_.size(), 0, false, false};
    // The layer is a whole screen: it starts with the frame's clear.
    bool shown = false;
    if (!still_.empty() && still_.front() == 0 && calls_.front().kind == Call::Kind::Clear) {
        // Equal keys in equal order mean the layer already holds exactly this picture.
        if (stillKeys_ == layerKeys_) {
            // Where the screen still shows the last frame, drawn over the same layer, only what
            // changed since differs from the layer.
            if (lastFromLayer_ && target_.keepsLastFrame()) shown = report_.inParts = target_.restoreLayer(partsToRestore());
            // Copies the whole layer when restoring parts was not possible or did not succeed.
            if (!shown) shown = target_.drawLayer();
        }
        // Also reached when the keys match but the layer could not be shown; it is then drawn
        // afresh.
        if (!shown && target_.beginLayer()) {
            replay(still_);
            target_.endLayer();
            // Stored only after the layer has been drawn, so the keys describe what it really
            // holds.
            layerKeys_ = stillKeys_;
            report_.layerRedrawn = true;
            shown = target_.drawLayer();
        }
    }
    if (shown) {
        report_.fromLayer = still_.size();
        replay(moving_);
    } else {
        // Forgetting the keys makes the next frame that can use a layer draw it anew. still_ is
        // then refilled with every index from 0, so the frame is replayed in its recorded order.
        layerKeys_.clear();
        still_.resize(calls_.size());
        std::iota(still_.begin(), still_.end(), size_t{0});
        replay(still_);
    }
    lastFromLayer_ = shown;
    // This frame's moving areas are what the next one must restore; the old list is reused and
    // emptied at the next present().
    std::swap(lastMovingBounds_, movingBounds_);
    calls_.clear();
    clipped_ = false;
    // Only places drawn in this frame carry their history on. A call that skips a frame starts
    // again with the first wait.
    std::swap(slots_, lastSlots_);
    slots_.clear();
}

}  // namespace kv

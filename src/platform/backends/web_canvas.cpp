/*
 * Records drawing as one flat list of floats, each command an opcode followed by its arguments,
 * with strings kept in a second list and named by index. begin() empties both lists, while the
 * atlas, the measured widths and the layer flag carry over. A look is drawn part by part:
 * lookPartQuad places each part, which then becomes an image, text or shape command.
 */
#include "platform/backends/web_canvas.h"

#include <cmath>

#include "platform/json.h"

namespace kv::web {

namespace {
constexpr size_t kMaxMeasured = 4000;  // measured widths kept (a counting label makes new ones)
}

WebCanvas::WebCanvas(std::function<float(const std::string&)> measure) : measure_(std::move(measure)) {}

bool WebCanvas::loadAtlasIndex(const Json& doc, const std::string& file, std::string& err) {
    auto it = doc.is_object() ? doc.find("emoji") : doc.end();
    if (it == doc.end() || !it->is_object()) {
        err = file + ": expected {\"emoji\": {...}}";
        return false;
    }
    for (auto e = it->begin(); e != it->end(); ++e) {
        const Json& r = *e;
        // Width and height must be above zero because drawPart divides one by the other. Entries
        // are stored as they pass, so a bad one leaves those before it in the atlas even though
        // the load returns false.
        if (!r.is_array() || r.size() != 4 || !r[0].is_number() || !r[1].is_number() || !r[2].is_number() ||
            !r[3].is_number() || r[2].get<float>() <= 0 || r[3].get<float>() <= 0) {
            err = file + ": emoji \"" + e.key() + "\": expected [x, y, width, height] in pixels";
            return false;
        }
        atlas_[e.key()] = {r[0].get<float>(), r[1].get<float>(), r[2].get<float>(), r[3].get<float>()};
    }
    return true;
}

std::vector<std::string> WebCanvas::missingEmoji(const ArtCatalogue& catalogue) const {
    std::vector<std::string> out;
    for (const auto& [name, look] : catalogue.looks())
        for (const LookPart& part : look.parts)
            if (part.kind == LookPart::Kind::Emoji && !atlas_.count(part.emoji)) out.push_back(name + ": " + part.emoji);
    return out;
}

void WebCanvas::begin() {
    commands_.clear();
    texts_.clear();
}

void WebCanvas::op(CanvasOp code, std::initializer_list<float> args) {
    // No argument count is written, so whatever reads the list must know it from the opcode;
    // changing an op's arguments means changing its reader too.
    commands_.push_back(static_cast<float>(code));
    commands_.insert(commands_.end(), args);
}

void WebCanvas::clear(Color bg) { op(CanvasOp::Clear, {bg.r, bg.g, bg.b}); }

void WebCanvas::clip(const PixelRect& r) { op(CanvasOp::Clip, {r.x, r.y, r.w, r.h}); }

void WebCanvas::clearClip() { op(CanvasOp::Unclip, {}); }

bool WebCanvas::beginLayer() {
    op(CanvasOp::LayerBegin, {});
    return true;
}

void WebCanvas::endLayer() {
    op(CanvasOp::LayerEnd, {});
    layerDrawn_ = true;
}

bool WebCanvas::drawLayer() {
    // Until a first endLayer() there is nothing to show, and false tells the caller that no
    // command was added.
    if (layerDrawn_) op(CanvasOp::LayerShow, {});
    return layerDrawn_;
}

float WebCanvas::lineWidth(const std::string& s) {
    auto it = widths_.find(s);
    if (it != widths_.end()) return it->second;
    // The whole cache is dropped at the limit, and widths still in use are measured again on their
    // next call.
    if (widths_.size() >= kMaxMeasured) widths_.clear();
    return widths_[s] = measure_(s);
}

float WebCanvas::textWidth(const std::string& s, float height) { return lineWidth(s) * height / kCanvasTextLine; }

void WebCanvas::text(const std::string& s, float a, float b, float c, float d, float e, float f, int align, float wrap,
                     Color color) {
    // a, b is where the text's x axis lands, c, d its y axis, and e, f the origin.
    texts_.push_back(s);
    op(CanvasOp::Text, {static_cast<float>(texts_.size() - 1), a, b, c, d, e, f, static_cast<float>(align), wrap,
                        color.r, color.g, color.b, color.a});
}

void WebCanvas::drawText(const std::string& s, float x, float y, float height, int align, Color color, float wrapWidth) {
    if (s.empty() || height < 1 || color.a <= 0) return;
    const float k = height / kCanvasTextLine;
    // The wrap width is divided by k because it applies before scaling: 200 at k = 0.5 is passed
    // as 400.
    text(s, k, 0, 0, k, x, y, align, wrapWidth > 0 ? wrapWidth / k : 0, color);
}

void WebCanvas::drawLook(const Look& look, const Quad& q, Color tint) {
    for (const LookPart& part : look.parts) drawPart(part, look.size, q, tint);
}

void WebCanvas::drawPart(const LookPart& part, const Vec2& lookSize, const Quad& q, Color tint) {
    const Color c{part.color.r * tint.r, part.color.g * tint.g, part.color.b * tint.b, part.color.a * tint.a};
    // A shape with a transparent fill may still have an outline to draw.
    if (c.a <= 0 && (part.kind != LookPart::Kind::Shape || part.outline <= 0)) return;
    switch (part.kind) {
    case LookPart::Kind::Emoji: {
        auto it = atlas_.find(part.emoji);
        if (it == atlas_.end()) return;
        const AtlasRect& r = it->second;
        // In the Image command alpha comes before the colour, unlike Text and Shape.
        const Quad pq = lookPartQuad(part, lookSize, q, r.w / r.h, false);
        // The picture's rows run down: its +y is the quad's -ey.
        op(CanvasOp::Image, {r.x, r.y, r.w, r.h, pq.exX, pq.exY, -pq.eyX, -pq.eyY, pq.cx, pq.cy, c.a, c.r, c.g, c.b});
        return;
    }
    case LookPart::Kind::Text: {
        const float w = lineWidth(part.text);
        if (w <= 0) return;
        const Quad pq = lookPartQuad(part, lookSize, q, w / kCanvasTextLine, false);
        // The quad's axes are half extents, hence the 2: with w = 50 and an x axis 100 long, the
        // scale is 4 and the text spans 200, the full width.
        const float sx = 2 / w, sy = 2 / kCanvasTextLine;
        text(part.text, pq.exX * sx, pq.exY * sx, -pq.eyX * sy, -pq.eyY * sy, pq.cx, pq.cy, 0, 0, c);
        return;
    }
    case LookPart::Kind::Shape: {
        const Quad pq = lookPartQuad(part, lookSize, q, 0, false);
        const float lx = std::hypot(pq.exX, pq.exY), ly = std::hypot(pq.eyX, pq.eyY);
        // Also keeps the divisions by lx and ly below away from zero.
        if (lx < 0.05f || ly < 0.05f) return;
        // Drawn in pixels along the quad's own axes, so corners stay round and outlines even
        // whatever the proportions it is shown at.
        const float minSide = 2 * std::min(lx, ly);
        const Color o{part.outlineColor.r * tint.r, part.outlineColor.g * tint.g, part.outlineColor.b * tint.b,
                      part.outlineColor.a * tint.a};
        // Radius and outline are fractions of the shorter side: lx = 40 and ly = 10 give a minSide
        // of 20, so a radius of 0.25 becomes 5. The axes go as unit vectors, since lx and ly
        // already carry the size.
        op(CanvasOp::Shape, {static_cast<float>(part.shape), lx, ly, part.radius * minSide, part.outline * minSide,
                             pq.exX / lx, pq.exY / lx, -pq.eyX / ly, -pq.eyY / ly, pq.cx, pq.cy, c.r, c.g, c.b, c.a, o.r,
                             o.g, o.b, o.a});
        return;
    }
    }
}

}  // namespace kv::web

// The art catalogue (assets/art/looks.json, the shared looks, plus a file of each kitchen's own):
// every look and sprite name the scenes and widgets use, each drawn as colour emoji, simple shapes or short text, layered. Portable: the front ends turn
// the parts into pictures; the scene checks and tests only ask whether a name exists.
//
//   {"sortingLayers": ["Background", "Default", ...],          drawing order of the sorting layers
//    "looks": {
//      "burger":  {"emoji": "🍔"},                              one part, 1 x 1 world units
//      "plate":   {"shape": "ellipse", "size": [1.4, 0.6], "color": "#F4F4F4", "outline": 0.06, "outlineColor": "#9AA"},
//      "bunCrate": {"size": [1.2, 1], "parts": [                 several parts, drawn in order
//          {"shape": "roundrect", "radius": 0.2, "color": "#8B5A2B"},
//          {"emoji": "🍞", "size": [0.7, 0.7], "offset": [0, 0.05]}]}}}
//
// Docs: docs/art.md.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "fields.h"
#include "math.h"

namespace kv {

enum class ShapeKind { Rect, RoundRect, Ellipse };

// One drawn layer of a look. Sizes and offsets are in the look's units (world units for a renderer of
// size 1 and scale 1, where the look's own "size" gives the whole picture's extent).
struct LookPart {
    enum class Kind { Emoji, Shape, Text } kind = Kind::Shape;
    std::string emoji;        // UTF-8, may be a sequence joined with U+200D
    std::string text;         // Text parts: drawn in DejaVu Sans Bold
    ShapeKind shape = ShapeKind::Rect;
    Vec2 size{1, 1};
    Vec2 offset{0, 0};        // of the part's centre from the look's centre; y up
    Color color{1, 1, 1, 1};  // shape fill, text colour, or emoji tint
    float radius = 0.25f;     // RoundRect corner, as a fraction of the shorter side
    float outline = 0;        // outline width, as a fraction of the shorter side; 0 = none
    Color outlineColor{0, 0, 0, 1};
    float angle = 0;          // degrees, counter-clockwise
    bool flip = false;        // mirrored left to right
};

struct Look {
    std::string name;
    Vec2 size{1, 1};
    std::vector<LookPart> parts;
};

class ArtCatalogue {
public:
    // The catalogue the front ends draw from; empty until loaded.
    static ArtCatalogue& instance();

    // Reads assets/art/looks.json (or any file of that shape). Errors name the file, the look and the key.
    bool load(const std::string& file, std::string& err);
    bool loadJson(const Json& doc, const std::string& file, std::string& err);

    // Reads ROOT/art/looks.json, then each of `kitchenFiles` (paths from ROOT, or absolute), which
    // hold "looks" only. A look named in two files is an error naming both; on any error the
    // catalogue is left as it was.
    bool loadWithKitchens(const std::string& assetRoot, const std::vector<std::string>& kitchenFiles,
                          std::string& err);

    // The looks files of the registered kitchens, in registration order (each kitchen adds its own
    // at start-up, so a new kitchen edits no shared file).
    static void addKitchenFile(const std::string& file);
    static const std::vector<std::string>& kitchenFiles();

    bool has(const std::string& name) const { return looks_.count(name) > 0; }
    const Look* find(const std::string& name) const;
    const std::map<std::string, Look>& looks() const { return looks_; }

    // Position of a sorting layer in drawing order; unknown names draw with "Default".
    int sortingLayerIndex(const std::string& layer) const;
    const std::vector<std::string>& sortingLayers() const { return sortingLayers_; }

private:
    std::map<std::string, Look> looks_;
    std::vector<std::string> sortingLayers_{"Default"};
};

}  // namespace kv

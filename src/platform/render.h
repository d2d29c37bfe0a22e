// Renderers and materials as data. The front end draws them; headless runs keep them so that
// tests and dumps can read what a player would see. A look is a name in the art catalogue
// (assets/art): an emoji picture or a shape.
#pragma once
#include "fields.h"
#include "math.h"
#include "text_table.h"

namespace kv {

struct Material {
    std::string name;
    Color color;
    std::string mainTexture;  // a look name; empty = the renderer's own look
    Vec2 textureOffset;
    bool operator==(const Material& o) const {
        return name == o.name && color == o.color && mainTexture == o.mainTexture && textureOffset == o.textureOffset;
    }
};

// Materials are given by catalogue name in scene files, or inline as {"color":[..],"texture":"..",...}.
template <>
struct FieldCodec<Material> {
    static const char* typeName() { return "material"; }
    static void save(const Material& m, Json& out);
    static bool load(Material& m, const Json& j, LoadContext& ctx, std::string& err);
    static void copy(Material& d, const Material& s, const RefRemap&) { d = s; }
};

// Draws the object as its look, tinted by the material colour, in sorting layer/order.
class Renderer : public Component {
    KV_COMPONENT(Renderer)
public:
    std::string look;          // catalogue name of what is drawn
    Material material;
    Vec3 size = Vec3::one();   // drawn size in local units
    std::string sortingLayer = "Default";
    int sortingOrder = 0;
    static void bindFields(FieldBinder<Renderer>& b);

    // The look actually shown: the material's texture when it has one, else `look`.
    const std::string& shownLook() const { return material.mainTexture.empty() ? look : material.mainTexture; }
};

// A 2D picture by sprite name (the catalogue's sprite names), with its own colour.
class SpriteRenderer : public Renderer {
    KV_COMPONENT(SpriteRenderer)
public:
    std::string sprite;
    static void bindFields(FieldBinder<SpriteRenderer>& b);
};

// Text in the world (rising money, price tags). With a `key` (and `args`), `text` is that key's text in the World's
// language, as for a UILabel (text_table.h).
class TextMesh : public Component {
    KV_COMPONENT(TextMesh)
public:
    std::string text;
    TextKey key;
    std::vector<std::string> args;
    Color color{1, 1, 1, 1};
    float characterSize = 0.3f;
    // A rim around every letter, as a fraction of the line height (0: none), so the text reads on
    // any background: faces, walls, the kitchen.
    float outline = 0;
    Color outlineColor{0, 0, 0, 1};
    std::string sortingLayer = "Default";
    int sortingOrder = 10;
    static void bindFields(FieldBinder<TextMesh>& b);
    // Shows the key's text (no key: nothing) and follows the language from now on.
    void showKey(const TextKey& textKey, std::vector<std::string> textArgs = {});
    void onEnable() override;
};

}  // namespace kv

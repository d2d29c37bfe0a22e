/*
 * Tells the field system which data of renderers, sprites, materials and world text can be saved
 * and loaded by name. The bindFields functions name the members, and the Material codec turns a
 * material into JSON and back. Keyed text is passed on to the shared text helpers, which work
 * directly on the component's own key, args and text.
 */
#include "render.h"

#include "json.h"

namespace kv {

KV_REGISTER_COMPONENT(Renderer)
KV_REGISTER_DERIVED(SpriteRenderer, Renderer)
KV_REGISTER_COMPONENT(TextMesh)

void FieldCodec<Material>::save(const Material& m, Json& out) {
    // An empty name, an empty texture and a zero offset are left out. load() starts from a default
    // Material, so what is missing here comes back as that default.
    out = Json::object();
    if (!m.name.empty()) out["name"] = m.name;
    out["color"] = toJson(m.color);
    if (!m.mainTexture.empty()) out["texture"] = m.mainTexture;
    if (m.textureOffset.x != 0 || m.textureOffset.y != 0) out["offset"] = toJson(m.textureOffset);
}

bool FieldCodec<Material>::load(Material& m, const Json& j, LoadContext& ctx, std::string& err) {
    if (j.is_string()) return ctx.resolveMaterial(j.get<std::string>(), m, err);
    if (!j.is_object()) {
        err = "expected a material name or {\"color\":..,\"texture\":..,\"offset\":..}, got " + j.dump();
        return false;
    }
    // Filled aside and copied to `m` after the last key, so a bad key halfway leaves `m` as it
    // was. Keys that are not given take a new Material's values, not the ones `m` had.
    Material out;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        bool ok = true;
        if (k == "name")
            ok = FieldCodec<std::string>::load(out.name, *it, ctx, err);
        else if (k == "color")
            ok = FieldCodec<Color>::load(out.color, *it, ctx, err);
        else if (k == "texture")
            ok = FieldCodec<std::string>::load(out.mainTexture, *it, ctx, err);
        else if (k == "offset")
            ok = FieldCodec<Vec2>::load(out.textureOffset, *it, ctx, err);
        else {
            err = "unknown material key \"" + k + "\"";
            return false;
        }
        if (!ok) {
            err = "material " + k + ": " + err;
            return false;
        }
    }
    m = out;
    return true;
}

void Renderer::bindFields(FieldBinder<Renderer>& b) {
    b.field("look", &Renderer::look)
        .field("material", &Renderer::material)
        .field("size", &Renderer::size)
        .field("sortingLayer", &Renderer::sortingLayer)
        .field("sortingOrder", &Renderer::sortingOrder);
}

void SpriteRenderer::bindFields(FieldBinder<SpriteRenderer>& b) { b.field("sprite", &SpriteRenderer::sprite); }

void TextMesh::bindFields(FieldBinder<TextMesh>& b) {
    b.field("text", &TextMesh::text)
        .field("key", &TextMesh::key)
        .field("args", &TextMesh::args)
        .field("color", &TextMesh::color)
        .field("characterSize", &TextMesh::characterSize)
        .field("outline", &TextMesh::outline)
        .field("outlineColor", &TextMesh::outlineColor)
        .field("sortingLayer", &TextMesh::sortingLayer)
        .field("sortingOrder", &TextMesh::sortingOrder);
}

void TextMesh::showKey(const TextKey& textKey, std::vector<std::string> textArgs) {
    showKeyedText(key, args, text, textKey, std::move(textArgs));
}

// A key that came in through the bound fields has not been through showKey(), so its text is
// worked out here.
void TextMesh::onEnable() { applyKeyedText(key, args, text); }

}  // namespace kv

/*
 * Reads looks and sorting layers from JSON and answers lookups by name. The small readers check
 * one value each and describe a failure in err; readPart, readLook and loadJson each put their own
 * context in front, so the final message leads from the file down to the key. loadJson fills local
 * tables and stores them only when the whole document has passed, and loadWithKitchens does the
 * same with a whole catalogue. addKitchenFile keeps a list shared by the process, but
 * loadWithKitchens works from the list it is given.
 */
#include "art_catalogue.h"

#include <algorithm>

#include "assets.h"
#include "json.h"

namespace kv {

namespace {

bool readNumber(const Json& j, float& out, std::string& err) {
    if (!j.is_number()) {
        err = "expected a number, got " + j.dump();
        return false;
    }
    out = j.get<float>();
    return true;
}

bool readVec2(const Json& j, Vec2& out, std::string& err) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) {
        err = "expected [x, y], got " + j.dump();
        return false;
    }
    out = {j[0].get<float>(), j[1].get<float>()};
    return true;
}

// Gives -1 for anything that is not a hex digit, which readColor uses to refuse the string.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "#RRGGBB", "#RRGGBBAA" or [r, g, b(, a)] with components from 0 to 1.
bool readColor(const Json& j, Color& out, std::string& err) {
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
            float c[4] = {1, 1, 1, 1};
            bool ok = true;
            // i steps over the digit pairs after the '#': 0, 2, 4 and, with alpha, 6 fill c[0] to
            // c[3]. In "#FF8000" the middle pair is 8 * 16 + 0 = 128, or about 0.502. Without a
            // fourth pair alpha keeps its 1.
            for (size_t i = 0; i + 1 < s.size(); i += 2) {
                int hi = hexDigit(s[i + 1]), lo = hexDigit(s[i + 2]);
                if (hi < 0 || lo < 0) ok = false;
                else c[i / 2] = static_cast<float>(hi * 16 + lo) / 255.f;
            }
            if (ok) {
                out = {c[0], c[1], c[2], c[3]};
                return true;
            }
        }
    } else if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        float c[4] = {1, 1, 1, 1};
        bool ok = true;
        for (size_t i = 0; i < j.size(); ++i) {
            // A component outside 0 to 1 is refused, not clamped, so colours written as 0 to 255
            // are reported.
            if (!j[i].is_number() || j[i].get<float>() < 0 || j[i].get<float>() > 1) ok = false;
            else c[i] = j[i].get<float>();
        }
        if (ok) {
            out = {c[0], c[1], c[2], c[3]};
            return true;
        }
    }
    // Strings and lists that failed a check above fall through to here, as does every other JSON
    // type.
    err = "expected a colour \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a] from 0 to 1, got " + j.dump();
    return false;
}

bool readString(const Json& j, std::string& out, std::string& err) {
    if (!j.is_string() || j.get<std::string>().empty()) {
        err = "expected a non-empty string, got " + j.dump();
        return false;
    }
    out = j.get<std::string>();
    return true;
}

// The keys of one part (or of a look written as a single part, whose "size" is the look's size too).
bool readPart(const Json& j, LookPart& part, std::string& err) {
    // Counts the keys that choose what the part draws. A part with none and a part with two both
    // fail the check after the loop.
    int kinds = 0;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        if (isNoteKey(k)) continue;
        bool ok = true;
        if (k == "emoji") {
            ok = readString(*it, part.emoji, err);
            part.kind = LookPart::Kind::Emoji;
            ++kinds;
        } else if (k == "text") {
            ok = readString(*it, part.text, err);
            part.kind = LookPart::Kind::Text;
            ++kinds;
        } else if (k == "shape") {
            std::string s;
            ok = readString(*it, s, err);
            if (ok && s == "rect") part.shape = ShapeKind::Rect;
            else if (ok && s == "roundrect") part.shape = ShapeKind::RoundRect;
            else if (ok && s == "ellipse") part.shape = ShapeKind::Ellipse;
            else if (ok) {
                err = "unknown shape \"" + s + "\" (rect, roundrect or ellipse)";
                ok = false;
            }
            part.kind = LookPart::Kind::Shape;
            ++kinds;
        } else if (k == "size") {
            ok = readVec2(*it, part.size, err);
            // A size is refused when out of range, while radius and outline below are pulled into
            // range.
            if (ok && (part.size.x <= 0 || part.size.y <= 0)) {
                err = "sizes must be greater than 0";
                ok = false;
            }
        } else if (k == "offset") {
            ok = readVec2(*it, part.offset, err);
        } else if (k == "color") {
            ok = readColor(*it, part.color, err);
        } else if (k == "radius") {
            ok = readNumber(*it, part.radius, err);
            // Half of the shorter side is where two rounded corners meet, so 0.8 becomes 0.5.
            // After a failed read the value is still the earlier one, and the error is reported
            // below.
            part.radius = std::clamp(part.radius, 0.f, 0.5f);
        } else if (k == "outline") {
            ok = readNumber(*it, part.outline, err);
            part.outline = std::clamp(part.outline, 0.f, 0.5f);
        } else if (k == "outlineColor") {
            ok = readColor(*it, part.outlineColor, err);
        } else if (k == "angle") {
            ok = readNumber(*it, part.angle, err);
        } else if (k == "flip") {
            ok = it->is_boolean();
            if (ok) part.flip = it->get<bool>();
            else err = "expected true or false, got " + it->dump();
        } else {
            err = "unknown key";
            ok = false;
        }
        if (!ok) {
            // The readers above describe only the value, so the key is added here once for all of
            // them.
            err = "\"" + k + "\": " + err;
            return false;
        }
    }
    if (kinds != 1) {
        err = "needs exactly one of \"emoji\", \"shape\" or \"text\"";
        return false;
    }
    return true;
}

bool readLook(const std::string& name, const Json& j, Look& look, std::string& err) {
    look.name = name;
    if (!j.is_object()) {
        err = "expected an object, got " + j.dump();
        return false;
    }
    auto parts = j.find("parts");
    // Without "parts" the object is itself the single part, and its keys go straight to readPart.
    if (parts == j.end()) {
        LookPart part;
        if (!readPart(j, part, err)) return false;
        // Keeps the picture's extent equal to its only part; with no "size" key both stay 1 x 1.
        look.size = part.size;
        look.parts.push_back(part);
        return true;
    }
    // Drawing keys such as "color" have no effect beside "parts", so they are reported instead of
    // ignored. Parts cannot nest either, because readPart refuses "parts" as an unknown key.
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        if (isNoteKey(k) || k == "parts") continue;
        if (k == "size") {
            if (!readVec2(*it, look.size, err)) {
                err = "\"size\": " + err;
                return false;
            }
        } else {
            err = "\"" + k + "\": unknown key next to \"parts\" (only \"size\" and \"parts\")";
            return false;
        }
    }
    if (!parts->is_array() || parts->empty()) {
        err = "\"parts\": expected a non-empty list of parts";
        return false;
    }
    for (size_t i = 0; i < parts->size(); ++i) {
        LookPart part;
        if (!(*parts)[i].is_object()) {
            err = "parts[" + std::to_string(i) + "]: expected an object";
            return false;
        }
        if (!readPart((*parts)[i], part, err)) {
            err = "parts[" + std::to_string(i) + "]: " + err;
            return false;
        }
        // The order of the list is kept because it is the drawing order.
        look.parts.push_back(part);
    }
    return true;
}

}  // namespace

ArtCatalogue& ArtCatalogue::instance() {
    static ArtCatalogue c;
    return c;
}

// Null for an unknown name. The pointer leads into this catalogue's own table, so do not keep it
// across a load, which replaces that table.
const Look* ArtCatalogue::find(const std::string& name) const {
    auto it = looks_.find(name);
    return it == looks_.end() ? nullptr : &it->second;
}

// Tries the exact name first, then "Default". With Background, Default, Front an unknown name
// gives 1, not 0, so it does not fall behind the background.
int ArtCatalogue::sortingLayerIndex(const std::string& layer) const {
    for (size_t i = 0; i < sortingLayers_.size(); ++i)
        if (sortingLayers_[i] == layer) return static_cast<int>(i);
    for (size_t i = 0; i < sortingLayers_.size(); ++i)
        if (sortingLayers_[i] == "Default") return static_cast<int>(i);
    return 0;
}

bool ArtCatalogue::load(const std::string& file, std::string& err) {
    Json doc;
    if (!readJsonFile(file, doc, err)) return false;
    return loadJson(doc, file, err);
}

bool ArtCatalogue::loadJson(const Json& doc, const std::string& file, std::string& err) {
    if (!doc.is_object()) {
        err = file + ": expected an object with \"looks\"";
        return false;
    }
    std::map<std::string, Look> looks;
    // Used when the document has no "sortingLayers". Layers from an earlier load are not carried
    // over.
    std::vector<std::string> layers{"Default"};
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const std::string& k = it.key();
        if (isNoteKey(k)) continue;
        if (k == "sortingLayers") {
            // Drops the preset entry, so the order comes from the document alone. "Default" must
            // then be listed, since sortingLayerIndex falls back on it.
            layers.clear();
            if (!it->is_array()) {
                err = file + ": \"sortingLayers\": expected a list of names";
                return false;
            }
            for (const Json& l : *it) {
                std::string name, why;
                if (!readString(l, name, why)) {
                    err = file + ": \"sortingLayers\": " + why;
                    return false;
                }
                layers.push_back(name);
            }
            if (std::find(layers.begin(), layers.end(), "Default") == layers.end()) {
                err = file + ": \"sortingLayers\": must list \"Default\"";
                return false;
            }
        } else if (k == "looks") {
            if (!it->is_object()) {
                err = file + ": \"looks\": expected an object of looks by name";
                return false;
            }
            for (auto l = it->begin(); l != it->end(); ++l) {
                if (isNoteKey(l.key())) continue;
                Look look;
                std::string why;
                if (!readLook(l.key(), *l, look, why)) {
                    err = file + ": look \"" + l.key() + "\": " + why;
                    return false;
                }
                looks[l.key()] = look;
            }
        } else {
            err = file + ": unknown key \"" + k + "\" (\"sortingLayers\", \"looks\")";
            return false;
        }
    }
    // Nothing in the catalogue changes before this point, so each failing return above leaves the
    // previous looks and layers in place.
    looks_ = std::move(looks);
    sortingLayers_ = std::move(layers);
    return true;
}

namespace {
// A static inside a function is made on the first call, so a file registered during static
// initialisation finds the list ready, whatever order the sources start in.
std::vector<std::string>& registeredKitchenFiles() {
    static std::vector<std::string> files;
    return files;
}
}  // namespace

void ArtCatalogue::addKitchenFile(const std::string& file) { registeredKitchenFiles().push_back(file); }

const std::vector<std::string>& ArtCatalogue::kitchenFiles() { return registeredKitchenFiles(); }

bool ArtCatalogue::loadWithKitchens(const std::string& assetRoot, const std::vector<std::string>& kitchenFiles,
                                    std::string& err) {
    const std::string sharedFile = assetRoot + "/art/looks.json";
    // Everything is gathered here and moved into this object at the end; an early return discards
    // it.
    ArtCatalogue all;
    if (!all.load(sharedFile, err)) return false;
    // Remembers which file each look came from, so that a clash can name both.
    std::map<std::string, std::string> fileOf;
    for (const auto& entry : all.looks_) fileOf.emplace(entry.first, sharedFile);
    for (const std::string& f : kitchenFiles) {
        // "art/a.json" under the root "assets" becomes "assets/art/a.json"; a leading slash leaves
        // the path alone.
        const std::string path = !f.empty() && f[0] == '/' ? f : assetRoot + "/" + f;
        Json doc;
        if (!readJsonFile(path, doc, err)) return false;
        // Checked before loadJson, which accepts this key. Only looks are merged below, so a
        // kitchen's layers would otherwise vanish without a message.
        if (doc.is_object() && doc.contains("sortingLayers")) {
            err = path + ": \"sortingLayers\" belong to " + sharedFile + " only";
            return false;
        }
        ArtCatalogue kitchen;
        if (!kitchen.loadJson(doc, path, err)) return false;
        for (auto& entry : kitchen.looks_) {
            // emplace does not overwrite: for a name already present, added is false and at points
            // to the entry with the first file.
            const auto [at, added] = fileOf.emplace(entry.first, path);
            if (!added) {
                err = path + ": look \"" + entry.first + "\" is also in " + at->second;
                return false;
            }
            all.looks_.emplace(entry.first, std::move(entry.second));
        }
    }
    *this = std::move(all);
    return true;
}

}  // namespace kv

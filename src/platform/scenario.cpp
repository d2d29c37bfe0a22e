/*
 * Reads a text script into a list of commands and then plays them on a World, stopping at the
 * first one that fails. A line is split into words, the words pick an entry of the command table,
 * that entry's parse function fills a ScenarioCommand, and its run function gets the same command
 * back later. The whole script is parsed before anything runs, but targets and paths are looked up
 * in the scene when their command runs. Pointer and key commands queue input events and then step
 * the World a frame, while `expect` reads a path as JSON and compares it with some tolerance for
 * rounding.
 */
#include "scenario.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <ostream>
#include <sstream>

#include "assets.h"
#include "audio.h"
#include "physics.h"
#include "state_dump.h"
#include "text_table.h"
#include "world.h"

namespace kv {

// ---- screen points

namespace {
// A static inside a function is made at the first call, so a provider can be added even while
// other files' globals are still being initialised.
std::vector<ScreenRectProvider>& rectProviders() {
    static std::vector<ScreenRectProvider> providers;
    return providers;
}
// Empty until setPictureWriter() is called; runScreenshot() tests for that before using it.
PictureWriter& pictureWriter() {
    static PictureWriter writer;
    return writer;
}
}  // namespace

void addScreenRectProvider(ScreenRectProvider provider) { rectProviders().push_back(std::move(provider)); }
void setPictureWriter(PictureWriter writer) { pictureWriter() = std::move(writer); }

bool worldToScreen(const Vec3& world, Vec2& out, std::string& err) {
    Camera* cam = Camera::main();
    if (!cam) {
        err = "there is no main camera (an active object tagged \"MainCamera\" with a Camera) to turn world "
              "points into screen points";
        return false;
    }
    // The depth in z is dropped, since a pointer event has a place on the screen and nothing more.
    // `out` is left alone when there is no camera.
    Vec3 s = cam->worldToScreenPoint(world);
    out = {s.x, s.y};
    return true;
}

bool screenPointOf(const GameObject& g, Vec2& out, std::string& err) {
    ScreenRect rect;
    // Providers are asked in the order they were added, and the first that knows the object
    // decides. What none of them knows is taken as a thing in the world and goes through the main
    // camera.
    for (const ScreenRectProvider& p : rectProviders()) {
        if (p(g, rect)) {
            out = rect.centre();
            return true;
        }
    }
    // The box's centre is preferred to the object's position because a collider may be set off
    // from its object: a press at the object's origin could then miss the box.
    if (const BoxCollider* box = g.getComponent<BoxCollider>()) return worldToScreen(box->worldCenter(), out, err);
    return worldToScreen(g.transform.position(), out, err);
}

// ---- values

namespace {
std::string trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r\n");
    // Nothing but blanks. Past this test the search from the end must find a character too, so `b`
    // needs no test of its own.
    if (a == std::string::npos) return "";
    size_t b = s.find_last_not_of(" \t\r\n");
    return s.substr(a, b - a + 1);
}

// Reads a double-quoted string starting at s[pos] (\" and \\ are escapes); pos ends past the quote.
bool readQuoted(const std::string& s, size_t& pos, std::string& out, std::string& err) {
    out.clear();
    for (size_t i = pos + 1; i < s.size(); ++i) {
        // The character after a backslash is taken as it stands, whatever it is, so \n gives the
        // letter n and not a line break. A backslash at the very end has nothing to escape and is
        // kept, and the string then counts as unterminated.
        if (s[i] == '\\' && i + 1 < s.size()) {
            out += s[++i];
        } else if (s[i] == '"') {
            pos = i + 1;
            return true;
        } else {
            out += s[i];
        }
    }
    // `pos` has not moved from the opening quote, so the message shows the string from its start.
    err = "unterminated string " + s.substr(pos);
    return false;
}

// The first character is tested because strtod also reads words such as nan and infinity, which
// must stay plain strings here. "-inf" gets past this test and is refused further down as not
// finite.
bool parseNumber(const std::string& s, Json& out) {
    if (s.empty() || !(std::isdigit(static_cast<unsigned char>(s[0])) || s[0] == '-' || s[0] == '+' || s[0] == '.'))
        return false;
    char* end = nullptr;
    errno = 0;
    long long i = std::strtoll(s.c_str(), &end, 10);
    // Whole numbers are tried first so that 12 stays an integer in the JSON, which `set store KEY
    // int` asks for. "1.5" stops strtoll at the point, and a number too long for a long long sets
    // errno; both go on to be read as a double.
    if (*end == '\0' && errno == 0) {
        out = i;
        return true;
    }
    double d = std::strtod(s.c_str(), &end);
    if (*end != '\0' || !std::isfinite(d)) return false;
    out = d;
    return true;
}

// The elements of "[a, b, ...]" split at top-level commas (commas in strings and inner lists stay).
bool splitList(const std::string& inner, std::vector<std::string>& parts, std::string& err) {
    int depth = 0;
    bool inString = false;
    std::string cur;
    for (size_t i = 0; i < inner.size(); ++i) {
        char ch = inner[i];
        if (inString) {
            if (ch == '\\' && i + 1 < inner.size()) {
                // The backslash is kept, unlike in readQuoted(), because each part is parsed again
                // as a value and its escapes are undone there. Skipping the escaped character here
                // keeps a \" from ending the string.
                cur += ch;
                ch = inner[++i];
            } else if (ch == '"') {
                inString = false;
            }
        } else if (ch == '"') {
            inString = true;
        } else if (ch == '[') {
            ++depth;
        } else if (ch == ']') {
            --depth;
        } else if (ch == ',' && depth == 0) {
            parts.push_back(cur);
            cur.clear();
            continue;
        }
        cur += ch;
    }
    if (inString || depth != 0) {
        err = "unbalanced list [" + inner + "]";
        return false;
    }
    // "[]" gives no parts at all. "[1,]" gives "1" and an empty part, which parseScriptValue()
    // then refuses as a missing value instead of silently dropping it.
    if (!trim(cur).empty() || !parts.empty()) parts.push_back(cur);
    return true;
}
}  // namespace

// The first character decides between a string, a list and the rest; then come true, false and
// null, then numbers, and what is left is a bare word taken as a string. So 12 is a number, "12"
// in quotes is a string, and Door needs no quotes.
bool parseScriptValue(const std::string& raw, Json& out, std::string& err) {
    std::string text = trim(raw);
    if (text.empty()) {
        err = "missing value";
        return false;
    }
    if (text[0] == '"') {
        size_t pos = 0;
        std::string s;
        if (!readQuoted(text, pos, s, err)) return false;
        // The quote must close at the end of the value: "a"b is an error, not the string a.
        if (pos != text.size()) {
            err = "unexpected text after the string: " + text.substr(pos);
            return false;
        }
        out = s;
        return true;
    }
    if (text[0] == '[') {
        if (text.back() != ']') {
            err = "a list must end with ]: " + text;
            return false;
        }
        std::vector<std::string> parts;
        if (!splitList(text.substr(1, text.size() - 2), parts, err)) return false;
        out = Json::array();
        for (const std::string& p : parts) {
            Json e;
            if (!parseScriptValue(p, e, err)) {
                // Each list adds its own text in front, so an error deep in nested lists tells the
                // way down to the bad element.
                err = "in list " + text + ": " + err;
                return false;
            }
            out.push_back(std::move(e));
        }
        return true;
    }
    if (text == "true" || text == "false") {
        out = text == "true";
        return true;
    }
    if (text == "null") {
        out = nullptr;
        return true;
    }
    if (parseNumber(text, out)) return true;
    // A bare word may not hold blanks, quotes, commas or brackets. This catches a forgotten quote
    // or bracket, as in `1, 2]`, which would otherwise pass as a string.
    if (text.find_first_of(" \t\"[],") != std::string::npos) {
        err = "cannot read the value " + text + " (quote strings that hold spaces, commas or brackets)";
        return false;
    }
    out = text;
    return true;
}

namespace {
// The two limits meet at 400, where 2.5e-7 * 400 = 1e-4. Below that the fixed limit is the wider
// one; at 1000000 the relative one allows 0.25. The fixed limit is a hair over 1e-4 so that a
// difference of 1e-4 still counts after rounding.
bool numbersEqual(double a, double b) {
    double diff = std::fabs(a - b);
    // 1e-4 absolute; large values stored as floats are only that precise relatively.
    return diff <= 1.0000001e-4 || diff <= 2.5e-7 * std::fmax(std::fabs(a), std::fabs(b));
}

bool valuesEqual(const Json& a, const Json& b) {
    // Compared as doubles whatever their JSON types, so 3 equals 3.0. Arrays and objects come back
    // here for their members, which gives positions like [1, 2, 0] the same tolerance per
    // coordinate.
    if (a.is_number() && b.is_number()) return numbersEqual(a.get<double>(), b.get<double>());
    if (a.is_array() && b.is_array()) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (!valuesEqual(a[i], b[i])) return false;
        return true;
    }
    if (a.is_object() && b.is_object()) {
        // With equal sizes, finding each key of `a` in `b` is enough to show that both hold the
        // same keys.
        if (a.size() != b.size()) return false;
        for (auto it = a.begin(); it != a.end(); ++it)
            if (!b.contains(it.key()) || !valuesEqual(*it, b[it.key()])) return false;
        return true;
    }
    // Strings, booleans and nulls end here, and so do values of different kinds, which are
    // unequal: the string "1" is not the number 1.
    return a.type() == b.type() && a == b;
}
}  // namespace

bool compareScriptValues(const Json& actual, CompareOp op, const Json& expected) {
    switch (op) {
    case CompareOp::Equal: return valuesEqual(actual, expected);
    // A path that leads nowhere reads as null, so != holds for it against a value other than null,
    // and `== null` can be used to check that something is absent.
    case CompareOp::NotEqual: return !valuesEqual(actual, expected);
    case CompareOp::Contains:
        // In a string, a piece of it is enough. In an array an element must equal the value as a
        // whole, so ["apple"] does not contain "app". Other kinds contain nothing.
        if (actual.is_string() && expected.is_string())
            return actual.get<std::string>().find(expected.get<std::string>()) != std::string::npos;
        if (actual.is_array()) {
            for (const Json& e : actual)
                if (valuesEqual(e, expected)) return true;
        }
        return false;
    default: break;
    }
    // The actual value may be null or text, since the parser can check the expected side alone. An
    // ordering then fails instead of throwing in get<double>().
    if (!actual.is_number() || !expected.is_number()) return false;
    double a = actual.get<double>(), b = expected.get<double>();
    // Values within the tolerance are equal for the orderings too, so that they agree with ==.
    // 10.00005 against 10 differs by 0.00005: it is >= and <= but neither > nor <.
    bool eq = numbersEqual(a, b);
    switch (op) {
    case CompareOp::Less: return a < b && !eq;
    case CompareOp::LessEqual: return a < b || eq;
    case CompareOp::Greater: return a > b && !eq;
    case CompareOp::GreaterEqual: return a > b || eq;
    default: return false;
    }
}

// ---- reading paths

namespace {
// The index-th object matching the selector among active objects in scene order; for paths, when
// none is active, among all scene objects.
GameObject* pick(World& w, const Selector& s, bool orInactive) {
    auto matches = [&](const GameObject* g) { return s.by == Selector::By::Name ? g->name == s.key : g->tag == s.key; };
    std::vector<GameObject*> all = w.sceneObjects();
    // `n` goes down just for objects that pass the tests before it, because && stops at the first
    // false. With index 2 two matches are passed over and the third is returned.
    int n = s.index;
    for (GameObject* g : all)
        if (g->activeInHierarchy() && matches(g) && n-- == 0) return g;
    if (!orInactive) return nullptr;
    // The first pass has used up part of `n`, so the count starts anew. This pass counts active
    // and inactive matches together: with one active and one inactive object of a tag, [1] is
    // whichever of the two comes second in the scene.
    n = s.index;
    for (GameObject* g : all)
        if (matches(g) && n-- == 0) return g;
    return nullptr;
}

Component* componentOf(const GameObject& g, const ClassInfo& cls) {
    // isA() also accepts derived classes, so a path that names Renderer finds a SpriteRenderer. Of
    // several, the first in the object's list is taken.
    for (const auto& c : g.components())
        if (c->classInfo().isA(cls)) return c.get();
    return nullptr;
}
}  // namespace

// Something that is not there is no error: the result is null, and `note` says why, for the log of
// a failed expect. The first switch handles the paths that need no object; the others share the
// lookup after it.
Json readScenarioPath(World& w, const ScenarioPath& p, std::string* note) {
    using K = ScenarioPath::Kind;
    auto missing = [&](const std::string& why) {
        if (note) *note = why;
        return Json(nullptr);
    };
    switch (p.kind) {
    case K::Scene: return w.activeScene();
    case K::Frame: return w.time().frameCount;
    case K::Time: return w.time().time;
    case K::Store: {
        std::optional<StoreEntry> e = w.store().entry(p.key);
        return e ? storeValue(*e) : missing("the store has no key \"" + p.key + "\"");
    }
    // A static belongs to no component, hence the null instance; runSetStatic() loads with null in
    // the same way.
    case K::Static: return tidyNumbers(p.field->save(nullptr));
    case K::CountTag: return w.findAllWithTag(p.key).size();
    case K::CountName: return w.findAllNamed(p.key).size();
    case K::Exists: return w.find(p.key) != nullptr;
    case K::Untranslated: return untranslatedTexts(w);
    default: break;
    }
    // Inactive objects are accepted here, or `.active` could not be read as false. Targets of
    // presses are stricter, see resolveTarget().
    GameObject* g = pick(w, p.object, true);
    if (!g) return missing("there is no object " + p.object.text);
    switch (p.kind) {
    case K::Active: return g->activeInHierarchy();
    case K::Tag: return g->tag.str();
    case K::Name: return g->name;
    case K::Position: return tidyNumbers(toJson(g->transform.position()));
    default: break;
    }
    Component* c = componentOf(*g, *p.cls);
    if (!c) return missing(p.object.text + " has no " + p.cls->name);
    // A null field stands for the component's own enabled switch; parsePath() lets it through for
    // the word "enabled" and nothing else.
    if (!p.field) return c->enabled();
    return tidyNumbers(p.field->save(c));
}

// ---- parsing

namespace {
// `text` is an exact copy of the line from `start`, with quotes and escapes still in it.
// CommandWords::rest() relies on this when it works out where the last word ends from its start
// and length.
struct Token {
    std::string text;
    size_t start = 0;
};

// Splits a line at blanks; a double-quoted part (which may hold blanks) stays inside its token;
// `#` outside quotes starts a comment.
bool tokenize(const std::string& line, std::vector<Token>& out, std::string& err) {
    size_t i = 0;
    while (i < line.size()) {
        char ch = line[i];
        if (ch == ' ' || ch == '\t' || ch == '\r') {
            ++i;
            continue;
        }
        // Reached between words, and also right after a word that a # has cut short: `frames 3#x`
        // gives the words frames and 3.
        if (ch == '#') break;
        Token t;
        t.start = i;
        bool inString = false;
        for (; i < line.size(); ++i) {
            ch = line[i];
            if (inString) {
                // Takes the escaped character along, so that a \" inside the string does not end
                // it.
                if (ch == '\\' && i + 1 < line.size()) {
                    t.text += ch;
                    ch = line[++i];
                } else if (ch == '"') {
                    inString = false;
                }
            } else if (ch == '"') {
                // A quote may open in the middle of a word, which keeps @"Big Door".active
                // together as one word.
                inString = true;
            } else if (ch == ' ' || ch == '\t' || ch == '\r' || ch == '#') {
                break;
            }
            t.text += ch;
        }
        if (inString) {
            err = "unterminated string " + line.substr(t.start);
            return false;
        }
        out.push_back(std::move(t));
    }
    return true;
}

// The number must fill the whole string and lie within both limits. `out` is written even when the
// answer is false, so it means nothing then.
bool parseWhole(const std::string& s, long long& out, long long min, long long max) {
    // Needed because strtoll on an empty string stops at its end at once with no error, and it
    // would pass as 0.
    if (s.empty()) return false;
    char* end = nullptr;
    errno = 0;
    out = std::strtoll(s.c_str(), &end, 10);
    return *end == '\0' && errno == 0 && out >= min && out <= max;
}

bool parseReal(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    // A number too large for a double comes back as infinity, and strtod reads words like inf and
    // nan; isfinite() refuses them all.
    return *end == '\0' && std::isfinite(out);
}

// Positions are floats in the engine: a coordinate beyond a float's range would arrive as infinity.
bool parseCoordinate(const std::string& s, double& out) {
    return parseReal(s, out) && std::fabs(out) <= std::numeric_limits<float>::max();
}

// `frames` and `wait` share one limit: a run of at most this many frames (an hour and a half at the
// highest frame rate), so a typo cannot keep a test busy for days.
constexpr long long kLongestRunFrames = 324000;
// 324000 / 60 = 5400 seconds. A game at 50 frames per second reaches that after 270000 frames, so
// `wait` keeps within the frame limit at 60 or fewer.
constexpr double kLongestRunSeconds = kLongestRunFrames / 60.0;

// A name or tag: quoted, or running up to one of the stop characters.
bool readKey(const std::string& s, size_t& pos, const char* stops, std::string& out, std::string& err) {
    // Stop characters do not count inside quotes: @"a.b".active means an object named a.b, while
    // @a.b would end the name at the point.
    if (pos < s.size() && s[pos] == '"') return readQuoted(s, pos, out, err);
    size_t end = s.find_first_of(stops, pos);
    if (end == std::string::npos) end = s.size();
    out = s.substr(pos, end - pos);
    pos = end;
    return true;
}

// A selector at s[pos] == '@'; pos ends past it.
bool parseSelector(const std::string& s, size_t& pos, Selector& out, std::string& err) {
    size_t begin = pos++;
    static const std::string tagPrefix = "tag:";
    // Tested before names, so an object whose name itself begins with tag: has to be written in
    // quotes.
    if (s.compare(pos, tagPrefix.size(), tagPrefix) == 0) {
        out.by = Selector::By::Tag;
        pos += tagPrefix.size();
        // A tag ends at a point or at its index. In @tag:Coin[2].position the key is Coin, the
        // index 2, and `pos` ends on the point before position.
        if (!readKey(s, pos, ".[", out.key, err)) return false;
        if (pos < s.size() && s[pos] == '[') {
            size_t close = s.find(']', pos);
            long long n = 0;
            if (close == std::string::npos || !parseWhole(s.substr(pos + 1, close - pos - 1), n, 0, 1000000)) {
                err = "bad selector " + s.substr(begin) + " (the index is written [N], N from 0)";
                return false;
            }
            out.index = static_cast<int>(n);
            pos = close + 1;
        }
    } else {
        out.by = Selector::By::Name;
        // Names have no index, so a bracket belongs to the name: @Crate[1] looks for an object
        // called Crate[1].
        if (!readKey(s, pos, ".", out.key, err)) return false;
    }
    if (out.key.empty()) {
        err = "bad selector " + s.substr(begin) + " (expected @NAME, @tag:TAG or @tag:TAG[N])";
        return false;
    }
    // The selector alone, without the member that may follow, as the messages about missing
    // objects show it.
    out.text = s.substr(begin, pos - begin);
    return true;
}

bool parseTarget(const std::string& s, Target& out, std::string& err) {
    out.text = s;
    if (!s.empty() && s[0] == '@') {
        size_t pos = 0;
        Selector sel;
        if (!parseSelector(s, pos, sel, err)) return false;
        // A target is an object and not one of its values, so @Door.position is refused here
        // although it is a good path.
        if (pos != s.size()) {
            err = "bad target " + s + " (unexpected \"" + s.substr(pos) + "\" after the selector)";
            return false;
        }
        out.object = sel;
        return true;
    }
    // Split at the first comma: "1.5,-2" gives x 1.5 and y -2. A third coordinate stays in the
    // second half and makes it unreadable. The point may not hold blanks, because the line has
    // already been split at them.
    size_t comma = s.find(',');
    double x = 0, y = 0;
    if (comma == std::string::npos || !parseCoordinate(s.substr(0, comma), x) ||
        !parseCoordinate(s.substr(comma + 1), y)) {
        err = "bad target " + s + " (expected @NAME, @tag:TAG, @tag:TAG[N] or X,Y world coordinates)";
        return false;
    }
    out.world = {static_cast<float>(x), static_cast<float>(y), 0};
    return true;
}

bool unquotedKey(const std::string& s, std::string& out, std::string& err) {
    size_t pos = 0;
    // With no stop characters an unquoted key runs to the end of the string, points and brackets
    // included.
    if (!readKey(s, pos, "", out, err)) return false;
    // Can happen after a closing quote, as in "a"b.
    if (pos != s.size()) {
        err = "unexpected text after " + s.substr(0, pos);
        return false;
    }
    return true;
}

// CLASS.FIELD of a registered static.
bool parseStaticField(const std::string& s, ScenarioPath& out, std::string& err) {
    size_t dot = s.find('.');
    // Without a point `dot` is npos and the whole text is the class name; the field is then empty
    // and is reported as unknown below, unless the class is already.
    std::string cls = s.substr(0, dot);
    out.cls = ClassRegistry::instance().find(cls);
    if (!out.cls) {
        err = "unknown class \"" + cls + "\"";
        return false;
    }
    std::string field = dot == std::string::npos ? "" : s.substr(dot + 1);
    out.field = out.cls->staticField(field);
    if (!out.field) {
        err = "class " + cls + " has no static field \"" + field + "\"";
        return false;
    }
    return true;
}

// Tries the fixed words, then the prefixes, then an @ selector with a member after it. Classes and
// fields are looked up now, so a misspelt one stops the script before it runs; whether the object
// exists is left to readScenarioPath().
bool parsePath(const std::string& s, ScenarioPath& out, std::string& err) {
    using K = ScenarioPath::Kind;
    out.text = s;
    // Sets the kind when the prefix fits and leaves `out` alone otherwise, so the tests below can
    // be made one after another.
    auto prefixed = [&](const char* prefix, K kind) {
        size_t n = std::strlen(prefix);
        if (s.compare(0, n, prefix) != 0) return false;
        out.kind = kind;
        return true;
    };
    auto keyAfter = [&](const char* prefix) {
        if (!unquotedKey(s.substr(std::strlen(prefix)), out.key, err)) return false;
        if (out.key.empty()) {
            err = std::string("missing name after ") + prefix;
            return false;
        }
        return true;
    };
    if (s == "scene") return out.kind = K::Scene, true;
    if (s == "frame") return out.kind = K::Frame, true;
    if (s == "time") return out.kind = K::Time, true;
    if (s == "untranslated") return out.kind = K::Untranslated, true;
    if (prefixed("store:", K::Store)) return keyAfter("store:");
    // 7 is the length of "static:".
    if (prefixed("static:", K::Static)) return parseStaticField(s.substr(7), out, err);
    if (prefixed("count:tag:", K::CountTag)) return keyAfter("count:tag:");
    if (prefixed("count:name:", K::CountName)) return keyAfter("count:name:");
    if (prefixed("exists:", K::Exists)) return keyAfter("exists:");
    if (s.empty() || s[0] != '@') {
        err = "unknown path \"" + s + "\"";
        return false;
    }
    size_t pos = 0;
    if (!parseSelector(s, pos, out.object, err)) return false;
    if (pos >= s.size() || s[pos] != '.') {
        err = "path " + s + " needs .active, .tag, .name, .position or .COMPONENT.FIELD after the selector";
        return false;
    }
    std::string member = s.substr(pos + 1);
    size_t dot = member.find('.');
    // One word after the selector is a value of the object itself. Two are a component and its
    // field: @Door.Renderer.look gives the class Renderer and the field look.
    if (dot == std::string::npos) {
        if (member == "active") return out.kind = K::Active, true;
        if (member == "tag") return out.kind = K::Tag, true;
        if (member == "name") return out.kind = K::Name, true;
        if (member == "position") return out.kind = K::Position, true;
        err = "path " + s + ": \"" + member + "\" is not active, tag, name, position or COMPONENT.FIELD";
        return false;
    }
    out.kind = K::Field;
    std::string cls = member.substr(0, dot), field = member.substr(dot + 1);
    out.cls = ClassRegistry::instance().find(cls);
    if (!out.cls) {
        err = "unknown component \"" + cls + "\" in path " + s;
        return false;
    }
    out.field = out.cls->field(field);
    // "enabled" may stay without a field, and a null field is then read as the switch. A class
    // that declares a field of that name gets its own field, because the lookup comes first.
    if (!out.field && field != "enabled") {
        err = "component " + cls + " has no field \"" + field + "\" (in path " + s + ")";
        return false;
    }
    return true;
}

bool parseOp(const std::string& s, CompareOp& op) {
    static const std::pair<const char*, CompareOp> ops[] = {
        {"==", CompareOp::Equal},      {"!=", CompareOp::NotEqual},     {"<", CompareOp::Less},
        {"<=", CompareOp::LessEqual},  {">", CompareOp::Greater},       {">=", CompareOp::GreaterEqual},
        {"contains", CompareOp::Contains}};
    for (const auto& [text, value] : ops)
        if (s == text) {
            op = value;
            return true;
        }
    return false;
}

}  // namespace

// ---- the commands
//
// Every command is one entry of the table below: its name (one word, or two for the `set` family),
// its form (printed by the help and by a line with too few or too many words), what it does, how a
// line of it is read and how it runs. The parser and the runner only look commands up there.

namespace {
// A line being read into a command: its words, t[0] the command's first word.
struct CommandWords {
    // References to parseCommand()'s own arguments, so this object must not outlive that call.
    const std::string& line;
    const std::vector<Token>& t;
    ScenarioCommand& c;
    std::string& err;

    size_t size() const { return t.size(); }
    // The index counts the command's name too, so the arguments begin at 1, and at 2 for the `set`
    // commands. There is no range check here: parseCommand() has checked the number of words
    // before a parse function runs.
    const std::string& operator[](size_t i) const { return t[i].text; }

    bool target(size_t i) {
        c.targets.emplace_back();
        return parseTarget(t[i].text, c.targets.back(), err);
    }
    // An optional count of steps at word i.
    bool steps(size_t i, const char* what) {
        // A line that leaves the count out keeps the one the command was made with.
        if (i >= t.size()) return true;
        // At least 1, because the last step of a move is the one that reaches the target.
        if (!parseWhole(t[i].text, c.count, 1, kLongestRunFrames)) {
            err = std::string(what) + " must be a whole number of at least 1, not " + t[i].text;
            return false;
        }
        return true;
    }
    // The raw text from word i to the end of the last word (so lists may hold blanks).
    std::string rest(size_t i) const {
        // `expect @A.position == [1, 2, 0]` has six words, and rest(3) is "[1, 2, 0]" with its
        // blanks. A comment at the end of the line is not part of it, since tokenize() stops
        // there.
        return i < t.size() ? line.substr(t[i].start, t.back().start + t.back().text.size() - t[i].start)
                            : std::string();
    }
    bool choice(size_t i, std::initializer_list<const char*> words) {
        for (const char* w : words)
            if (t[i].text == w) {
                // The run functions tell the variants apart by this word.
                c.word = w;
                return true;
            }
        std::string all;
        for (const char* w : words) all += std::string(all.empty() ? "" : "|") + w;
        err = "expected " + all + ", not " + t[i].text;
        return false;
    }
    bool key(size_t i, std::string& out) { return unquotedKey(t[i].text, out, err); }
};
}  // namespace

// ---- running

namespace {
// References, sounds and materials for `set static`: objects by name or path, templates, the sound
// and material catalogues.
class ScriptLoadContext : public LoadContext {
public:
    ScriptLoadContext(World& w, const Assets* assets) : world_(w), assets_(assets) {}
    ObjectRef resolveObject(const std::string& ref, std::string& err) override {
        static const std::string templatePrefix = "template:";
        if (ref.compare(0, templatePrefix.size(), templatePrefix) == 0) {
            if (GameObject* t = world_.findTemplate(ref.substr(templatePrefix.size()))) return t->ref();
            err = "there is no template \"" + ref.substr(templatePrefix.size()) + "\"";
            return {};
        }
        // With a slash, the part before it must name an object without a parent and the rest is
        // looked up below it. If that fails the search goes on, so a second root of the same name
        // gets its turn. Inactive objects are not passed over here.
        size_t slash = ref.find('/');
        for (GameObject* g : world_.sceneObjects()) {
            if (slash == std::string::npos && g->name == ref) return g->ref();
            if (slash != std::string::npos && !g->transform.parent() && g->name == ref.substr(0, slash))
                if (GameObject* c = g->transform.find(ref.substr(slash + 1))) return c->ref();
        }
        err = "there is no object \"" + ref + "\"";
        return {};
    }
    bool resolveMaterial(const std::string& name, Material& out, std::string& err) override {
        // Without a catalogue no material is known, and naming one is an error.
        if (const Material* m = assets_ ? assets_->material(name) : nullptr) {
            out = *m;
            return true;
        }
        err = "there is no material \"" + name + "\"";
        return false;
    }
    bool knowsSound(const std::string& name) override { return SoundCatalogue::instance().has(name); }

private:
    World& world_;
    const Assets* assets_;
};

// One run of a script: the World it drives, where its messages go and where the pointer is.
class ScriptRun {
public:
    ScriptRun(World& w, std::ostream& out, const std::string& file, const Assets* catalogue, Vec2& pointer)
        : world(w), log(out), assets(catalogue), file_(file), pointer_(pointer) {}

    World& world;
    std::ostream& log;
    const Assets* assets;

    // In the form FILE:LINE, the same as the parse errors have.
    std::string where(const ScenarioCommand& c) const { return file_ + ":" + std::to_string(c.line); }
    // Logs the message with the script line below it and hands the status back, so that a run
    // function can end with `return r.fail(...)`.
    int fail(const ScenarioCommand& c, int status, const std::string& why) {
        log << where(c) << ": " << why << "\n    " << c.source << '\n';
        return status;
    }
    // False once the game has asked to quit; the loops over frames test it so that they do not
    // step a game that is over.
    bool running() const { return !world.quitRequested(); }
    void frame() { world.step(); }
    Vec2 pointer() const { return pointer_; }
    // Queues the event and remembers the place. The caller must call frame() afterwards for the
    // game to see it.
    void pointer(InputEvent::Kind kind, Vec2 at) {
        world.input().queue(InputEvent{kind, at, {}});
        pointer_ = at;
    }

    // Where a target is now; a target that is not in the scene fails the run like an expect.
    int aim(const ScenarioCommand& c, const Target& t, Vec2& at) {
        std::string err;
        bool missing = false;
        if (resolveTarget(t, at, err, missing)) return Scenario::kPassed;
        return fail(c, missing ? Scenario::kExpectFailed : Scenario::kBadInput, err);
    }
    int press(const ScenarioCommand& c, const Target& t) {
        Vec2 at;
        // Here and in the other run functions a status other than 0 means failure, so kPassed has
        // to be 0.
        if (int rc = aim(c, t, at)) return rc;
        pointer(InputEvent::Kind::MouseDown, at);
        frame();
        return Scenario::kPassed;
    }
    // The pointer moves to the target in the command's count of steps, one frame each.
    int moveTo(const ScenarioCommand& c, const Target& t) {
        Vec2 to;
        // The target is looked up once, before the first step. If it moves meanwhile, the pointer
        // still ends where it was at the start.
        if (int rc = aim(c, t, to)) return rc;
        const Vec2 from = pointer_;
        for (long long i = 1; i <= c.count && running(); ++i) {
            // From x 100 to 200 in 4 steps the pointer is at 125, 150, 175 and 200. Counting from
            // 1 leaves out the start, where the pointer already is, and puts the last step on the
            // target.
            float f = static_cast<float>(i) / static_cast<float>(c.count);
            pointer(InputEvent::Kind::MouseMove, {from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f});
            frame();
        }
        return Scenario::kPassed;
    }
    void release() {
        if (!running()) return;
        pointer(InputEvent::Kind::MouseUp, pointer_);
        frame();
    }

private:
    bool resolveTarget(const Target& t, Vec2& out, std::string& err, bool& missing) const {
        missing = false;
        if (!t.object) return worldToScreen(t.world, out, err);
        // Inactive objects do not count for a press or a move, unlike in paths: a player could not
        // touch them.
        GameObject* g = pick(world, *t.object, false);
        if (!g) {
            missing = true;
            err = "there is no active object " + t.object->text;
            return false;
        }
        return screenPointOf(*g, out, err);
    }

    const std::string& file_;
    Vec2& pointer_;  // the Scenario's, so that a second run goes on from where the first left it
};
}  // namespace

// A command of the script language.
struct ScenarioVerb {
    // The largest size_t, so the test for too many words cannot fail a command whose value runs to
    // the end of the line.
    static constexpr size_t kRestOfLine = std::numeric_limits<size_t>::max();

    const char* name;        // one word, or two: "set store"
    const char* form;        // as the help shows it and a line of the wrong length is told
    const char* summary;     // what it does
    size_t fewestWords, mostWords;  // after the name
    bool (*parse)(CommandWords& w);
    int (*run)(ScriptRun& r, const ScenarioCommand& c);

    // A blank in the name marks the two-word commands.
    size_t nameWords() const { return std::strchr(name, ' ') ? 2 : 1; }
};

namespace {
using E = InputEvent::Kind;
constexpr int kPassed = Scenario::kPassed;

bool parseLoad(CommandWords& w) { return w.key(1, w.c.word); }
int runLoad(ScriptRun& r, const ScenarioCommand& c) {
    std::string err;
    if (!r.world.loadSceneNow(c.word, err)) return r.fail(c, Scenario::kBadInput, "cannot load scene \"" + c.word + "\": " + err);
    return kPassed;
}

bool parseFrames(CommandWords& w) {
    if (parseWhole(w[1], w.c.count, 0, kLongestRunFrames)) return true;
    w.err = "frames needs a whole number from 0 to " + std::to_string(kLongestRunFrames) + ", not " + w[1];
    return false;
}
int runFrames(ScriptRun& r, const ScenarioCommand& c) {
    for (long long i = 0; i < c.count && r.running(); ++i) r.frame();
    return kPassed;
}

bool parseWait(CommandWords& w) {
    // The limits are tested after parseReal() has refused infinity and NaN. 0 is allowed and runs
    // no frame.
    if (parseReal(w[1], w.c.seconds) && w.c.seconds >= 0 && w.c.seconds <= kLongestRunSeconds) return true;
    w.err = "wait needs a number of seconds from 0 to " + std::to_string(static_cast<int>(kLongestRunSeconds)) +
            ", not " + w[1];
    return false;
}
int runWait(ScriptRun& r, const ScenarioCommand& c) {
    // Frame lengths are floats (1/50 s is a little short), so the sum of a second's frames may
    // fall just below a second: a quarter of a frame is allowed for that.
    const TimeState& time = r.world.time();
    const double until = time.unscaledTime + c.seconds;
    // Worked out anew on each turn of the loop, as the game may change its frame rate meanwhile. A
    // rate of 0 or less counts as 60.
    auto frameLength = [&] { return 1.0 / (time.targetFrameRate > 0 ? time.targetFrameRate : 60); };
    while (time.unscaledTime + frameLength() / 4 < until && r.running()) r.frame();
    return kPassed;
}

bool parseOneTarget(CommandWords& w) { return w.target(1); }
int runPress(ScriptRun& r, const ScenarioCommand& c) { return r.press(c, c.targets[0]); }
int runTap(ScriptRun& r, const ScenarioCommand& c) {
    if (int rc = r.press(c, c.targets[0])) return rc;
    // The press has already run its frame, so the game sees the button held for that frame before
    // it comes up.
    r.release();
    return kPassed;
}

bool parseMove(CommandWords& w) { return w.target(1) && w.steps(2, "FRAMES"); }
int runMove(ScriptRun& r, const ScenarioCommand& c) { return r.moveTo(c, c.targets[0]); }

bool parseNothing(CommandWords&) { return true; }
int runRelease(ScriptRun& r, const ScenarioCommand&) {
    r.release();
    return kPassed;
}

bool parseDrag(CommandWords& w) { return w.target(1) && w.target(2) && w.steps(3, "FRAMES"); }
int runDrag(ScriptRun& r, const ScenarioCommand& c) {
    if (int rc = r.press(c, c.targets[0])) return rc;
    // If the press made the game quit, the second target is not looked up, as it may be gone and
    // would fail the run. Otherwise it is looked up after the press's frame and so follows what
    // the press has changed.
    if (r.running())
        if (int rc = r.moveTo(c, c.targets[1])) return rc;
    r.release();
    return kPassed;
}

bool parseTouch(CommandWords& w) { return w.choice(1, {"began", "moved", "ended"}) && w.target(2); }
int runTouch(ScriptRun& r, const ScenarioCommand& c) {
    Vec2 at;
    if (int rc = r.aim(c, c.targets[0], at)) return rc;
    // Touches share the remembered place with the mouse commands, so a later `release` or `move`
    // starts from the last touch.
    r.pointer(c.word == "began" ? E::TouchBegan : c.word == "moved" ? E::TouchMoved : E::TouchEnded, at);
    r.frame();
    return kPassed;
}

bool parseKey(CommandWords& w) {
    if (!w.choice(1, {"down", "up", "tap"}) || !w.key(2, w.c.key)) return false;
    if (InputState::isKeyName(w.c.key)) return true;
    w.err = "unknown key \"" + w.c.key + "\" (keys are named as on a keyboard: Escape, P, F1, Space, Left, ...)";
    return false;
}
int runKey(ScriptRun& r, const ScenarioCommand& c) {
    // "tap" passes both this test and the next, so its down and up are queued in this order for a
    // single frame.
    if (c.word != "up") r.world.input().queue(InputEvent{E::KeyDown, r.pointer(), c.key});
    if (c.word != "down") r.world.input().queue(InputEvent{E::KeyUp, r.pointer(), c.key});
    r.frame();
    return kPassed;
}

bool parseApp(CommandWords& w) { return w.choice(1, {"background", "foreground"}); }
int runApp(ScriptRun& r, const ScenarioCommand& c) {
    r.world.applicationPause(c.word == "background");
    r.frame();
    return kPassed;
}

bool parseSetStore(CommandWords& w) {
    ScenarioCommand& c = w.c;
    if (!w.key(2, c.key) || !w.choice(3, {"int", "float", "string"})) return false;
    const std::string value = w.rest(4);
    // Parsed as a value even for the type string, so text with blanks still needs its quotes.
    if (!parseScriptValue(value, c.value, w.err)) return false;
    if (c.word == "string") {
        if (!c.value.is_string()) c.value = trim(value);  // a bare 12 or true is text here
        return true;
    }
    // A float takes 3 as well as 3.5. An int refuses 3.0, which parseNumber() made a double, and
    // 3000000000, which does not fit 32 bits. The range is read after the type test, so get<long
    // long>() sees integers alone.
    const bool fits = c.word == "float" ? c.value.is_number()
                                        : c.value.is_number_integer() && c.value.get<long long>() >= INT32_MIN &&
                                              c.value.get<long long>() <= INT32_MAX;
    if (fits) return true;
    w.err = "\"" + trim(value) + "\" is not a" + (c.word == "int" ? "n int" : " float");
    return false;
}
int runSetStore(ScriptRun& r, const ScenarioCommand& c) {
    // The value needs no checks here, because parseSetStore() let it through with the kind that
    // this word asks for.
    if (c.word == "int")
        r.world.store().setInt(c.key, c.value.get<int>());
    else if (c.word == "float")
        r.world.store().setFloat(c.key, c.value.get<float>());
    else
        r.world.store().setString(c.key, c.value.get<std::string>());
    return kPassed;
}

bool parseSetStatic(CommandWords& w) {
    // The field is found and the value read while parsing, but the value is loaded into the field
    // when the command runs, since it may name an object that an earlier line brings into the
    // scene.
    return parseStaticField(w[2], w.c.path, w.err) && parseScriptValue(w.rest(3), w.c.value, w.err);
}
int runSetStatic(ScriptRun& r, const ScenarioCommand& c) {
    ScriptLoadContext ctx(r.world, r.assets);
    std::string err;
    if (!c.path.field->load(nullptr, c.value, ctx, err))
        return r.fail(c, Scenario::kBadInput, "cannot set " + c.path.cls->name + "." + c.path.field->name + ": " + err);
    return kPassed;
}

bool parseExpect(CommandWords& w) {
    ScenarioCommand& c = w.c;
    if (!parsePath(w[1], c.path, w.err)) return false;
    if (!parseOp(w[2], c.op)) {
        w.err = "unknown comparison \"" + w[2] + "\" (use == != < <= > >= or contains)";
        return false;
    }
    if (!parseScriptValue(w.rest(3), c.value, w.err)) return false;
    // An ordering against text would fail whatever the game does, so it is reported as a mistake
    // in the script and not as a failed expect.
    const bool ordering = c.op != CompareOp::Equal && c.op != CompareOp::NotEqual && c.op != CompareOp::Contains;
    if (ordering && !c.value.is_number()) {
        w.err = w[2] + " compares numbers, and " + trim(w.rest(3)) + " is not one";
        return false;
    }
    return true;
}
int runExpect(ScriptRun& r, const ScenarioCommand& c) {
    std::string note;
    const Json actual = readScenarioPath(r.world, c.path, &note);
    // The log shows the value found and, where the path led nowhere, the note that tells why it
    // was null.
    if (compareScriptValues(actual, c.op, c.value)) return kPassed;
    r.log << r.where(c) << ": expect failed\n    " << c.source << "\n    path:   " << c.path.text
          << "\n    actual: " << actual.dump() << '\n';
    if (!note.empty()) r.log << "    (" << note << ")\n";
    return Scenario::kExpectFailed;
}

bool parseFile(CommandWords& w) { return w.key(1, w.c.word); }
int runDump(ScriptRun& r, const ScenarioCommand& c) {
    std::string err;
    if (!writeStateDump(r.world, c.word, err)) return r.fail(c, Scenario::kBadInput, err);
    return kPassed;
}
int runScreenshot(ScriptRun& r, const ScenarioCommand& c) {
    std::string err;
    // Without a writer the command fails as bad input; it is not passed over as if the picture had
    // been made.
    if (!pictureWriter()) return r.fail(c, Scenario::kBadInput, "this build cannot draw pictures (built without SDL2)");
    if (!pictureWriter()(r.world, c.word, err)) return r.fail(c, Scenario::kBadInput, err);
    return kPassed;
}

constexpr size_t kRest = ScenarioVerb::kRestOfLine;

// The two numbers are the fewest and most words after the name, so `set store` has 3 for its key,
// type and value. Parse functions index their words without a check and depend on the lower number
// being right; an optional word has to be tested for, as steps() does.
const ScenarioVerb kVerbs[] = {
    {"load", "load NAME", "load a scene (takes effect before the next command)", 1, 1, parseLoad, runLoad},
    {"frames", "frames N", "run N frames", 1, 1, parseFrames, runFrames},
    {"wait", "wait SECONDS", "run frames until SECONDS of unscaled time have passed", 1, 1, parseWait, runWait},
    {"press", "press TARGET", "the primary button goes down at TARGET and stays held; one frame", 1, 1,
     parseOneTarget, runPress},
    {"move", "move TARGET [FRAMES]", "the pointer moves to TARGET in FRAMES equal steps, one frame each", 1, 2,
     parseMove, runMove},
    {"release", "release", "the button comes up where the pointer is; one frame", 0, 0, parseNothing, runRelease},
    {"tap", "tap TARGET", "press, then release in the next frame", 1, 1, parseOneTarget, runTap},
    {"drag", "drag TARGET TARGET [FRAMES]", "press at the first, move to the second, release", 2, 3, parseDrag,
     runDrag},
    {"touch", "touch began|moved|ended TARGET", "a touch event at TARGET; one frame", 2, 2, parseTouch, runTouch},
    {"key", "key down|up|tap NAME",
     "a key (Escape is the phone's back key); tap: down and up in one frame; one frame", 2, 2, parseKey, runKey},
    {"app", "app background|foreground", "the app-pause notification; one frame", 1, 1, parseApp, runApp},
    {"set store", "set store KEY int|float|string VALUE", "write a value to the settings store", 3, kRest,
     parseSetStore, runSetStore},
    {"set static", "set static CLASS.FIELD VALUE", "set a registered static field", 2, kRest, parseSetStatic,
     runSetStatic},
    {"expect", "expect PATH OP VALUE", "check a value; OP: == != < <= > >= contains", 3, kRest, parseExpect,
     runExpect},
    {"dump", "dump FILE", "write the state dump now", 1, 1, parseFile, runDump},
    {"screenshot", "screenshot FILE", "save a picture of this frame (PNG), where the build can draw", 1, 1,
     parseFile, runScreenshot},
};

// The entry a line names. A first word that starts only two-word names asks for one of them.
const ScenarioVerb* verbOf(const std::vector<Token>& t, std::string& err) {
    std::string forms;
    for (const ScenarioVerb& v : kVerbs) {
        const std::string name = v.name;
        const size_t space = name.find(' ');
        // For a one-word name `space` is npos, and substr() gives the whole name.
        if (name.substr(0, space) != t[0].text) continue;
        if (space == std::string::npos || (t.size() >= 2 && name.substr(space + 1) == t[1].text)) return &v;
        // Remembers the forms that begin with the same word, so `set` alone or `set foo` is told
        // about both `set` commands and not that the command is unknown.
        forms += (forms.empty() ? "" : ", or ") + std::string(v.form);
    }
    if (!forms.empty()) {
        err = "expected: " + forms;
        return nullptr;
    }
    std::string names;
    for (const ScenarioVerb& v : kVerbs) names += (names.empty() ? "" : ", ") + std::string(v.name);
    err = "unknown command \"" + t[0].text + "\" (the commands are " + names + ")";
    return nullptr;
}

// Reads one line into a command; false with a message (without file and line) when it is bad.
bool parseCommand(const std::string& line, const std::vector<Token>& t, ScenarioCommand& c, std::string& err) {
    c.verb = verbOf(t, err);
    if (!c.verb) return false;
    // Cannot wrap below zero: verbOf() returns a two-word entry just when the line has at least
    // two words.
    const size_t words = t.size() - c.verb->nameWords();
    // Comes before the parse function, which reads its words by index. `press` alone has 0 words
    // where 1 is needed and ends here, before w[1] is touched.
    if (words < c.verb->fewestWords || words > c.verb->mostWords) {
        err = std::string("expected: ") + c.verb->form;
        return false;
    }
    CommandWords w{line, t, c, err};
    return c.verb->parse(w);
}
}  // namespace

std::string Scenario::usage() {
    size_t width = 0;
    // The longest form sets the column, with two blanks after it, so the summaries line up as
    // commands are added.
    for (const ScenarioVerb& v : kVerbs) width = std::max(width, std::strlen(v.form));
    std::string text;
    for (const ScenarioVerb& v : kVerbs)
        text += "  " + std::string(v.form) + std::string(width + 2 - std::strlen(v.form), ' ') + v.summary + "\n";
    return text;
}

bool Scenario::parse(const std::string& text, const std::string& file, Scenario& out, std::string& err) {
    // Whatever `out` held is dropped, its assets_ and pointer_ included, so these must be set
    // after parsing. After a failure it still holds the commands before the bad line.
    out = Scenario();
    out.file_ = file;
    std::istringstream in(text);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        std::vector<Token> tokens;
        std::string why;
        ScenarioCommand c{};
        c.line = number;
        c.source = trim(line);
        // The number functions work on C strings and stop at a NUL, so "12" followed by a NUL and
        // more text would pass as 12. It is looked for first and shown in the message as \0.
        if (size_t nul = c.source.find('\0'); nul != std::string::npos) {
            err = file + ":" + std::to_string(number) + ": a NUL byte in the line (a script is text)\n    " +
                  c.source.substr(0, nul) + "\\0" + c.source.substr(nul + 1);
            return false;
        }
        // A blank line or one with just a comment gives no words; it is neither a command nor an
        // error, but it still counts in the line numbers.
        if (tokenize(line, tokens, why) && (tokens.empty() || parseCommand(line, tokens, c, why))) {
            if (!tokens.empty()) out.commands_.push_back(std::move(c));
            continue;
        }
        err = file + ":" + std::to_string(number) + ": " + why + "\n    " + c.source;
        return false;
    }
    return true;
}

bool Scenario::readFile(const std::string& path, Scenario& out, std::string& err) {
    // Only a regular file of a data file's size: a folder, a device (/dev/zero never ends) or a
    // pipe is refused before anything is read.
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        err = "the script " + path + " is a folder, not a file";
        return false;
    }
    // A file that does not exist passes this test, so that opening it fails below and the message
    // carries the system's reason.
    if (std::filesystem::exists(path, ec) && !std::filesystem::is_regular_file(path, ec)) {
        err = "the script " + path + " is not a regular file";
        return false;
    }
    std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (!ec && size > kMaxDataFileBytes) {
        err = "the script " + path + " is larger than 16 MB";
        return false;
    }
    // Opened as binary, so lines may end in a carriage return; trim() and tokenize() treat it as a
    // blank.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        err = "cannot read the script " + path + ": " + std::strerror(errno);
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return parse(text.str(), path, out, err);
}


int Scenario::run(World& w, std::ostream& log) {
    // Done before the first command, so that what `set static` writes is there for the lines after
    // it. The pointer's place is not reset and goes on from an earlier run.
    resetStatics();
    ScriptRun script(w, log, file_, assets_, pointer_);
    for (size_t i = 0; i < commands_.size(); ++i) {
        if (int rc = commands_[i].verb->run(script, commands_[i])) return rc;
        // A quit ends the script without failing it, even when an `expect` comes later, so the log
        // says how many commands were left out. A quit at the third of five commands gives 5 - 1 -
        // 2 = 2.
        if (w.quitRequested()) {
            if (i + 1 < commands_.size())
                log << script.where(commands_[i]) << ": the game quit here; the " << commands_.size() - i - 1
                    << " command(s) after this line were not run\n";
            return kPassed;
        }
    }
    return kPassed;
}

}  // namespace kv

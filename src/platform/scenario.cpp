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
std::vector<ScreenRectProvider>& rectProviders() {
    static std::vector<ScreenRectProvider> providers;
    return providers;
}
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
    Vec3 s = cam->worldToScreenPoint(world);
    out = {s.x, s.y};
    return true;
}

bool screenPointOf(const GameObject& g, Vec2& out, std::string& err) {
    ScreenRect rect;
    for (const ScreenRectProvider& p : rectProviders()) {
        if (p(g, rect)) {
            out = rect.centre();
            return true;
        }
    }
    if (const BoxCollider* box = g.getComponent<BoxCollider>()) return worldToScreen(box->worldCenter(), out, err);
    return worldToScreen(g.transform.position(), out, err);
}

// ---- values

namespace {
std::string trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r\n");
    if (a == std::string::npos) return "";
    size_t b = s.find_last_not_of(" \t\r\n");
    return s.substr(a, b - a + 1);
}

// Reads a double-quoted string starting at s[pos] (\" and \\ are escapes); pos ends past the quote.
bool readQuoted(const std::string& s, size_t& pos, std::string& out, std::string& err) {
    out.clear();
    for (size_t i = pos + 1; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size()) {
            out += s[++i];
        } else if (s[i] == '"') {
            pos = i + 1;
            return true;
        } else {
            out += s[i];
        }
    }
    err = "unterminated string " + s.substr(pos);
    return false;
}

bool parseNumber(const std::string& s, Json& out) {
    if (s.empty() || !(std::isdigit(static_cast<unsigned char>(s[0])) || s[0] == '-' || s[0] == '+' || s[0] == '.'))
        return false;
    char* end = nullptr;
    errno = 0;
    long long i = std::strtoll(s.c_str(), &end, 10);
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
    if (!trim(cur).empty() || !parts.empty()) parts.push_back(cur);
    return true;
}
}  // namespace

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
    if (text.find_first_of(" \t\"[],") != std::string::npos) {
        err = "cannot read the value " + text + " (quote strings that hold spaces, commas or brackets)";
        return false;
    }
    out = text;
    return true;
}

namespace {
bool numbersEqual(double a, double b) {
    double diff = std::fabs(a - b);
    // 1e-4 absolute; large values stored as floats are only that precise relatively.
    return diff <= 1.0000001e-4 || diff <= 2.5e-7 * std::fmax(std::fabs(a), std::fabs(b));
}

bool valuesEqual(const Json& a, const Json& b) {
    if (a.is_number() && b.is_number()) return numbersEqual(a.get<double>(), b.get<double>());
    if (a.is_array() && b.is_array()) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (!valuesEqual(a[i], b[i])) return false;
        return true;
    }
    if (a.is_object() && b.is_object()) {
        if (a.size() != b.size()) return false;
        for (auto it = a.begin(); it != a.end(); ++it)
            if (!b.contains(it.key()) || !valuesEqual(*it, b[it.key()])) return false;
        return true;
    }
    return a.type() == b.type() && a == b;
}
}  // namespace

bool compareScriptValues(const Json& actual, CompareOp op, const Json& expected) {
    switch (op) {
    case CompareOp::Equal: return valuesEqual(actual, expected);
    case CompareOp::NotEqual: return !valuesEqual(actual, expected);
    case CompareOp::Contains:
        if (actual.is_string() && expected.is_string())
            return actual.get<std::string>().find(expected.get<std::string>()) != std::string::npos;
        if (actual.is_array()) {
            for (const Json& e : actual)
                if (valuesEqual(e, expected)) return true;
        }
        return false;
    default: break;
    }
    if (!actual.is_number() || !expected.is_number()) return false;
    double a = actual.get<double>(), b = expected.get<double>();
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
    int n = s.index;
    for (GameObject* g : all)
        if (g->activeInHierarchy() && matches(g) && n-- == 0) return g;
    if (!orInactive) return nullptr;
    n = s.index;
    for (GameObject* g : all)
        if (matches(g) && n-- == 0) return g;
    return nullptr;
}

Component* componentOf(const GameObject& g, const ClassInfo& cls) {
    for (const auto& c : g.components())
        if (c->classInfo().isA(cls)) return c.get();
    return nullptr;
}
}  // namespace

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
    case K::Static: return tidyNumbers(p.field->save(nullptr));
    case K::CountTag: return w.findAllWithTag(p.key).size();
    case K::CountName: return w.findAllNamed(p.key).size();
    case K::Exists: return w.find(p.key) != nullptr;
    case K::Untranslated: return untranslatedTexts(w);
    default: break;
    }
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
    if (!p.field) return c->enabled();
    return tidyNumbers(p.field->save(c));
}

// ---- parsing

namespace {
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
        if (ch == '#') break;
        Token t;
        t.start = i;
        bool inString = false;
        for (; i < line.size(); ++i) {
            ch = line[i];
            if (inString) {
                if (ch == '\\' && i + 1 < line.size()) {
                    t.text += ch;
                    ch = line[++i];
                } else if (ch == '"') {
                    inString = false;
                }
            } else if (ch == '"') {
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

bool parseWhole(const std::string& s, long long& out, long long min, long long max) {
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
    return *end == '\0' && std::isfinite(out);
}

// Positions are floats in the engine: a coordinate beyond a float's range would arrive as infinity.
bool parseCoordinate(const std::string& s, double& out) {
    return parseReal(s, out) && std::fabs(out) <= std::numeric_limits<float>::max();
}

// `frames` and `wait` share one limit: a run of at most this many frames (an hour and a half at the
// highest frame rate), so a typo cannot keep a test busy for days.
constexpr long long kLongestRunFrames = 324000;
constexpr double kLongestRunSeconds = kLongestRunFrames / 60.0;

// A name or tag: quoted, or running up to one of the stop characters.
bool readKey(const std::string& s, size_t& pos, const char* stops, std::string& out, std::string& err) {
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
    if (s.compare(pos, tagPrefix.size(), tagPrefix) == 0) {
        out.by = Selector::By::Tag;
        pos += tagPrefix.size();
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
        if (!readKey(s, pos, ".", out.key, err)) return false;
    }
    if (out.key.empty()) {
        err = "bad selector " + s.substr(begin) + " (expected @NAME, @tag:TAG or @tag:TAG[N])";
        return false;
    }
    out.text = s.substr(begin, pos - begin);
    return true;
}

bool parseTarget(const std::string& s, Target& out, std::string& err) {
    out.text = s;
    if (!s.empty() && s[0] == '@') {
        size_t pos = 0;
        Selector sel;
        if (!parseSelector(s, pos, sel, err)) return false;
        if (pos != s.size()) {
            err = "bad target " + s + " (unexpected \"" + s.substr(pos) + "\" after the selector)";
            return false;
        }
        out.object = sel;
        return true;
    }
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
    if (!readKey(s, pos, "", out, err)) return false;
    if (pos != s.size()) {
        err = "unexpected text after " + s.substr(0, pos);
        return false;
    }
    return true;
}

// CLASS.FIELD of a registered static.
bool parseStaticField(const std::string& s, ScenarioPath& out, std::string& err) {
    size_t dot = s.find('.');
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

bool parsePath(const std::string& s, ScenarioPath& out, std::string& err) {
    using K = ScenarioPath::Kind;
    out.text = s;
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

// Reads one line into a command; false with a message (without file and line) when it is bad.
bool parseCommand(const std::string& line, const std::vector<Token>& t, ScenarioCommand& c, std::string& err) {
    using K = ScenarioCommand::Kind;
    const std::string& name = t[0].text;
    size_t n = t.size();
    auto arity = [&](size_t lo, size_t hi, const char* form) {
        if (n - 1 < lo || n - 1 > hi) {
            err = std::string("expected: ") + form;
            return false;
        }
        return true;
    };
    auto target = [&](size_t i) {
        c.targets.emplace_back();
        return parseTarget(t[i].text, c.targets.back(), err);
    };
    auto steps = [&](size_t i, const char* what) {
        if (i >= n) return true;
        if (!parseWhole(t[i].text, c.count, 1, kLongestRunFrames)) {
            err = std::string(what) + " must be a whole number of at least 1, not " + t[i].text;
            return false;
        }
        return true;
    };
    // The raw text from token i to the end of the last token (so lists may hold blanks).
    auto rest = [&](size_t i) {
        return i < n ? line.substr(t[i].start, t.back().start + t.back().text.size() - t[i].start) : std::string();
    };
    auto choice = [&](size_t i, std::initializer_list<const char*> words) {
        for (const char* w : words)
            if (t[i].text == w) {
                c.word = w;
                return true;
            }
        std::string all;
        for (const char* w : words) all += std::string(all.empty() ? "" : "|") + w;
        err = "expected " + all + ", not " + t[i].text;
        return false;
    };

    if (name == "load") {
        c.kind = K::Load;
        return arity(1, 1, "load NAME") && unquotedKey(t[1].text, c.word, err);
    }
    if (name == "frames") {
        c.kind = K::Frames;
        if (!arity(1, 1, "frames N")) return false;
        if (!parseWhole(t[1].text, c.count, 0, kLongestRunFrames)) {
            err = "frames needs a whole number from 0 to " + std::to_string(kLongestRunFrames) + ", not " + t[1].text;
            return false;
        }
        return true;
    }
    if (name == "wait") {
        c.kind = K::Wait;
        if (!arity(1, 1, "wait SECONDS")) return false;
        if (!parseReal(t[1].text, c.seconds) || c.seconds < 0 || c.seconds > kLongestRunSeconds) {
            err = "wait needs a number of seconds from 0 to " + std::to_string(static_cast<int>(kLongestRunSeconds)) +
                  ", not " + t[1].text;
            return false;
        }
        return true;
    }
    if (name == "press" || name == "tap") {
        c.kind = name == "press" ? K::Press : K::Tap;
        return arity(1, 1, name == "press" ? "press TARGET" : "tap TARGET") && target(1);
    }
    if (name == "move") {
        c.kind = K::Move;
        return arity(1, 2, "move TARGET [FRAMES]") && target(1) && steps(2, "FRAMES");
    }
    if (name == "release") {
        c.kind = K::Release;
        return arity(0, 0, "release");
    }
    if (name == "drag") {
        c.kind = K::Drag;
        return arity(2, 3, "drag TARGET TARGET [FRAMES]") && target(1) && target(2) && steps(3, "FRAMES");
    }
    if (name == "touch") {
        c.kind = K::Touch;
        return arity(2, 2, "touch began|moved|ended TARGET") && choice(1, {"began", "moved", "ended"}) && target(2);
    }
    if (name == "key") {
        c.kind = K::Key;
        if (!arity(2, 2, "key down|up|tap NAME") || !choice(1, {"down", "up", "tap"}) ||
            !unquotedKey(t[2].text, c.key, err))
            return false;
        if (!InputState::isKeyName(c.key)) {
            err = "unknown key \"" + c.key + "\" (keys are named as on a keyboard: Escape, P, F1, Space, Left, ...)";
            return false;
        }
        return true;
    }
    if (name == "app") {
        c.kind = K::App;
        return arity(1, 1, "app background|foreground") && choice(1, {"background", "foreground"});
    }
    if (name == "set" && n >= 2 && t[1].text == "store") {
        c.kind = K::SetStore;
        if (n < 5) {
            err = "expected: set store KEY int|float|string VALUE";
            return false;
        }
        if (!unquotedKey(t[2].text, c.key, err) || !choice(3, {"int", "float", "string"})) return false;
        std::string value = rest(4);
        if (!parseScriptValue(value, c.value, err)) return false;
        if (c.word == "string") {
            if (!c.value.is_string()) c.value = trim(value);  // a bare 12 or true is text here
            return true;
        }
        bool fits = c.word == "float" ? c.value.is_number()
                                      : c.value.is_number_integer() && c.value.get<long long>() >= INT32_MIN &&
                                            c.value.get<long long>() <= INT32_MAX;
        if (!fits) {
            err = "\"" + trim(value) + "\" is not a" + (c.word == "int" ? "n int" : " float");
            return false;
        }
        return true;
    }
    if (name == "set" && n >= 2 && t[1].text == "static") {
        c.kind = K::SetStatic;
        if (n < 4) {
            err = "expected: set static CLASS.FIELD VALUE";
            return false;
        }
        return parseStaticField(t[2].text, c.path, err) && parseScriptValue(rest(3), c.value, err);
    }
    if (name == "set") {
        err = "expected: set store KEY TYPE VALUE, or set static CLASS.FIELD VALUE";
        return false;
    }
    if (name == "expect") {
        c.kind = K::Expect;
        if (n < 4) {
            err = "expected: expect PATH OP VALUE";
            return false;
        }
        if (!parsePath(t[1].text, c.path, err)) return false;
        if (!parseOp(t[2].text, c.op)) {
            err = "unknown comparison \"" + t[2].text + "\" (use == != < <= > >= or contains)";
            return false;
        }
        if (!parseScriptValue(rest(3), c.value, err)) return false;
        bool ordering = c.op != CompareOp::Equal && c.op != CompareOp::NotEqual && c.op != CompareOp::Contains;
        if (ordering && !c.value.is_number()) {
            err = t[2].text + " compares numbers, and " + trim(rest(3)) + " is not one";
            return false;
        }
        return true;
    }
    if (name == "dump") {
        c.kind = K::Dump;
        return arity(1, 1, "dump FILE") && unquotedKey(t[1].text, c.word, err);
    }
    if (name == "screenshot") {
        c.kind = K::Screenshot;
        return arity(1, 1, "screenshot FILE") && unquotedKey(t[1].text, c.word, err);
    }
    err = "unknown command \"" + name + "\"";
    return false;
}
}  // namespace

bool Scenario::parse(const std::string& text, const std::string& file, Scenario& out, std::string& err) {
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
        if (size_t nul = c.source.find('\0'); nul != std::string::npos) {
            err = file + ":" + std::to_string(number) + ": a NUL byte in the line (a script is text)\n    " +
                  c.source.substr(0, nul) + "\\0" + c.source.substr(nul + 1);
            return false;
        }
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
    if (std::filesystem::exists(path, ec) && !std::filesystem::is_regular_file(path, ec)) {
        err = "the script " + path + " is not a regular file";
        return false;
    }
    std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (!ec && size > kMaxDataFileBytes) {
        err = "the script " + path + " is larger than 16 MB";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        err = "cannot read the script " + path + ": " + std::strerror(errno);
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return parse(text.str(), path, out, err);
}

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
}  // namespace

std::string Scenario::where(const ScenarioCommand& c) const { return file_ + ":" + std::to_string(c.line); }

void Scenario::frame(World& w) { w.step(); }

void Scenario::pointer(World& w, InputEvent::Kind kind, Vec2 at) {
    w.input().queue(InputEvent{kind, at, {}});
    pointer_ = at;
}

bool Scenario::resolveTarget(World& w, const Target& t, Vec2& out, std::string& err, bool& missing) const {
    missing = false;
    if (!t.object) return worldToScreen(t.world, out, err);
    GameObject* g = pick(w, *t.object, false);
    if (!g) {
        missing = true;
        err = "there is no active object " + t.object->text;
        return false;
    }
    return screenPointOf(*g, out, err);
}

int Scenario::execute(World& w, const ScenarioCommand& c, std::ostream& log) {
    using K = ScenarioCommand::Kind;
    using E = InputEvent::Kind;
    std::string err;
    auto fail = [&](int status, const std::string& why) {
        log << where(c) << ": " << why << "\n    " << c.source << '\n';
        return status;
    };
    // Where a target is now; a target that is not in the scene fails the run like an expect.
    Vec2 at;
    auto aim = [&](const Target& t) {
        bool missing = false;
        if (resolveTarget(w, t, at, err, missing)) return kPassed;
        return fail(missing ? kExpectFailed : kBadInput, err);
    };
    auto running = [&] { return !w.quitRequested(); };
    auto moveTo = [&](const Target& t) {
        if (int rc = aim(t)) return rc;
        Vec2 from = pointer_, to = at;
        for (long long i = 1; i <= c.count && running(); ++i) {
            float f = static_cast<float>(i) / static_cast<float>(c.count);
            pointer(w, E::MouseMove, {from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f});
            frame(w);
        }
        return kPassed;
    };
    auto press = [&](const Target& t) {
        if (int rc = aim(t)) return rc;
        pointer(w, E::MouseDown, at);
        frame(w);
        return kPassed;
    };
    auto release = [&] {
        if (!running()) return;
        pointer(w, E::MouseUp, pointer_);
        frame(w);
    };

    switch (c.kind) {
    case K::Load:
        if (!w.loadSceneNow(c.word, err)) return fail(kBadInput, "cannot load scene \"" + c.word + "\": " + err);
        return kPassed;
    case K::Frames:
        for (long long i = 0; i < c.count && running(); ++i) frame(w);
        return kPassed;
    case K::Wait: {
        // Frame lengths are floats (1/50 s is a little short), so the sum of a second's frames
        // may fall just below a second: a quarter of a frame is allowed for that.
        double until = w.time().unscaledTime + c.seconds;
        auto frameLength = [&] { return 1.0 / (w.time().targetFrameRate > 0 ? w.time().targetFrameRate : 60); };
        while (w.time().unscaledTime + frameLength() / 4 < until && running()) frame(w);
        return kPassed;
    }
    case K::Press: return press(c.targets[0]);
    case K::Move: return moveTo(c.targets[0]);
    case K::Release: release(); return kPassed;
    case K::Tap:
        if (int rc = press(c.targets[0])) return rc;
        release();
        return kPassed;
    case K::Drag:
        if (int rc = press(c.targets[0])) return rc;
        if (running())
            if (int rc = moveTo(c.targets[1])) return rc;
        release();
        return kPassed;
    case K::Touch: {
        if (int rc = aim(c.targets[0])) return rc;
        E kind = c.word == "began" ? E::TouchBegan : c.word == "moved" ? E::TouchMoved : E::TouchEnded;
        pointer(w, kind, at);
        frame(w);
        return kPassed;
    }
    case K::Key:
        if (c.word != "up") w.input().queue(InputEvent{E::KeyDown, pointer_, c.key});
        if (c.word != "down") w.input().queue(InputEvent{E::KeyUp, pointer_, c.key});
        frame(w);
        return kPassed;
    case K::App:
        w.applicationPause(c.word == "background");
        frame(w);
        return kPassed;
    case K::SetStore:
        if (c.word == "int")
            w.store().setInt(c.key, c.value.get<int>());
        else if (c.word == "float")
            w.store().setFloat(c.key, c.value.get<float>());
        else
            w.store().setString(c.key, c.value.get<std::string>());
        return kPassed;
    case K::SetStatic: {
        ScriptLoadContext ctx(w, assets_);
        if (!c.path.field->load(nullptr, c.value, ctx, err))
            return fail(kBadInput, "cannot set " + c.path.cls->name + "." + c.path.field->name + ": " + err);
        return kPassed;
    }
    case K::Expect: {
        std::string note;
        Json actual = readScenarioPath(w, c.path, &note);
        if (compareScriptValues(actual, c.op, c.value)) return kPassed;
        log << where(c) << ": expect failed\n    " << c.source << "\n    path:   " << c.path.text
            << "\n    actual: " << actual.dump() << '\n';
        if (!note.empty()) log << "    (" << note << ")\n";
        return kExpectFailed;
    }
    case K::Dump:
        if (!writeStateDump(w, c.word, err)) return fail(kBadInput, err);
        return kPassed;
    case K::Screenshot:
        if (!pictureWriter()) return fail(kBadInput, "this build cannot draw pictures (built without SDL2)");
        if (!pictureWriter()(w, c.word, err)) return fail(kBadInput, err);
        return kPassed;
    }
    return kPassed;
}

int Scenario::run(World& w, std::ostream& log) {
    resetStatics();
    for (size_t i = 0; i < commands_.size(); ++i) {
        if (int rc = execute(w, commands_[i], log)) return rc;
        if (w.quitRequested()) {
            if (i + 1 < commands_.size())
                log << where(commands_[i]) << ": the game quit here; the " << commands_.size() - i - 1
                    << " command(s) after this line were not run\n";
            return kPassed;
        }
    }
    return kPassed;
}

}  // namespace kv

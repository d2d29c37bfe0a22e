// Scenario scripts: the text files that drive the game headless for tests, bug reports and
// acceptance checks. One command per line, `#` starts a comment: `load NAME`, `frames N`, `tap TARGET`,
// `drag TARGET TARGET [FRAMES]`, `set store KEY int|float|string VALUE`, `expect PATH OP VALUE`, ...
// The commands are one table (scenario.cpp); Scenario::usage() lists them from it with what each does
// (`kavro --help` prints that list).
//
// Selectors: @NAME (first active object with that name, in scene order), @tag:TAG (first active
// with that tag), @tag:TAG[N] (the N-th, from 0). A name or tag holding spaces or dots is quoted:
// @"Play Button". TARGET is a selector (the object's screen point, see screenPointOf) or X,Y in
// world coordinates. PATH is scene, frame, time, store:KEY, static:CLASS.FIELD, SELECTOR.active,
// SELECTOR.tag, SELECTOR.name, SELECTOR.position, SELECTOR.COMPONENT.FIELD, count:tag:TAG,
// count:name:NAME, exists:NAME or untranslated (the texts on screen that are not in the game's
// language, text_table.h: `expect untranslated == []`); counting and `exists` see active objects
// only, as finding by name and tag does. In a PATH a selector that finds no active object falls back to an inactive
// one, so `@Panel.active == false` can be checked; an object that does not exist at all reads as
// null. `load` takes a scene name or a scene file path (relative to the working directory).
//
// Input goes through InputState::queue before each frame, so the game sees exactly the events a
// player's touches would make. The whole script is checked before its first command runs.
#pragma once
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "fields.h"
#include "input.h"
#include "json.h"  // a command holds its value
#include "math.h"

namespace kv {

class World;
class GameObject;
class Assets;

// ---- where a player would touch an object

// A rectangle on the virtual screen, in pixels, origin at the bottom left.
struct ScreenRect {
    float x = 0, y = 0, width = 0, height = 0;
    Vec2 centre() const { return {x + width / 2, y + height / 2}; }
};

// Lets the UI toolkit say where a widget object is on screen: returns true and fills the
// rectangle when the object is a widget. Providers are asked in the order they were added.
using ScreenRectProvider = std::function<bool(const GameObject&, ScreenRect&)>;
void addScreenRectProvider(ScreenRectProvider provider);

// The screen point of an object: the centre of its widget rectangle, else the centre of its box
// collider, else its position, the last two through the main camera. False (with a message)
// when a world point is needed and there is no main camera.
bool screenPointOf(const GameObject& g, Vec2& out, std::string& err);

// Draws the World's current frame into a picture file. The front end installs one; a build
// without a renderer has none, and `screenshot` lines then fail as bad input.
using PictureWriter = std::function<bool(World&, const std::string& file, std::string& err)>;
void setPictureWriter(PictureWriter writer);
bool worldToScreen(const Vec3& world, Vec2& out, std::string& err);

// ---- script values

enum class CompareOp { Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual, Contains };

// A script value: a number, true/false, null, a "quoted string" or a bare word, or a list
// [a, b, ...] of values. False with a message when the text is none of these.
bool parseScriptValue(const std::string& text, Json& out, std::string& err);
// Numbers compare within 1e-4, lists element by element; `contains` looks for a substring of a
// string or an element of a list. False when the comparison does not hold (or cannot be made).
bool compareScriptValues(const Json& actual, CompareOp op, const Json& expected);

// ---- the script

struct Selector {
    enum class By { Name, Tag } by = By::Name;
    std::string key;
    int index = 0;
    std::string text;  // as written, for messages
};

struct Target {
    std::optional<Selector> object;
    Vec3 world;  // when there is no object
    std::string text;
};

struct ScenarioPath {
    enum class Kind {
        Scene, Frame, Time, Store, Static, Active, Tag, Name, Position, Field, CountTag, CountName, Exists, Untranslated
    } kind = Kind::Scene;
    Selector object;                 // Active .. Field
    std::string key;                 // store key, tag or name to count, name that exists
    const ClassInfo* cls = nullptr;  // Static, Field
    const FieldInfo* field = nullptr;  // Static, Field; empty for a component's `enabled` flag
    std::string text;
};

struct ScenarioVerb;  // a command of the language: its entry in the runner's table

struct ScenarioCommand {
    const ScenarioVerb* verb = nullptr;
    int line = 0;
    std::string source;              // the line as written
    std::vector<Target> targets;
    long long count = 1;             // frames, move steps
    double seconds = 0;
    std::string word;                // scene, file, key name, touch phase, app state, store type
    std::string key;                 // store key
    ScenarioPath path;               // expect, set static (its class and field)
    CompareOp op = CompareOp::Equal;
    Json value;
};

// Reads a path now. A missing object or component reads as null; `note` then says why.
Json readScenarioPath(World& w, const ScenarioPath& p, std::string* note = nullptr);

class Scenario {
public:
    // Exit statuses of a run, as the binary returns them.
    static constexpr int kPassed = 0;
    static constexpr int kExpectFailed = 1;
    static constexpr int kBadInput = 2;

    // Checks every line; on the first bad one returns false with "FILE:LINE: what is wrong".
    static bool parse(const std::string& text, const std::string& file, Scenario& out, std::string& err);
    static bool readFile(const std::string& path, Scenario& out, std::string& err);
    // Every command's form and what it does, one a line, from the runner's table.
    static std::string usage();

    // Runs the commands in order against the World, writing failures and errors to `log`. A run
    // starts from the start values of every registered static (resetStatics), as the app does, so
    // that no script inherits what ran before it.
    // Stops at the first failed expect (kExpectFailed), at a command that cannot run (kBadInput:
    // a scene that does not load, a dump that cannot be written, a target with no screen point)
    // or when the game quits.
    int run(World& w, std::ostream& log);

    // The material catalogue for `set static` values that name a material.
    void useAssets(const Assets* assets) { assets_ = assets; }

    const std::string& file() const { return file_; }
    const std::vector<ScenarioCommand>& commands() const { return commands_; }

private:
    std::string file_;
    std::vector<ScenarioCommand> commands_;
    const Assets* assets_ = nullptr;
    Vec2 pointer_{InputState::kScreenWidth / 2, InputState::kScreenHeight / 2};  // where the last event was
};

}  // namespace kv

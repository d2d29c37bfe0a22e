// What the autoplayer knows of one kitchen, given by the kitchen's theme (ThemeDescription's
// makePlayer): from the screen now, the next gesture of the finger. The autoplayer (src/app/)
// carries the gestures out through the input layer at a human pace.
#pragma once
#include <string>

#include "platform/math.h"

namespace kv {

class World;

// One action of the finger, in screen pixels: press at `from`, drag to `to`, let go. A tap has
// from == to.
struct Gesture {
    Vec2 from, to;
    std::string what;  // for the trace
    float hold = 0;    // seconds the finger stays down at `to` before it lets go (pouring)
};

// How the model player plays. A skilled player (the default) works on every wish on show, cooks
// ahead and serves the least patient first; a careless one takes one order at a time, cooks only
// when its dish is ready for the piece, and rests a second between actions.
struct PlayStyle {
    bool careless = false;
};

class KitchenPlayer {
public:
    virtual ~KitchenPlayer() = default;
    PlayStyle style;
    // The next gesture, or false to wait a frame.
    virtual bool nextGesture(World& world, Gesture& out) = 0;
};

// What every kitchen's player does first: nothing while the intro's wall stands, and in a
// first-time tutorial (or while a station's first-time hint holds the level) tap the presenter's
// start button, then drag wherever the tutorial hand points. True with a gesture to play; false otherwise, with `wait` set while the intro or the
// tutorial holds the kitchen (walled off, or the hand waiting for a machine).
bool followTutorial(World& world, Gesture& out, bool& wait);

// Screen point of a world point through the main camera, and of a UI widget's centre.
bool screenPointOfWorld(const Vec3& world, Vec2& out);
bool screenPointOfWidget(World& world, const std::string& objectName, Vec2& out);

}  // namespace kv

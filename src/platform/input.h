// Input state for one frame: touches, the primary mouse button and pointer, keys, and the
// horizontal pointer axis. A front end (headless script, SDL2 window, autoplayer) feeds events
// between frames; the World applies them at the start of the next frame.
//
// Screen coordinates are pixels of the virtual 854 x 480 screen, origin at the bottom left.
// As on phones, the mouse follows the first touch: a touch that begins on an empty screen presses the
// primary button, and only that finger moves and lifts it; other fingers are touches only.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "math.h"

namespace kv {

// The least width and height of the area a finger presses a thing in, in screen pixels: 48 CSS
// pixels, what a fingertip needs, on a 640 x 360 phone, which shows the 854 x 480 screen at 0.749.
// Buttons (UIWidget::touchRect) and the scene's colliders (Physics::pressPick) both keep to it.
constexpr float kMinTouchSize = 65;

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position;
    TouchPhase phase = TouchPhase::Began;
    int pointer = 0;  // the front end's id of the finger (InputEvent::pointer)
};

struct InputEvent {
    enum class Kind { MouseDown, MouseMove, MouseUp, TouchBegan, TouchMoved, TouchEnded, KeyDown, KeyUp } kind;
    Vec2 position;
    std::string key;
    // Touch events: which finger, in the front end's own numbering (a browser's touch identifier).
    // A move or lift goes to the oldest touch on the screen with this pointer; none, and it is dropped.
    int pointer = 0;
};

class InputState {
public:
    static constexpr float kScreenWidth = 854;
    static constexpr float kScreenHeight = 480;

    void queue(const InputEvent& e) {
        if (observer_) observer_(e);
        pending_.push_back(e);
    }
    // Told of every event as it is queued (a recording of the run); empty for none.
    void setQueueObserver(std::function<void(const InputEvent&)> observer) { observer_ = std::move(observer); }
    // Applies the events queued since the last frame; clears this-frame flags first.
    void beginFrame();
    // Takes this frame's pointer events away from the rest of the game, for a press the UI has
    // taken: no button going down or up, touches that began or moved read as stationary, one
    // that ended as cancelled, and no horizontal axis. The held button and positions stay true.
    void consumePointer();

    int touchCount() const { return static_cast<int>(touches_.size()); }
    const Touch& touch(int i) const { return touches_[i]; }
    bool mouseButton() const { return mouseHeld_; }
    bool mouseButtonDown() const { return mouseDown_; }
    bool mouseButtonUp() const { return mouseUp_; }
    Vec3 mousePosition() const { return {mouse_.x, mouse_.y, 0}; }
    // Whether k is a key name the front ends give (letters, digits, F1 to F12, Escape, Return, Space,
    // Backspace, Tab and the arrows: SDL's names), so a script cannot wait on a key no one can press.
    static bool isKeyName(const std::string& k);
    // Held now, or pressed this frame: a key that went down and up between two frames (a quick
    // tap of the phone's back key) reads as down for that one frame, as it does on a phone.
    bool key(std::string_view k) const { return has(keysHeld_, k) || has(keysDown_, k); }
    bool keyDown(std::string_view k) const { return has(keysDown_, k); }
    bool keyUp(std::string_view k) const { return has(keysUp_, k); }
    // Any key held, pressed or let go this frame.
    bool anyKey() const { return !keysHeld_.empty() || !keysDown_.empty() || !keysUp_.empty(); }
    // Pointer movement along x this frame, in screen widths x 10 (small, signed, frame-rate free).
    float horizontalAxis() const { return axisX_; }

private:
    void applyPointer(const InputEvent& e);
    Touch* touchOf(int pointer);
    // Keys are asked for by name every frame and few are ever down at once: a short list that is
    // usually empty beats a set, and a name given as a literal is compared, never copied.
    using KeyList = std::vector<std::string>;
    static bool has(const KeyList& keys, std::string_view k) {
        for (const std::string& held : keys)
            if (held == k) return true;
        return false;
    }
    static bool erase(KeyList& keys, std::string_view k);
    std::vector<InputEvent> pending_;
    std::function<void(const InputEvent&)> observer_;
    std::vector<Touch> touches_;
    Vec2 mouse_{};
    bool mouseHeld_ = false, mouseDown_ = false, mouseUp_ = false;
    int mouseFinger_ = -1;  // fingerId of the touch the mouse follows; -1 none
    KeyList keysHeld_, keysDown_, keysUp_;
    float axisX_ = 0;
};

}  // namespace kv

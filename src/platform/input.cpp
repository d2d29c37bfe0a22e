/*
 * Turns the events queued between frames into the state the game reads during one frame.
 * beginFrame drops what belonged to the last frame, then replays the queue in order: key events
 * change the key lists directly, and the others go through applyPointer. Mouse and touch events
 * share one pointer position, held button and axis, with mouseFinger_ naming the touch that drives
 * them. consumePointer edits what beginFrame produced, so it has to run after it in the same
 * frame.
 */
#include "input.h"

#include <algorithm>

namespace kv {

void InputState::beginFrame() {
    mouseDown_ = mouseUp_ = false;
    keysDown_.clear();
    keysUp_.clear();
    axisX_ = 0;
    // A finished touch stays listed for the frame in which it ended, so its last phase can be
    // read. It goes here, before new events, which frees its fingerId for reuse.
    touches_.erase(std::remove_if(touches_.begin(), touches_.end(),
                                  [](const Touch& t) {
                                      return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
                                  }),
                   touches_.end());
    for (Touch& t : touches_) t.phase = TouchPhase::Stationary;

    std::vector<InputEvent> events;
    events.swap(pending_);
    for (const InputEvent& e : events) {
        switch (e.kind) {
        case InputEvent::Kind::KeyDown:
            // A repeated KeyDown for a held key changes nothing. Down, up and down again within
            // one frame leaves the key held and lists it once in keysDown_ and once in keysUp_.
            if (!has(keysHeld_, e.key)) {
                keysHeld_.push_back(e.key);
                if (!has(keysDown_, e.key)) keysDown_.push_back(e.key);
            }
            break;
        case InputEvent::Kind::KeyUp:
            if (erase(keysHeld_, e.key) && !has(keysUp_, e.key)) keysUp_.push_back(e.key);
            break;
        default:
            applyPointer(e);
        }
    }
}

bool InputState::erase(KeyList& keys, std::string_view k) {
    for (size_t i = 0; i < keys.size(); ++i)
        if (keys[i] == k) {
            keys.erase(keys.begin() + static_cast<long>(i));
            return true;
        }
    return false;
}

void InputState::consumePointer() {
    mouseDown_ = mouseUp_ = false;
    axisX_ = 0;
    for (Touch& t : touches_) {
        if (t.phase == TouchPhase::Began || t.phase == TouchPhase::Moved) t.phase = TouchPhase::Stationary;
        if (t.phase == TouchPhase::Ended) t.phase = TouchPhase::Canceled;
    }
}

// Skips finished touches because they stay listed until the next beginFrame, when a new finger may
// already carry the same pointer number. The result points into touches_, so adding a touch can
// invalidate it.
Touch* InputState::touchOf(int pointer) {
    for (Touch& t : touches_)
        if (t.pointer == pointer && t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) return &t;
    return nullptr;
}

void InputState::applyPointer(const InputEvent& e) {
    // A finger that lands (or a press) puts the pointer there; only movement counts on the axis,
    // so a press far from the last release is no swipe.
    // Other fingers than the one the mouse follows do not move the pointer, so they do not swipe.
    bool lands = e.kind == InputEvent::Kind::MouseDown || e.kind == InputEvent::Kind::TouchBegan;
    bool fingerOff = e.kind == InputEvent::Kind::TouchMoved || e.kind == InputEvent::Kind::TouchEnded;
    bool otherFinger = fingerOff && (!touchOf(e.pointer) || touchOf(e.pointer)->fingerId != mouseFinger_);
    // Runs before the switch, while mouse_ still holds the previous position. The steps of one
    // frame add up: moves of 427 and then -213.5 pixels give 5 - 2.5 = 2.5.
    if (!lands && !otherFinger) axisX_ += (e.position.x - mouse_.x) / kScreenWidth * 10.f;
    switch (e.kind) {
    case InputEvent::Kind::MouseDown:
        mouse_ = e.position;
        if (!mouseHeld_) mouseDown_ = true;
        mouseHeld_ = true;
        break;
    case InputEvent::Kind::MouseMove:
        mouse_ = e.position;
        break;
    case InputEvent::Kind::MouseUp:
        mouse_ = e.position;
        if (mouseHeld_) mouseUp_ = true;
        mouseHeld_ = false;
        break;
    case InputEvent::Kind::TouchBegan: {
        // The lowest id no finger on the screen has: counting the touches would give a new finger
        // the id of one still down once an earlier one has lifted.
        int id = 0;
        while (std::any_of(touches_.begin(), touches_.end(), [id](const Touch& t) { return t.fingerId == id; })) ++id;
        touches_.push_back({id, e.position, TouchPhase::Began, e.pointer});
        if (touches_.size() == 1) {  // the mouse follows the first touch
            mouse_ = e.position;
            if (!mouseHeld_) mouseDown_ = true;
            mouseHeld_ = true;
            mouseFinger_ = id;
        }
        break;
    }
    case InputEvent::Kind::TouchMoved:
        if (Touch* t = touchOf(e.pointer)) {
            t->position = e.position;
            // A touch that lands and moves within one frame stays Began, with the newer position,
            // so its start is not hidden.
            if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
            if (t->fingerId == mouseFinger_) mouse_ = e.position;
        }
        break;
    case InputEvent::Kind::TouchEnded:
        if (Touch* t = touchOf(e.pointer)) {
            t->position = e.position;
            t->phase = TouchPhase::Ended;
            if (t->fingerId == mouseFinger_) {
                mouse_ = e.position;
                if (mouseHeld_) mouseUp_ = true;
                mouseHeld_ = false;
                mouseFinger_ = -1;
            }
        }
        break;
    default:
        break;
    }
}

bool InputState::isKeyName(const std::string& k) {
    if (k.size() == 1) return (k[0] >= 'A' && k[0] <= 'Z') || (k[0] >= '0' && k[0] <= '9');
    // F12 gives n = 1 * 10 + 2 = 12 and passes, F13 is out of range, and F0 and F01 fail on the
    // leading zero.
    if (k.size() >= 2 && k.size() <= 3 && k[0] == 'F') {
        int n = 0;
        for (size_t i = 1; i < k.size(); ++i) {
            if (k[i] < '0' || k[i] > '9') return false;
            n = n * 10 + (k[i] - '0');
        }
        return n >= 1 && n <= 12 && k[1] != '0';
    }
    for (const char* name : {"Escape", "Return", "Space", "Backspace", "Tab", "Left", "Right", "Up", "Down"})
        if (k == name) return true;
    return false;
}

}  // namespace kv

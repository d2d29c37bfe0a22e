// The input rules every kitchen object follows, in one place: the press test, the release frame,
// the pointer position and the held-item lock (the sound cue rule is the game's own, in
// core/Sound.h). Stations, pieces, plates and the items of the later kitchens all call these, so a
// touch means the same thing everywhere.
#pragma once
#include <string>
#include <string_view>

#include "platform/engine.h"

namespace KitchenInput {

// The raycast state a pressing object keeps of its last press test.
struct PressState {
    kv::Ray ray;
    kv::RaycastHit hitInfo;
};

}  // namespace KitchenInput

// The press state shows in dumps and `expect` paths as {"ray": {"origin", "direction"}, "hit",
// "point"}; it is the game's own state, so a scene can only leave it empty (null).
namespace kv {
template <>
struct FieldCodec<KitchenInput::PressState> {
    static const char* typeName() { return "press state"; }
    static void save(const KitchenInput::PressState& s, Json& out);
    static bool load(KitchenInput::PressState& s, const Json& j, LoadContext&, std::string& err);
    static void copy(KitchenInput::PressState& d, const KitchenInput::PressState& s, const RefRemap& m) {
        d = s;
        d.hitInfo.object = m.map(s.hitInfo.object);
    }
};
}  // namespace kv

namespace KitchenInput {

// The screen point of a press in this frame: the first touch while it moves, else the point where
// the primary mouse button went down. False when nothing was pressed this frame.
bool pressPoint(kv::Vec3& screen);

// The press test with a tag: this frame's press lands (pressAt) on a collider whose object carries
// `tag` and has exactly `self`'s name. The ray and hit are kept in `state`.
// `anyPress`, when given, says whether there was a press at all this frame (on anything).
bool pressedOn(const kv::GameObject& self, std::string_view tag, PressState& state, bool* anyPress = nullptr);

// `prefix` + a random whole number from 100 to 999 + `suffix`, drawn again while an object of the
// scene has that name: the press test knows an object by its name, so two pieces made under one
// name would answer each other's presses (a press on one glass would pick up the other).
std::string numberedName(std::string_view prefix, std::string_view suffix = {});

// A ray from the main camera through a screen point, kept in `state` with what it hit; false when
// there is no main camera or the ray hits nothing.
bool rayAt(const kv::Vec3& screen, PressState& state);

// What a press at a screen point lands on through the main camera (kv::Physics::pressPick: while a
// finger is on the screen, the nearest collider within a fingertip's reach when it hits none), kept in
// `state`; false when there is no main camera or the press lands on nothing.
bool pressAt(const kv::Vec3& screen, PressState& state);

// A ray from the main camera through the current mouse position; false when it hits nothing.
bool rayUnderPointer(PressState& state);

// No touch and no held primary mouse button.
bool isReleaseFrame();

// The primary mouse button is held (it follows the first touch): a carried thing follows it.
bool isHeld();

// The mouse position in world coordinates (the mouse follows the first touch).
kv::Vec3 pointerPosition();

// The held-item lock (IngredientsController::itemIsInHand).
bool itemInHand();
void takeIntoHand();
// Frees the lock whatever the finger does: the level that held something is going away.
void dropFromHand();
// Clears the lock in a release frame; every dispenser, piece and the level driver call it each frame.
void releaseLockIfReleased();

// One item per press, for a station whose item stays where it is made (a shelf place, a soup
// bowl) and so takes no held-item lock: a touch is a press in every frame it moves, so the station
// remembers that this finger has made its item until the finger is lifted. (A station whose item
// goes into the hand takes the lock at once instead.)
class OneItemPerPress {
public:
    // Once a frame, before the press test: a lifted finger may make the next item.
    void update() {
        if (!isHeld()) spent_ = false;
    }
    bool spent() const { return spent_; }
    void spend() { spent_ = true; }

private:
    bool spent_ = false;
};


// A cooked piece lying on its grill or pan: a press on it (tag "ingredient", its own name) takes it
// into the hand and lets rays pass through it; a grill found below it becomes `device`. After any
// press the collider of the piece's parent (its device) is on again. True when it was picked up.
bool pickUpCookedPiece(kv::GameObject& piece, PressState& state, kv::ObjectRef& device);

// Where a carried cooked piece is heading: the serving plate under the finger, else the first one.
kv::ObjectRef plateUnderPointer(PressState& state);

// A cooked piece on its way to a plate follows the finger a little up and left of it, in front of
// everything; `finger` keeps the pointer (in the pieces' own field, for dumps and the bin).
void carryCookedPiece(kv::GameObject& piece, kv::Vec3& finger);

// How far an object stands from a piece; out of any reach when the handle is empty.
float distanceBetween(kv::ObjectRef a, const kv::GameObject& b);

// Small helpers the kitchen pieces share.
// A handle on an object found by tag or name; empty when nothing was found.
kv::ObjectRef refOf(kv::GameObject* g);
void setColliderEnabled(kv::GameObject* g, bool on);
void setMaterialColor(kv::GameObject* g, const kv::Color& c);
void setMaterialAlpha(kv::GameObject* g, float alpha);
void setMaterial(kv::GameObject* g, const kv::Material& m);
// Shows another look (a sprite renderer's sprite, else the material's texture); an empty name
// changes nothing.
void setLook(kv::GameObject* g, const std::string& look);
void setActive(kv::ObjectRef o, bool on);

}  // namespace KitchenInput

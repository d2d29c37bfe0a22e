// What the autoplayer knows about single items (coffee, juices, fruit glasses, popcorn, soup, ice
// cream): which gesture moves a seated customer's single-item wish forward. The autoplayer asks
// for the next gesture whenever its hand is free and plays it through the input layer, as a
// player's finger would.
#pragma once
#include <optional>

#include "platform/math.h"

class CustomerController;

namespace kv {
class World;
struct Gesture;
}

namespace AutoplaySide {

struct Gesture {
    enum class Kind { Tap, Drag } kind = Kind::Tap;
    kv::Vec3 from;  // world points; a tap uses `from` only
    kv::Vec3 to;
};

// The next useful gesture, in this order: carry a resting item to a customer who wants it; start
// the popcorn machine when more boxes are wanted than wait; take a raw item from its station into
// its free machine when seated customers want more of it than are ready or on their way;
// hand out a ready item from a station that makes them (a shop extra). Nothing when no single item is wanted or every machine is busy.
std::optional<Gesture> nextStep(kv::World& world);
// Its two halves: handing items to customers, and starting machines (with keepOneReady also
// when nobody waits yet, so that one item of each kind the level sells stands ready).
std::optional<Gesture> serveStep(kv::World& world);
std::optional<Gesture> prepareStep(kv::World& world, bool keepOneReady);

// Whether something let go at `point` reaches `target` alone: no other customer walking in or out
// (they pass the seats) is within reach of it. Seated neighbours sit too far away to matter.
bool onlyReceiverNear(kv::World& world, const CustomerController& target, const kv::Vec3& point);

// A candy from the jar onto a customer whose patience is about to run out with wishes still
// open, when the level has candy left. False when nobody needs one or there is none.
bool candyGesture(kv::World& world, kv::Gesture& out);

// The same two halves in screen points, for a kitchen player to offer before or after its own
// dishes. False when there is nothing to do for single items.
bool serveGesture(kv::World& world, kv::Gesture& out);
bool prepareGesture(kv::World& world, kv::Gesture& out, bool keepOneReady);

}  // namespace AutoplaySide

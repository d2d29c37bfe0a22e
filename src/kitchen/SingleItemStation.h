// A machine or shelf that holds single items (a coffee maker, a juice machine, the popcorn machine,
// an ice-cream maker, a soup pot, a fruit shelf, a bakery rack). The single-item mover tells it
// what happens to its item and asks whether it can take one, through this interface only: the
// station is a component of the machine's object that also derives from SingleItemStation.
#pragma once

class SideRequestMover;
namespace kv {
class GameObject;
}

class SingleItemStation {
public:
    virtual ~SingleItemStation() = default;

    // True while the station holds an item or is making some: a raw item dropped on it then is
    // thrown away.
    virtual bool isBusy() const = 0;
    // A raw item was dropped into the station and starts processing there; and has finished.
    virtual void itemStarted(SideRequestMover&) {}
    virtual void itemProcessed(SideRequestMover&) {}
    // A customer took the item: its place is free again.
    virtual void itemServed(SideRequestMover&) {}
    // The item came back unserved; the station may put it at its resting place.
    virtual void itemPutBack(SideRequestMover&) {}
    // The item was destroyed while the station still held it (not served).
    virtual void itemDestroyed(SideRequestMover&) {}

    // The station on an object, or null when it has none.
    static SingleItemStation* on(const kv::GameObject* g);
};

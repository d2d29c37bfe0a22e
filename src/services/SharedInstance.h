// The advertisement managers exist once for the whole run: the first one to wake becomes the shared
// instance and is kept across scene loads; a later copy (its scene loaded again) removes itself.
#pragma once
#include "platform/engine.h"

template <class T>
void claimSharedInstance(T& self, kv::CompRef<T>& instance) {
    // A handle kept from an earlier run of the world may name this very object again.
    if (T* existing = instance.get(); existing && existing != &self) {
        self.world().destroyImmediate(self.objectRef());
        return;
    }
    self.world().dontDestroyOnLoad(self.objectRef());
    instance = self.objectRef();
}

/*
 * Passes requests on to menu components, looking them up by name at the moment of each call, so no
 * pointer to them is kept here.
 */
#include "level/MenuLinks.h"

#include <cstdio>

#include "platform/engine.h"
#include "platform/json.h"

namespace MenuLinks {
namespace {

void invokeOn(std::string_view objectName, std::string_view className, std::string_view method) {
    kv::GameObject* go = kv::find(objectName);
    if (!go) return;
    if (kv::Component* c = go->getComponent(className)) c->invoke(method);
}

}  // namespace

void playButtonSound() { invokeOn("ButtonSoundObject", "ButtonSoundController", "PlayButtonSound"); }

void setMusicMuted(bool muted) { invokeOn("BG_SoundObject", "BgSoundController", muted ? "MuteSound" : "UnMuteSound"); }

void setFlag(std::string_view className, std::string_view field, bool value) {
    // A screen not built yet has no class to tell: nothing to do.
    if (!kv::ClassRegistry::instance().find(className)) return;
    // A registered class that refuses the field, for example over a misspelt name, is reported on
    // stderr and the caller simply carries on.
    std::string err;
    if (!kv::setStaticField(className, field, kv::Json(value), err)) std::fprintf(stderr, "MenuLinks: %s\n", err.c_str());
}

}  // namespace MenuLinks

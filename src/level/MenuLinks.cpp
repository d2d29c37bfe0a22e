#include "level/MenuLinks.h"

#include "platform/engine.h"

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

}  // namespace MenuLinks

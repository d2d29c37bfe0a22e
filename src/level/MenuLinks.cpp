#include "level/MenuLinks.h"

#include "platform/engine.h"

namespace MenuLinks {
namespace {

void invokeOn(std::string_view objectName, std::string_view className, std::string_view method) {
    kv::GameObject* go = kv::find(objectName);
    if (!go) return;
    if (kv::Component* c = go->getComponent(className)) c->invoke(method);
}

// Statics hold plain values: nothing to resolve.
class NoReferences : public kv::LoadContext {
public:
    kv::ObjectRef resolveObject(const std::string& ref, std::string& err) override {
        err = "no reference expected: " + ref;
        return {};
    }
    bool resolveMaterial(const std::string& name, kv::Material&, std::string& err) override {
        err = "no material expected: " + name;
        return false;
    }
    bool knowsSound(const std::string&) override { return false; }
};

}  // namespace

void playButtonSound() { invokeOn("ButtonSoundObject", "ButtonSoundController", "PlayButtonSound"); }

void setMusicMuted(bool muted) { invokeOn("BG_SoundObject", "BgSoundController", muted ? "MuteSound" : "UnMuteSound"); }

void setFlag(std::string_view className, std::string_view field, bool value) {
    const kv::ClassInfo* cls = kv::ClassRegistry::instance().find(className);
    const kv::FieldInfo* f = cls ? cls->staticField(field) : nullptr;
    if (!f) return;
    NoReferences ctx;
    std::string err;
    f->load(nullptr, kv::Json(value), ctx, err);
}

}  // namespace MenuLinks

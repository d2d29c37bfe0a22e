#include "customers/TextMeshController.h"

void TextMeshController::bindFields(kv::FieldBinder<TextMeshController>& b) {
    b.field("myText", &TextMeshController::myText).field("startingSize", &TextMeshController::startingSize);
}

void TextMeshController::start() { startRoutine(rise()); }

kv::Routine TextMeshController::rise() {
    kv::Transform& t = transform();
    startingSize = t.localScale();
    if (auto* mesh = gameObject().getComponent<kv::TextMesh>()) mesh->text = myText;

    // Grow while floating up: the steps are per frame, as the level runs at a fixed frame rate.
    while (t.localScale().x < 2) {
        kv::Vec3 s = t.localScale();
        t.setLocalScale({s.x + 0.045f, s.y + 0.045f, s.z});
        kv::Vec3 p = t.position();
        t.setPosition({p.x, p.y + 0.025f, p.z});
        co_await kv::NextFrame{};
    }

    // Drift up a little for two seconds, then go: only so far that the amount and its caption
    // above it stay below the HUD bar from a customer's head.
    for (float elapsed = 0; elapsed < 2; elapsed += kv::Time::deltaTime()) {
        kv::Vec3 p = t.position();
        t.setPosition({p.x, p.y + 0.003f, p.z});
        co_await kv::NextFrame{};
    }
    kv::destroy(objectRef());
}

KV_REGISTER_COMPONENT(TextMeshController)

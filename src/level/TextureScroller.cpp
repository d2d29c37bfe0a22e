/*
 * Scrolls by elapsed time, not by frame: with damper 5, a frame of 0.02 seconds moves the texture
 * by 0.1.
 */
#include "level/TextureScroller.h"

void TextureScroller::bindFields(kv::FieldBinder<TextureScroller>& b) {
    b.field("offset", &TextureScroller::offset).field("damper", &TextureScroller::damper);
}

void TextureScroller::lateUpdate() {
    offset += damper * kv::Time::deltaTime();
    if (auto* r = gameObject().getComponent<kv::Renderer>()) r->material.textureOffset = {0, offset};
}

KV_REGISTER_COMPONENT(TextureScroller)

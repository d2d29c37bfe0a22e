// Scrolls the main texture of the object's material vertically (running water, a conveyor).
#pragma once
#include "platform/engine.h"

class TextureScroller : public kv::Component {
    KV_COMPONENT(TextureScroller)
public:
    float offset = 0;
    float damper = 5;  // texture units per second

    static void bindFields(kv::FieldBinder<TextureScroller>& b);

    void lateUpdate() override;
};

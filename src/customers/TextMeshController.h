// The rising money text over a paying customer or the candy jar: it grows, floats up for two
// seconds and removes itself.
#pragma once
#include <string>

#include "platform/engine.h"

class TextMeshController : public kv::Component {
    KV_COMPONENT(TextMeshController)
public:
    std::string myText;   // set by whoever clones the text, right after cloning
    kv::Vec3 startingSize;

    static void bindFields(kv::FieldBinder<TextMeshController>& b);

    void start() override;

private:
    kv::Routine rise();
};

// The tutorial presenter's speech bubble: shows the level's message.
#pragma once
#include <string>

#include "platform/engine.h"

class GameMsgController : public kv::Component {
    KV_COMPONENT(GameMsgController)
public:
    kv::ObjectRef msgBox;          // the bubble's label
    kv::ObjectRef gameController;  // "GameController", found before the first frame

    static void bindFields(kv::FieldBinder<GameMsgController>& b);

    void start() override;

    void SetMsg(const std::string& text);
    void SetMsg(const kv::TextKey& text);  // follows the language
    void OnClicked() {}
};

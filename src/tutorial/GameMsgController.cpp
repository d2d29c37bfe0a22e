/*
 * Puts the tutorial message into the label msgBox, as plain text or by text key, and looks up the
 * game controller once at start.
 */
#include "tutorial/GameMsgController.h"

#include "core/Labels.h"

void GameMsgController::bindFields(kv::FieldBinder<GameMsgController>& b) {
    b.field("msgBox", &GameMsgController::msgBox).field("gameController", &GameMsgController::gameController);
    b.method("OnClicked", &GameMsgController::OnClicked);
}

void GameMsgController::start() {
    // A failed lookup leaves gameController as it was.
    if (kv::GameObject* gc = kv::find("GameController")) gameController = gc->ref();
}

void GameMsgController::SetMsg(const std::string& text) { setLabelText(msgBox, text); }

void GameMsgController::SetMsg(const kv::TextKey& text) { setLabelKey(msgBox, text); }

KV_REGISTER_COMPONENT(GameMsgController)

/*
 * Pages through a list of messages in one label and loads the main scene after the last one, or at
 * once on the done button.
 */
#include "menus/IntroductionController.h"

#include "core/Labels.h"

void IntroductionController::bindFields(kv::FieldBinder<IntroductionController>& b) {
    using C = IntroductionController;
    b.field("msgList", &C::msgList).field("introText", &C::introText).field("_index", &C::_index);
    b.method("OnNextClick", &C::OnNextClick).method("OnDoneClick", &C::OnDoneClick);
}

void IntroductionController::start() {
    // An empty list or a start index outside it leaves the label as the scene has it.
    if (_index >= 0 && _index < static_cast<int>(msgList.size())) ShowMassege(msgList[_index]);
}

void IntroductionController::ShowMassege(const kv::TextKey& text) {
    kv::UILabel* label = introText.get();
    if (!label) return;
    auto* typewriter = label->gameObject().getComponent<kv::UITypewriter>();
    // Held off while the text changes, then restarted so that the new message is typed from its
    // beginning.
    if (typewriter) typewriter->setEnabled(false);
    setLabelKey(label, text);
    if (typewriter) {
        typewriter->setEnabled(true);
        typewriter->restart();
    }
}

void IntroductionController::OnNextClick() {
    _index += 1;
    // With 3 messages, the click made at index 2 raises it to 3 and leaves the introduction.
    if (_index < static_cast<int>(msgList.size()))
        ShowMassege(msgList[_index]);
    else
        kv::Scenes::load("MainScene");
}

void IntroductionController::OnDoneClick() { kv::Scenes::load("MainScene"); }

KV_REGISTER_COMPONENT(IntroductionController)

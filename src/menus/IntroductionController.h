// The story pages: each entry of msgList typed out on the label in turn; Next goes on (after the
// last page to the main menu), Done goes to the main menu at once.
#pragma once
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/ui.h"

class IntroductionController : public kv::Component {
    KV_COMPONENT(IntroductionController)
public:
    std::vector<kv::TextKey> msgList;  // the pages' texts
    kv::CompRef<kv::UILabel> introText;  // carries a UITypewriter
    int _index = 0;
    static void bindFields(kv::FieldBinder<IntroductionController>& b);

    void start() override;
    void ShowMassege(const kv::TextKey& text);
    void OnNextClick();
    void OnDoneClick();
};

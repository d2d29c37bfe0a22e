/*
 * Shows a list of page objects one at a time: start leaves the first as it is and hides the rest,
 * then each Next click advances _index until it runs past the list and the play scene loads.
 */
#include "tutorial/IndicatorController.h"

#include "core/ThemeDescription.h"

KV_REGISTER_COMPONENT(IndicatorController)

void IndicatorController::bindFields(kv::FieldBinder<IndicatorController>& b) {
    b.field("objectList", &IndicatorController::objectList).field("_index", &IndicatorController::_index);
    b.method("OnNextButtonClicked", &IndicatorController::OnNextButtonClicked);
}

void IndicatorController::start() {
    if (objectList.size() < 2) return;
    for (size_t i = 1; i < objectList.size(); ++i)
        if (kv::GameObject* g = objectList[i].get()) g->setActive(false);
}

void IndicatorController::OnNextButtonClicked() {
    _index += 1;
    for (kv::ObjectRef page : objectList)
        if (kv::GameObject* g = page.get()) g->setActive(false);
    // With three pages, _index 1 and 2 show a page; the third click makes it 3 and loads the
    // scene.
    if (_index < static_cast<int>(objectList.size())) {
        if (kv::GameObject* g = objectList[_index].get()) g->setActive(true);
    } else {
        kv::Scenes::load(ThemeDescription::first().playScene);
    }
}

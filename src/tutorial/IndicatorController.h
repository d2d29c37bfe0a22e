// The help pages shown once before the first restaurant level: Next walks through the pages and
// after the last one opens the restaurant.
#pragma once
#include <vector>

#include "platform/engine.h"

class IndicatorController : public kv::Component {
    KV_COMPONENT(IndicatorController)
public:
    std::vector<kv::ObjectRef> objectList;  // the pages
    int _index = 0;
    static void bindFields(kv::FieldBinder<IndicatorController>& b);
    void start() override;
    void OnNextButtonClicked();
};

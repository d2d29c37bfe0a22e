#pragma once

#include "platform/engine.h"

// The egg station's frying pan; the egg station sets isEmpty and switches the smoke.
class FryPanController : public kv::Component {
    KV_COMPONENT(FryPanController)
public:
    bool isEmpty = true;
    float processTime = 3;
    kv::ObjectRef smoke;
    static void bindFields(kv::FieldBinder<FryPanController>& b);
    void start() override;
    void SetSmokeOn();
    void SetSmokeOff();
};

// The smaller kitchen pieces: the pan station that shows pans by level, the egg station's frying
// pan, the coffee maker used by drinks, and a player of scene-event sounds.
#pragma once
#include <vector>

#include "kitchen/KitchenInput.h"
#include "platform/engine.h"

// A station whose children are pans: one pan below level 10, two up to level 20, three after.
class PanController : public kv::Component {
    KV_COMPONENT(PanController)
public:
    int maxChild = 3;
    static void bindFields(kv::FieldBinder<PanController>& b);
    void awake() override;
    void ShowHidePan();
};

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

// A machine that processes items put into it (coffee, juices); its users set isOn and isEmpty.
class CoffeeMakerController : public kv::Component {
    KV_COMPONENT(CoffeeMakerController)
public:
    static float processTimer;
    bool isOn = false;
    bool isEmpty = true;
    kv::SoundClip processSfx;
    kv::ObjectRef lightGO;
    kv::ObjectRef pourGO;
    std::vector<kv::Material> statusMat;  // 0 idle, 1 working
    static void bindFields(kv::FieldBinder<CoffeeMakerController>& b);
    void start() override;
    void update() override;
    void playSfx();

private:
    void showWorking(bool working);
};

// Plays one of its clips when a scene event asks for it.
class SfxPlayer : public kv::Component {
    KV_COMPONENT(SfxPlayer)
public:
    std::vector<kv::SoundClip> Sfx;
    static void bindFields(kv::FieldBinder<SfxPlayer>& b);
    void playSfx(int index);
};

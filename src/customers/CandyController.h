// The candy jar: the player drags a candy from it onto an impatient customer to fill that
// customer's patience again. A level starts with 5 candies; once they are gone, 5 more can be
// bought with the money earned in the level.
#pragma once
#include "platform/engine.h"

class CandyController : public kv::Component {
    KV_COMPONENT(CandyController)
public:
    static kv::PerWorld<bool> canDeliverCandy;  // a candy is being carried; customers measure their distance to it
    static kv::PerWorld<int> availableCandy;    // candies left in this level

    int candyPrice = 20;          // 5 candies cost 5 x this
    kv::ObjectRef candyGO;        // template of the carried candy (CandyMover + collider)
    kv::ObjectRef ingameCandyIcon;     // jar picture, dimmed when empty
    kv::ObjectRef availableCandyText;  // count display (text mesh)
    kv::ObjectRef buyMoreCandyBtn;     // shown only while the jar is empty
    kv::ObjectRef moneyText;           // template of the rising money text
    float delayTime = 0.25f;      // after taking a candy, before the next may be taken
    bool canCreate = true;
    bool canBuyCandy = false;
    kv::SoundClip itemPick, checkout;
    kv::ObjectRef hitInfo;        // what the last press hit
    kv::Vec3 rayOrigin, rayDirection;  // the last press's ray

    static constexpr int kCandiesPerPack = 5;
    static constexpr float kBuyThreshold = 100;  // level money needed before a pack can be bought

    static void bindFields(kv::FieldBinder<CandyController>& b);

    void awake() override;
    void start() override;
    void update() override;

    void managePlayerDrag();
    void updateAvailableCandies();
    void createCandy();
    void buyCandies();
    void playSfx(const kv::SoundClip& sfx);

private:
    kv::Routine reactivate();
    bool pressPoint(kv::Vec3& screen) const;
};

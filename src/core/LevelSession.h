// The level as the kitchen and the customers see it: the values the whole level shares (set again
// by each level's set-up and clock), and what a customer asks of the level driver. The driver
// (level/MainGameController, on the object "GameController") implements it, and registers the
// shared values under its own name (MainGameController.gameIsFinished and so on).
#pragma once
#include <string>
#include <vector>

#include "core/GameMode.h"
#include "platform/engine.h"

class LevelSession {
public:
    // ---- shared by the whole level; set again by each level's set-up and clock
    static inline kv::PerWorld<GameMode> gameMode{GameMode::None};
    static inline kv::PerWorld<float> requiredBalance{0};
    static inline kv::PerWorld<float> totalMoneyMade{0};
    static inline kv::PerWorld<int> gameTime{0};  // career: whole seconds left; free play: whole seconds elapsed
    static inline kv::PerWorld<bool> gameIsFinished{false};
    static inline kv::PerWorld<bool> canUseCandy{false};
    static inline kv::PerWorld<int> deliveryQueueItems{0};
    static inline kv::PerWorld<std::vector<int>> deliveryQueueItemsContent;

    // ---- what a customer asks of the driver
    virtual ~LevelSession() = default;
    // The base patience of the level's customers; `otherwise` when the level lists none.
    virtual float customerPatienceOfLevel(float otherwise) const = 0;
    // The first level whose customers may wish for two things.
    virtual int firstLevelOfTwoWishes() const = 0;
    // A first-time tutorial: patience does not run down, and the presenter introduces the dish.
    virtual bool isTutorialLevel() const = 0;
    virtual void customerSeated() = 0;
    // The customer is a little way out of the kitchen: it counts as gone.
    virtual void customerGone() = 0;
    // The customer left the screen: its seat takes the next one.
    virtual void seatFreed(int seat) = 0;
    // Every wish of a customer was served: the presenter leaves, a tutorial is done.
    virtual void customerSettled() = 0;
    // The HUD's money box, where a paying customer's coins fly.
    virtual kv::GameObject* moneyBox() const = 0;
};
